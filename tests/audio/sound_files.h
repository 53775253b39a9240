// Tiny sound files made in memory: WAV and Ogg headers around silent or dummy payloads, enough
// for the clip reader to find a length.
#pragma once

#include <cstdint>
#include <string>

namespace audio_test {

// Little-endian, at most 8 bytes.
inline std::string Le(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + Le(body.size(), 4) + body;
  if (body.size() % 2 == 1) out.push_back('\0');
  return out;
}

struct WavShape {
  uint32_t frames = 4000;
  uint32_t rate = 8000;
  uint16_t channels = 1;
  uint16_t bits = 16;
  uint16_t format = 1;  // 1 integer samples, 3 float
  std::string before;   // chunks placed between "fmt " and "data"
};

inline std::string Wav(const WavShape& s) {
  const uint16_t blockAlign = static_cast<uint16_t>(s.channels * s.bits / 8);
  const std::string fmt = Le(s.format, 2) + Le(s.channels, 2) + Le(s.rate, 4) + Le(s.rate * blockAlign, 4) +
                          Le(blockAlign, 2) + Le(s.bits, 2);
  const std::string body = "WAVE" + Chunk("fmt ", fmt) + s.before +
                           Chunk("data", std::string(static_cast<std::size_t>(s.frames) * blockAlign, '\0'));
  return "RIFF" + Le(body.size(), 4) + body;
}

// A WAV of `seconds` at 8 kHz, mono, 16 bits.
inline std::string WavSeconds(double seconds) {
  WavShape shape;
  shape.frames = static_cast<uint32_t>(seconds * 8000 + 0.5);
  return Wav(shape);
}

inline std::string OggPage(uint64_t granule, uint32_t serial, uint32_t sequence, const std::string& packet) {
  return std::string("OggS") + '\0' + '\0' + Le(granule, 8) + Le(serial, 4) + Le(sequence, 4) + Le(0, 4) + '\x01' +
         static_cast<char>(packet.size()) + packet;
}

inline std::string VorbisHead(uint8_t channels, uint32_t rate) {
  return std::string("\x01vorbis") + Le(0, 4) + static_cast<char>(channels) + Le(rate, 4) + Le(0, 4) + Le(0, 4) +
         Le(0, 4) + '\xb8' + '\x01';
}

inline std::string OpusHead(uint8_t channels, uint16_t preSkip) {
  return std::string("OpusHead") + '\x01' + static_cast<char>(channels) + Le(preSkip, 2) + Le(48000, 4) + Le(0, 2) +
         '\0';
}

}  // namespace audio_test
