/*
 * Checks the sound layer from the bottom up: reading clip headers, playing sources, swapping the
 * output, then loading clip fields from prefabs and choosing the main camera. Sound files are
 * assembled in memory as WAV or Ogg bytes, so the expected lengths follow from the numbers given
 * to the builders. Sources play into a silent output whose records the tests read, and frames of
 * 1/60 s move playback on. Tests about sources share a fixture with one speaker and a half-second
 * clip; the others create their own engine where they need one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/prefab.h"
#include "platform/resource_field.h"
#include "platform/transform.h"
#include "sound_files.h"
#include "support/test_engine.h"

namespace {

using audio_test::Le;
using audio_test::OggPage;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;
using testing_support::TestEngine;

// Saves naming a WavShape's fields in the case table. The format is the WAV format tag, 1 for
// integer PCM and 3 for float; before holds raw chunks to put ahead of the samples.
audio_test::WavShape Shape(uint32_t frames, uint32_t rate, uint16_t channels, uint16_t bits, uint16_t format,
                           std::string before = {}) {
  return {frames, rate, channels, bits, format, std::move(before)};
}

// File bytes with the values expected from them; length is in seconds.
struct ClipCase {
  const char* what;
  std::string bytes;
  float length;
  int frequency;
  int channels;
};

TEST(AudioClip, LengthComesFromTheFileHeader) {
  using audio_test::Wav;
  using audio_test::WavShape;
  // A Vorbis page position counts samples at the stream's rate: 88200 / 44100 gives 2.0 s, and
  // 22050 / 44100 gives 0.5 s.
  const std::string vorbisId = audio_test::VorbisHead(2, 44100);
  // Opus positions run at 48 kHz and include the 312 samples to skip at the start, so (48312 -
  // 312) / 48000 gives 1.0 s.
  const std::string opusId = audio_test::OpusHead(1, 312);
  // For the WAV rows the length is frames divided by rate, whatever the sample size or channel
  // count: 11025 / 22050 is 0.5 s.
  const ClipCase cases[] = {
      {"16-bit mono", Wav(WavShape{}), 0.5f, 8000, 1},
      {"8-bit stereo", Wav(Shape(11025, 22050, 2, 8, 1)), 0.5f, 22050, 2},
      {"float samples", Wav(Shape(48000, 48000, 1, 32, 3)), 1.0f, 48000, 1},
      // An odd-sized chunk before the samples is padded to an even length.
      {"extra chunk", Wav(Shape(2000, 8000, 1, 16, 1, audio_test::Chunk("LIST", "abc"))), 0.25f, 8000, 1},
      {"vorbis", OggPage(0, 7, 0, vorbisId) + OggPage(0, 7, 1, "comments") + OggPage(88200, 7, 2, "audio"), 2.0f, 44100,
       2},
      // The last page ends no packet (no position): the one before it counts.
      {"vorbis open end", OggPage(0, 7, 0, vorbisId) + OggPage(22050, 7, 1, "a") + OggPage(~uint64_t{0}, 7, 2, "b"),
       0.5f, 44100, 2},
      {"opus", OggPage(0, 9, 0, opusId) + OggPage(48312, 9, 1, "audio"), 1.0f, 48000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The ".x" extension matches no format, so the kind of file has to be recognised from its
    // bytes. The name is the path without folder and extension.
    auto clip = AudioClip::Parse("Audio/Tone.x", c.bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->length(), c.length);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->name(), "Tone");
    EXPECT_FALSE(clip->silent());
  }
}

TEST(AudioClip, BrokenFilesAreErrorsNamingTheFileAndTheProblem) {
  TestEngine t;
  audio_test::WavShape noData;
  std::string withoutData = audio_test::Wav(noData);
  // Cuts the file just before its data chunk, leaving a valid start with no samples to measure.
  withoutData.resize(withoutData.find("data"));
  t.WriteAsset("Audio/NoData.wav", withoutData);
  t.WriteAsset("Audio/Text.wav", "hello");
  // A well-formed Ogg page with a codec that is not supported. The literal is split after \x7f
  // because the F that follows is a hex digit and would be read as part of the escape.
  t.WriteAsset("Audio/Flac.ogg", OggPage(0, 1, 0,
                                         "\x7f"
                                         "FLAC....") +
                                     OggPage(10, 1, 1, "x"));
  const std::pair<const char*, const char*> cases[] = {
      {"Audio/NoData", "no data chunk"},
      {"Audio/Text", "neither a WAV nor an Ogg file"},
      {"Audio/Flac", "neither Vorbis nor Opus"},
  };
  for (const auto& [path, problem] : cases) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    // A file that exists but cannot be read gives null, unlike a missing one, which gives a silent
    // clip.
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Load was given no extension; the dot after the path shows that the message names the actual
    // file.
    EXPECT_THAT(errors[0], ::testing::HasSubstr(std::string(path) + "."));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(problem));
  }
}

TEST(AudioClip, AMissingSoundFileIsASilentClipAnnouncedOnce) {
  TestEngine t;
  t.WriteAsset("Audio/Cut.wav", audio_test::WavSeconds(0.5));
  engine::LogCapture log;
  auto silent = AudioClip::Load("Audio/Victory");
  ASSERT_NE(silent, nullptr);
  EXPECT_TRUE(silent->silent());
  EXPECT_EQ(silent->length(), 0.0f);
  EXPECT_EQ(silent->name(), "Victory");
  EXPECT_EQ(silent->resourcePath(), "Audio/Victory");
  // The silent clip is cached like a real one, so the second load returns the same object and adds
  // no second info line.
  EXPECT_EQ(AudioClip::Load("Audio/Victory"), silent);
  EXPECT_EQ(log.Lines(LogLevel::Info).size(), 1u);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

  auto real = AudioClip::Load("Audio/Cut");
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->resourcePath(), "Audio/Cut");
  EXPECT_EQ(real->format(), AudioClip::Format::Wav);
  EXPECT_EQ(AudioClip::Load("Audio/Cut"), real);  // cached
}

// ---- sources and the silent output -------------------------------------------------------------

struct SourceFixture : ::testing::Test {
  TestEngine t;
  // Owned by the engine in t; the fixture only looks at it.
  engine::SilentAudioOutput* out = nullptr;
  GameObject* go = nullptr;
  AudioSource* source = nullptr;

  void SetUp() override {
    t.WriteAsset("Audio/Half.wav", audio_test::WavSeconds(0.5));
    out = engine::Audio::Silent();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use out without
    // checking it.
    ASSERT_NE(out, nullptr);
    go = GameObject::Create("Speaker");
    // Away from the origin, so a play that ignored the object's position would be noticed.
    go->transform().position({2.0f, 3.0f, 4.0f});
    source = go->AddComponent<AudioSource>();
    source->clip(AudioClip::Load("Audio/Half"));
  }
};

TEST_F(SourceFixture, PlaysInRealTimeAndStopsAtTheEndOfItsClip) {
  source->volume(0.7f);
  source->spatialBlend(1);
  engine::Time::timeScale(0.5f);  // game time runs slower; the sound does not
  source->Play();
  ASSERT_TRUE(source->isPlaying());
  ASSERT_EQ(out->history().size(), 1u);
  const auto& played = out->history().back();
  EXPECT_EQ(played.clip, "Audio/Half");
  EXPECT_FLOAT_EQ(played.volume, 0.7f);
  EXPECT_FLOAT_EQ(played.spatialBlend, 1.0f);
  EXPECT_EQ(played.position, glm::vec3(2.0f, 3.0f, 4.0f));
  EXPECT_EQ(out->PlayingCount("Audio/Half"), 1);

  // 29 frames are 0.483 s, just short of the 0.5 s clip; the thirtieth ends it. At half speed in
  // game time only 0.25 s would have passed by then.
  t->RunFrames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0f / 60.0f, 1e-4);
  t->RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(out->PlayingCount("Audio/Half"), 0);
  // Reaching the end of the clip is reported to the output as a stop, though nobody called Stop().
  EXPECT_EQ(out->stops(), 1);
}

TEST_F(SourceFixture, ALoopingSourceWrapsAroundAndPlaysOn) {
  source->loop(true);
  source->Play();
  t->RunFrames(45);
  EXPECT_TRUE(source->isPlaying());
  // 45 frames are 0.75 s, and taking off one full pass of 0.5 s leaves 0.25 s.
  EXPECT_NEAR(source->time(), 0.25f, 1e-4);
  // Wrapping around is not a new play for the output.
  EXPECT_EQ(out->totalPlays(), 1);
}

TEST_F(SourceFixture, WhatStopsASource) {
  struct Case {
    const char* what;
    void (*stop)(AudioSource&);
  };
  // "Audio/Other" has no file, so that case switches to a silent clip, which is still a different
  // clip and ends the voice.
  const Case cases[] = {
      {"Stop", [](AudioSource& s) { s.Stop(); }},
      {"object switched inactive", [](AudioSource& s) { s.gameObject().SetActive(false); }},
      {"source disabled", [](AudioSource& s) { s.enabled(false); }},
      {"another clip", [](AudioSource& s) { s.clip(AudioClip::Load("Audio/Other")); }},
      {"object destroyed", [](AudioSource& s) { engine::DestroyImmediate(&s.gameObject()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* speaker = GameObject::Create("Speaker");
    auto* s = speaker->AddComponent<AudioSource>();
    s->clip(AudioClip::Load("Audio/Half"));
    s->Play();
    // Holds for each case only if the earlier speakers have gone quiet, since they share one
    // output.
    ASSERT_EQ(out->playing().size(), 1u);
    // The last case destroys the source, so s must not be touched from here on; the check below
    // asks the output alone.
    c.stop(*s);
    EXPECT_TRUE(out->playing().empty());
  }
}

TEST_F(SourceFixture, PlayRestartsAndNeedsAnActiveSourceWithAClip) {
  source->Play();
  t->RunFrames(10);
  source->Play();
  // Playing again goes back to the start and replaces the voice: two plays in total, but one
  // sounding.
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(out->totalPlays(), 2);
  EXPECT_EQ(out->playing().size(), 1u);

  engine::LogCapture log;
  go->SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the AudioSource on \"Speaker\" cannot play while inactive or disabled"));

  auto* empty = GameObject::Create("Empty")->AddComponent<AudioSource>();
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  // Neither the inactive source nor the one without a clip reached the output.
  EXPECT_EQ(out->totalPlays(), 2);
}

TEST_F(SourceFixture, VolumeChangesReachThePlayingVoiceAndStayWithinRange) {
  source->Play();
  source->volume(0.25f);
  // The voice already sounding is changed in place, without a restart.
  EXPECT_FLOAT_EQ(out->playing().begin()->second.volume, 0.25f);
  source->volume(3);
  // Values outside 0 to 1 are clamped: 3 becomes 1 and -1 becomes 0.
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->volume(-1);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

// An output that notes its calls in a journal that outlives it, to see a handover.
class NotingOutput final : public engine::AudioOutput {
 public:
  NotingOutput(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
  void Play(const engine::AudioVoice& v) override {
    // Turns the start position within the clip from seconds into frames. Adding 0.5 before the
    // cast rounds to the nearest, so 0.2 s gives 12 even if the product falls slightly short.
    Note("play " + v.clip->name() + " at frame " + std::to_string(static_cast<int>(v.startTime * 60 + 0.5f)));
  }
  void Stop(uint64_t) override { Note("stop"); }
  void SetVolume(uint64_t, float) override { Note("volume"); }
  void Vibrate() override { Note("buzz"); }

 private:
  std::string name_;
  std::vector<std::string>& journal_;
  void Note(const std::string& what) { journal_.push_back(name_ + ": " + what); }
};

TEST_F(SourceFixture, ANewOutputTakesOverThePlayingVoices) {
  std::vector<std::string> journal;
  engine::Audio::SetOutput(std::make_unique<NotingOutput>("first", journal));
  // Silent() returns null as soon as another kind of output is installed.
  EXPECT_EQ(engine::Audio::Silent(), nullptr);
  source->loop(true);
  source->Play();
  t->RunFrames(12);
  // The old output is told to stop before the new one is told to play. The new one starts at frame
  // 12, so the music goes on from 0.2 s instead of starting over.
  engine::Audio::SetOutput(std::make_unique<NotingOutput>("second", journal));
  engine::Audio::Vibrate();
  source->Stop();
  EXPECT_THAT(journal, ::testing::ElementsAre("first: play Half at frame 0", "first: stop",
                                              "second: play Half at frame 12", "second: buzz", "second: stop"));
}

TEST(AudioOutput, EachEngineHasItsOwnSilentOutputThatCountsVibrations) {
  for (int run = 0; run < 2; ++run) {
    // Created inside the loop, so the first engine is gone before the second starts; a count
    // carried over between them would fail in run 1.
    TestEngine t;
    auto* out = engine::Audio::Silent();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->vibrations(), 0) << "run " << run;
    engine::Audio::Vibrate();
    engine::Audio::Vibrate();
    EXPECT_EQ(out->vibrations(), 2);
  }
}

// ---- scene fields and the camera -------------------------------------------------------------

TEST(ResourceField, AClipFieldIsWrittenAsItsPathAndReadByLoadingIt) {
  TestEngine t;
  t.WriteAsset("Audio/Half.wav", audio_test::WavSeconds(0.5));
  // Three kinds of clip field: a path with a file, a path without one, and null.
  t.WriteAsset("Prefab/Speaker.json", R"({ "name": "Speaker", "components": [
      { "type": "AudioSource", "clip": "Audio/Half", "volume": 0.5, "loop": true },
      { "type": "AudioSource", "clip": "Audio/NotYet" },
      { "type": "AudioSource", "clip": null } ] })");
  engine::LogCapture log;
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Speaker");
  ASSERT_NE(prefab, nullptr);
  GameObject* go = engine::Instantiate(*prefab);
  const auto sources = go->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0]->clip(), AudioClip::Load("Audio/Half"));
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_TRUE(sources[1]->clip()->silent());
  // Null stays null and does not become a silent clip; the two must remain distinct to be written
  // back correctly.
  EXPECT_EQ(sources[2]->clip(), nullptr);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

  const auto tree = engine::SerializeTree(*go);
  EXPECT_EQ(tree["components"][0]["clip"], "Audio/Half");
  // The silent clip keeps its path, so saving an object does not lose the reference to a sound
  // that has no file yet.
  EXPECT_EQ(tree["components"][1]["clip"], "Audio/NotYet");
  EXPECT_TRUE(tree["components"][2]["clip"].is_null());

  GameObject* copy = engine::Instantiate(*go);
  // The copy points to the same clip object, not to a second one.
  EXPECT_EQ(copy->GetComponents<AudioSource>()[0]->clip(), sources[0]->clip());
}

TEST(ResourceField, AFieldOfTheWrongKindIsReported) {
  TestEngine t;
  t.WriteAsset("Prefab/Speaker.json",
               R"({ "name": "Speaker", "components": [ { "type": "AudioSource", "clip": 3 } ] })");
  engine::LogCapture log;
  engine::Instantiate(*engine::Resources::Load<engine::Prefab>("Prefab/Speaker"));
  // Exactly one error, naming the component, the field and the offending value.
  EXPECT_THAT(log.Lines(LogLevel::Error),
              ::testing::ElementsAre(::testing::HasSubstr("AudioSource.clip has a value of the wrong kind: 3")));
}

TEST(Camera, TheMainCameraIsTheActiveOneTaggedMainCamera) {
  TestEngine t;
  EXPECT_EQ(engine::Camera::main(), nullptr);
  // The cameras are added one condition at a time: the first is active but untagged, the second
  // tagged but disabled, and only the third meets both.
  GameObject::Create("Untagged")->AddComponent<engine::Camera>();
  GameObject* off = GameObject::Create("Off");
  off->tag("MainCamera");
  off->AddComponent<engine::Camera>()->enabled(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  GameObject* on = GameObject::Create("Main Camera");
  on->tag("MainCamera");
  auto* camera = on->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), camera);
  // Switching off the object, not the camera component, is enough to leave no main camera.
  on->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
