// Runs the sound generator into a fresh folder and checks every clip as the game and a player
// would meet it: a WAV the mixer accepts, the right length, loud enough, never clipping, no click
// at the edges, and music that loops without a seam.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

constexpr double kFullScale = 32767.0;

struct Clip {
  const char* name;
  double minSeconds, maxSeconds;
  bool loops;
};

constexpr Clip kClips[] = {
    {"Button", 0.05, 0.25, false},     {"Cut", 0.08, 0.35, false},    {"CutOver", 0.4, 1.2, false},
    {"UpLevel", 0.8, 2.0, false},      {"Victory", 1.5, 3.5, false},  {"Defeat", 1.2, 3.0, false},
    {"Cooking", 1.3, 1.8, false},      {"CookOver", 0.6, 2.0, false}, {"ShiftEnum", 0.2, 0.7, false},
    {"AttackAudio", 0.15, 0.5, false}, {"MainBGM", 20.0, 40.0, true},
};

uint32_t U32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Decodes a 16-bit mono 44.1 kHz PCM WAV; any other layout is reported as a failure.
std::vector<int16_t> Decode(const std::string& b, const std::string& name) {
  std::vector<int16_t> samples;
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    ADD_FAILURE() << name << ": not a RIFF/WAVE file";
    return samples;
  }
  EXPECT_EQ(U32(b, 4), b.size() - 8) << name << ": RIFF size does not match the file";
  bool format = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) {
      ADD_FAILURE() << name << ": chunk " << id << " runs past the end of the file";
      return samples;
    }
    if (id == "fmt ") {
      format = true;
      EXPECT_EQ(U16(b, body), 1) << name << ": not PCM";
      EXPECT_EQ(U16(b, body + 2), 1) << name << ": not mono";
      EXPECT_EQ(U32(b, body + 4), 44100u) << name << ": sample rate";
      EXPECT_EQ(U32(b, body + 8), 88200u) << name << ": byte rate";
      EXPECT_EQ(U16(b, body + 12), 2) << name << ": block align";
      EXPECT_EQ(U16(b, body + 14), 16) << name << ": bits per sample";
    } else if (id == "data") {
      EXPECT_TRUE(format) << name << ": data before fmt";
      samples.resize(size / 2);
      std::memcpy(samples.data(), b.data() + body, samples.size() * 2);  // little-endian host
      return samples;
    }
    at = body + size + (size & 1);
  }
  ADD_FAILURE() << name << ": no data chunk";
  return samples;
}

class SoundGen : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = std::make_unique<TempDir>();
    const fs::path generator = fs::path(JIACHU_GENERATED_ASSETS_DIR).parent_path() / "tools" / "jiachu_sound_gen";
    ASSERT_TRUE(fs::exists(generator)) << "build jiachu_sound_gen first: " << generator;
    // fmt, not string operator+: GCC 12 at -O3 reports a false overlap (-Wrestrict) in the latter.
    const std::string command = fmt::format("\"{}\" \"{}\" > /dev/null", generator.string(), out_->path().string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { out_.reset(); }

  static std::vector<int16_t> Load(const Clip& clip) {
    return Decode(testing_support::ReadFileBytes(out_->path() / (std::string(clip.name) + ".wav")), clip.name);
  }

  static std::unique_ptr<TempDir> out_;
};

std::unique_ptr<TempDir> SoundGen::out_;

TEST_F(SoundGen, EveryClipIsAPlayableWavOfTheRightLengthAndLevel) {
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out_->path())) files += entry.path().extension() == ".wav";
  EXPECT_EQ(files, std::size(kClips));

  for (const Clip& clip : kClips) {
    const std::vector<int16_t> s = Load(clip);
    ASSERT_FALSE(s.empty()) << clip.name;
    const double seconds = static_cast<double>(s.size()) / 44100.0;
    EXPECT_GE(seconds, clip.minSeconds) << clip.name;
    EXPECT_LE(seconds, clip.maxSeconds) << clip.name;

    int peak = 0;
    double energy = 0;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      energy += static_cast<double>(v) * v;
    }
    const double peakDb = 20 * std::log10(peak / kFullScale);
    const double rmsDb = 10 * std::log10(energy / static_cast<double>(s.size()) / (kFullScale * kFullScale));
    // Normalised to -1 dBFS: headroom against clipping, yet as loud as the others.
    EXPECT_NEAR(peakDb, -1.0, 0.25) << clip.name;
    EXPECT_GT(rmsDb, -30.0) << clip.name << " is nearly silent";
  }
}

TEST_F(SoundGen, EffectsStartAndEndAtSilenceAndTheMusicLoopsWithoutASeam) {
  for (const Clip& clip : kClips) {
    const std::vector<int16_t> s = Load(clip);
    ASSERT_GT(s.size(), 256u) << clip.name;
    const double first = s.front() / kFullScale;
    const double last = s.back() / kFullScale;
    if (!clip.loops) {
      EXPECT_LT(std::fabs(first), 0.01) << clip.name << " clicks as it starts";
      EXPECT_LT(std::fabs(last), 0.01) << clip.name << " clicks as it stops";
      continue;
    }
    // Across the loop point the wave must bend no more than it usually does: a note cut at the end
    // or missing its tail at the start shows up as a kink even when the values happen to match.
    std::vector<int> bends;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) bends.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
    std::nth_element(bends.begin(), bends.begin() + static_cast<long>(bends.size() * 3 / 4), bends.end());
    const int usual = bends[bends.size() * 3 / 4];
    const std::size_t n = s.size();
    const int seam = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]) + std::abs(s[1] - 2 * s[0] + s[n - 1]);
    EXPECT_LT(std::fabs(last - first), 0.03) << clip.name << " jumps at the loop point";
    EXPECT_LE(seam, 2 * usual) << clip.name << " kinks at the loop point";
  }
}

// The build wrote its own copy; a generator that reads the clock or uninitialised memory would
// make builds differ.
TEST_F(SoundGen, WritesTheSameBytesAsTheBuild) {
  const fs::path built = fs::path(JIACHU_GENERATED_ASSETS_DIR) / "Audio";
  if (!fs::exists(built / "MainBGM.wav")) GTEST_SKIP() << "the build has not written " << built;
  for (const Clip& clip : kClips) {
    const std::string file = std::string(clip.name) + ".wav";
    EXPECT_TRUE(testing_support::ReadFileBytes(out_->path() / file) == testing_support::ReadFileBytes(built / file)) << clip.name;
  }
}

}  // namespace
