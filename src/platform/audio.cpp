/*
 * Reads sound file headers into clips and keeps the books on which sources play. A clip holds the
 * whole file undecoded, next to the rate, channel count and length taken from its header. Play on
 * a source draws a voice number from the current engine's service, adds the source to the shared
 * playing list and hands the output a snapshot; Stop reverses this under the same number. Each
 * source runs its own clock in Update and ends or wraps itself, so the output is never asked
 * whether a sound has finished. Swapping the output replays the list on the new one.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "platform/engine.h"
#include "platform/internal/world.h"
#include "platform/log.h"
#include "platform/resource_field.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace engine {

// The audio state of one engine: its output, the sources playing on it and the silent stand-ins
// for clips whose files are missing. One per engine (Engine::Service), so a new engine always
// starts afresh.
struct AudioService {
  // Never null: it starts as the silent output and SetOutput ignores a null replacement, so
  // callers dereference it unchecked.
  std::unique_ptr<AudioOutput> output = std::make_unique<SilentAudioOutput>();
  // Raw pointers: a source erases itself in Stop, which its destructor also runs.
  std::vector<AudioSource*> playing;  // in the order they started
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> silentClips;
  // Starts at 1 because a stopped source resets its voice to 0.
  uint64_t nextVoice = 1;
};

namespace {

// Creates the service on first use; null when there is no current engine, which callers must
// handle.
std::shared_ptr<AudioService> CurrentService() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  // A shared handle, so a caller may keep it while it plays a source.
  auto& service = engine->Service<std::shared_ptr<AudioService>>();
  if (!service) service = std::make_shared<AudioService>();
  return service;
}

// ---- file headers --------------------------------------------------------------------------

uint16_t U16(const std::string& b, std::size_t at) {
  // Little-endian, with no bounds check: the caller must know that both bytes exist. The unsigned
  // casts keep bytes from 0x80 up from sign-extending; 0x44 0xAC gives 0xAC44, or 44100.
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}
uint64_t U64(const std::string& b, std::size_t at) {
  return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32;
}
bool Tag(const std::string& b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return at + n <= b.size() && b.compare(at, n, tag) == 0;
}

struct Header {
  int frequency = 0;
  int channels = 0;
  int64_t samples = 0;
};

// Walks the chunks up to "data", so "fmt " and "fact" count only when they come before it. On
// failure `error` is set and `h` may be partly filled.
bool ReadWav(const std::string& b, Header& h, std::string& error) {
  if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  bool haveFormat = false;
  uint16_t format = 0;
  uint16_t blockAlign = 0;
  uint32_t byteRate = 0;
  int64_t factSamples = -1;
  // -1 marks a missing chunk, so an empty data chunk still passes as a clip of 0 samples.
  int64_t dataBytes = -1;
  std::size_t at = 12;
  // Eight bytes must remain for the tag and size; this also keeps `b.size() - body` below from
  // wrapping around.
  while (at + 8 <= b.size()) {
    const uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    // A streamed file may leave the size of its last chunk open: take what is there.
    const std::size_t available = std::min<std::size_t>(size, b.size() - body);
    if (Tag(b, at, "fmt ")) {
      if (available < 16) {
        error = "the fmt chunk is too short";
        return false;
      }
      format = U16(b, body);
      h.channels = U16(b, body + 2);
      h.frequency = static_cast<int>(U32(b, body + 4));
      byteRate = U32(b, body + 8);
      blockAlign = U16(b, body + 12);
      // The extensible format names the real one in its sub-format.
      if (format == 0xFFFE && available >= 26) format = U16(b, body + 24);
      haveFormat = true;
    } else if (Tag(b, at, "fact") && available >= 4) {
      factSamples = U32(b, body);
    } else if (Tag(b, at, "data")) {
      dataBytes = static_cast<int64_t>(available);
      break;
    }
    // Chunk bodies are padded to an even length: a body of 5 bytes advances by 6.
    at = body + available + (available & 1u);
  }
  if (!haveFormat) {
    error = "no fmt chunk";
    return false;
  }
  if (dataBytes < 0) {
    error = "no data chunk";
    return false;
  }
  if (h.frequency <= 0 || h.channels <= 0) {
    error = "a sample rate or channel count of 0";
    return false;
  }
  const bool plain = format == 1 || format == 3;  // integer or float samples
  if (plain && blockAlign > 0) {
    // A block holds one sample for every channel, so 176400 bytes in blocks of 4 make 44100
    // samples. A trailing partial block is dropped.
    h.samples = dataBytes / blockAlign;
  } else if (factSamples >= 0) {
    h.samples = factSamples;
  } else if (byteRate > 0) {
    // Last resort, from the average byte rate: 8000 bytes at 4000 bytes per second and 8000 Hz
    // last 2 s, or 16000 samples.
    h.samples = dataBytes * h.frequency / byteRate;
  } else {
    error = "cannot tell the length of format " + std::to_string(format);
    return false;
  }
  return true;
}

// An Ogg stream's length is the sample position (granule) of its last page; the rate comes from
// the codec's identification header in the first page.
bool ReadOgg(const std::string& b, Header& h, std::string& error) {
  if (!Tag(b, 0, "OggS") || b.size() < 27) {
    error = "not an Ogg file";
    return false;
  }
  const uint32_t serial = U32(b, 14);
  // The first packet follows the 27-byte page header and its segment table, whose entry count is
  // byte 26. With one segment it starts at 28.
  const std::size_t packet = 27 + static_cast<unsigned char>(b[26]);
  int64_t preSkip = 0;
  if (Tag(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
    h.channels = static_cast<unsigned char>(b[packet + 11]);
    h.frequency = static_cast<int>(U32(b, packet + 12));
  } else if (Tag(b, packet, "OpusHead") && packet + 12 <= b.size()) {
    h.channels = static_cast<unsigned char>(b[packet + 9]);
    // Opus positions include samples the decoder discards at the start, so they are taken off the
    // length below.
    preSkip = U16(b, packet + 10);
    h.frequency = 48000;  // Opus positions always count at 48 kHz
  } else {
    error = "an Ogg stream that is neither Vorbis nor Opus";
    return false;
  }
  if (h.frequency <= 0 || h.channels <= 0) {
    error = "a sample rate or channel count of 0";
    return false;
  }
  // Searches backwards, as the last usable page holds the length. Stopping at 0 leaves out the
  // first page and keeps `at - 1` from wrapping.
  for (std::size_t at = b.rfind("OggS"); at != std::string::npos && at > 0; at = b.rfind("OggS", at - 1)) {
    // "OggS" can also turn up inside packet data, so a match needs a full header, version 0 and
    // the first page's serial.
    if (at + 27 > b.size() || b[at + 4] != 0 || U32(b, at + 14) != serial) continue;
    const uint64_t granule = U64(b, at + 6);
    if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
    // With a pre-skip of 312, position 96312 gives 96000 samples; a position below the pre-skip
    // gives 0.
    h.samples = std::max<int64_t>(0, static_cast<int64_t>(granule) - preSkip);
    return true;
  }
  error = "no page with a sample position after the first";
  return false;
}

std::string NameOf(std::string_view resourcePath) {
  const std::size_t slash = resourcePath.rfind('/');
  return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

}  // namespace

// ---- AudioClip -------------------------------------------------------------------------------

const std::vector<std::string_view>& AudioClip::Extensions() {
  static const std::vector<std::string_view> extensions{".wav", ".ogg"};
  return extensions;
}

// The leading bytes choose the format, not the extension of `path`. Returns null with `error` set
// when the header cannot be used.
std::shared_ptr<AudioClip> AudioClip::Parse(const std::string& path, std::string bytes, std::string& error) {
  Header header;
  Format format = Format::Silent;
  if (Tag(bytes, 0, "RIFF")) {
    if (!ReadWav(bytes, header, error)) return nullptr;
    format = Format::Wav;
  } else if (Tag(bytes, 0, "OggS")) {
    if (!ReadOgg(bytes, header, error)) return nullptr;
    format = Format::Ogg;
  } else {
    error = "neither a WAV nor an Ogg file";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::filesystem::path(path).stem().string();
  clip->format_ = format;
  clip->frequency_ = header.frequency;
  clip->channels_ = header.channels;
  clip->samples_ = header.samples;
  // Both readers reject a rate of 0, so the division is defined. It is done in double to keep the
  // fraction: 66150 samples at 44100 Hz are 1.5 s, not 1.
  clip->length_ = static_cast<float>(static_cast<double>(header.samples) / header.frequency);
  clip->bytes_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string_view path) {
  auto clip = std::make_shared<AudioClip>();
  clip->silentPath_ = std::string(path);
  clip->name_ = NameOf(path);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
  ResourceCache& cache = Resources::Cache();
  const bool wellFormed = !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos;
  if (!wellFormed || cache.Resolve(path, Extensions())) return cache.Load<AudioClip>(path);
  std::shared_ptr<AudioService> service = CurrentService();
  if (!service) return Silent(path);
  if (auto it = service->silentClips.find(std::string(path)); it != service->silentClips.end()) return it->second;
  Log::Info("audio clip " + std::string(path) + " has no sound file yet; it plays silent");
  std::shared_ptr<const AudioClip> clip = Silent(path);
  service->silentClips.emplace(std::string(path), clip);
  return clip;
}

// ---- SilentAudioOutput -----------------------------------------------------------------------

void SilentAudioOutput::Play(const AudioVoice& voice) {
  Played played{voice.id,     voice.clip ? voice.clip->resourcePath() : std::string(),
                voice.volume, voice.spatialBlend,
                voice.loop,   voice.position};
  ++totalPlays_;
  ++counts_[played.clip];
  playing_[voice.id] = played;
  // Moved last, because the counter and the playing map above still read `played`. Dropping old
  // history entries leaves the counts untouched.
  history_.push_back(std::move(played));
  if (history_.size() > kHistory) history_.pop_front();
}

void SilentAudioOutput::Stop(uint64_t voice) {
  // Counts a stop only if the voice was still playing here, so repeated or unknown numbers change
  // nothing.
  if (playing_.erase(voice) > 0) ++stops_;
}

void SilentAudioOutput::SetVolume(uint64_t voice, float volume) {
  if (auto it = playing_.find(voice); it != playing_.end()) it->second.volume = volume;
}

int64_t SilentAudioOutput::PlayCount(std::string_view clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

int SilentAudioOutput::PlayingCount(std::string_view clip) const {
  return static_cast<int>(
      std::count_if(playing_.begin(), playing_.end(), [clip](const auto& entry) { return entry.second.clip == clip; }));
}

// Leaves `playing_` alone: voices still running can be stopped later, and PlayingCount keeps
// seeing them.
void SilentAudioOutput::Clear() {
  history_.clear();
  counts_.clear();
  totalPlays_ = 0;
  stops_ = 0;
  vibrations_ = 0;
}

// ---- AudioSource -----------------------------------------------------------------------------

void AudioSource::Describe(FieldList<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("spatialBlend", &AudioSource::spatialBlend_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_);
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::clip(std::shared_ptr<const AudioClip> value) {
  // A different clip ends the current voice and does not start by itself; setting the same clip
  // again lets it play on.
  if (value != clip_) Stop();
  clip_ = std::move(value);
}

void AudioSource::volume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  if (!playing_) return;
  if (auto service = service_.lock()) service->output->SetVolume(voice_, volume_);
}

// Not sent to a voice already playing; the output sees it with the next Voice snapshot.
void AudioSource::spatialBlend(float value) { spatialBlend_ = std::clamp(value, 0.0f, 1.0f); }

// Clamps again because Describe exposes the members directly, past the clamping setters.
// `startTime` is 0 on a fresh Play and the elapsed time when SetOutput replays the source.
AudioVoice AudioSource::Voice() const {
  AudioVoice voice;
  voice.id = voice_;
  voice.clip = clip_;
  voice.volume = std::clamp(volume_, 0.0f, 1.0f);
  voice.spatialBlend = std::clamp(spatialBlend_, 0.0f, 1.0f);
  voice.loop = loop_;
  voice.position = transform().position();
  voice.startTime = time_;
  return voice;
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled() || IsDestroying()) {
    Log::Warning("the AudioSource on \"" + name() + "\" cannot play while inactive or disabled");
    return;
  }
  // A source has at most one voice, so playing again restarts it under a new number.
  Stop();
  std::shared_ptr<AudioService> service = CurrentService();
  if (!service) return;
  // Remembered so that Stop and volume changes reach the service that started the voice, whichever
  // engine is current by then.
  service_ = service;
  voice_ = service->nextVoice++;
  playing_ = true;
  time_ = 0;
  service->playing.push_back(this);
  service->output->Play(Voice());
}

// Does nothing when already stopped, so OnDisable and the destructor can both call it. If the
// service is gone, just the source's own state is reset.
void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  time_ = 0;
  if (auto service = service_.lock()) {
    std::erase(service->playing, this);
    service->output->Stop(voice_);
  }
  voice_ = 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!playing_ || !clip_) return;
  // Unscaled time, so slowing or pausing game time does not hold back the end of a sound.
  time_ += Time::unscaledDeltaTime();
  const float length = clip_->length();
  if (time_ < length) return;
  if (!loop_) {
    Stop();
  } else {
    // Keeps the overshoot: at 2.3 s into a 2 s clip the clock goes on from 0.3. A clip of length 0
    // stays at 0, as fmod by zero would give NaN.
    time_ = length > 0 ? std::fmod(time_, length) : 0.0f;
  }
}

// ---- Audio -----------------------------------------------------------------------------------

AudioOutput& Audio::Output() {
  if (std::shared_ptr<AudioService> service = CurrentService()) return *service->output;
  // Stands in when no engine is current, so callers always get an output; its records are shared
  // by all such calls.
  static SilentAudioOutput outsideAnyEngine;
  return outsideAnyEngine;
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
  std::shared_ptr<AudioService> service = CurrentService();
  if (!service || !output) return;
  // The old output must be told to stop before it is replaced. Voice numbers carry over, so the
  // sources' later Stop and volume calls match on the new output.
  for (AudioSource* source : service->playing) service->output->Stop(source->voice_);
  service->output = std::move(output);
  for (AudioSource* source : service->playing) service->output->Play(source->Voice());
}

// Null when the current output is of another kind.
SilentAudioOutput* Audio::Silent() { return dynamic_cast<SilentAudioOutput*>(&Output()); }

void Audio::Vibrate() { Output().Vibrate(); }

}  // namespace engine
