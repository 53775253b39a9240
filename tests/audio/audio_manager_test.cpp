/*
 * Exercises the audio manager against a small scene built as text, with a silent output that
 * records plays instead of sounding them. The fixture writes the assets first; a test then calls
 * Load, which loads the scene and returns the manager in it. The checks compare three places: the
 * manager's own state, the stored settings and the output's history. Clip lengths are checked by
 * running frames, sixty to a second. The last two tests do without the fixture: one has no scene
 * at all, the other uses the shipped one.
 */
#include "audio/audio_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_play.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/internal/world.h"
#include "platform/prefab.h"
#include "platform/transform.h"
#include "sound_files.h"
#include "support/test_engine.h"
#include "util/object_pool.h"

namespace {

using engine::LogLevel;
using engine::Settings;
using Marrowfield::AudioManager;
using ::testing::ElementsAre;
using testing_support::TestEngine;

// The effect entries of the test scene: field, clip and volume.
struct Entry {
  // The key in the scene text, which can differ from the name PlayAudio takes: "CutClip" here is
  // played as "Cut".
  const char* field;
  const char* clip;
  float volume;
};
// The order matters, because EffectsPlayTheirEntryAtTheListener refers to rows by index. The ten
// effect volumes all differ, so a volume taken from the wrong effect row shows up.
constexpr Entry kEntries[] = {
    {"ButtonClip", "Audio/Button", 0.8f},   {"CutClip", "Audio/Cut", 0.6f},
    {"UpLevel", "Audio/UpLevel", 0.9f},     {"Victory", "Audio/Victory", 1.0f},
    {"Defeat", "Audio/Defeat", 0.7f},       {"Cooking", "Audio/Cooking", 0.5f},
    {"CookOver", "Audio/CookOver", 0.4f},   {"CutOver", "Audio/CutOver", 0.3f},
    {"ShiftEnum", "Audio/ShiftEnum", 0.2f}, {"AttackAudio", "Audio/AttackAudio", 0.1f},
    {"MainBGM", "Audio/MainBGM", 0.5f},     {"GameBGM", "Audio/GameBGM", 0.5f},
};

std::string SceneText() {
  std::string entries;
  // Each entry brings its own leading comma, since the text is pasted straight after the
  // AudioSorceGo value. std::to_string writes six decimals, so 0.8f becomes 0.800000, close enough
  // for the float comparisons below.
  for (const auto& e : kEntries)
    entries +=
        ",\"" + std::string(e.field) + "\":{\"audio\":\"" + e.clip + "\",\"Volume\":" + std::to_string(e.volume) + "}";
  return R"({ "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
    { "name": "Sound", "components": [ { "type": "DelayAction" } ] },
    { "name": "AudioManager", "components": [
      { "type": "AudioSource", "loop": true },
      { "type": "AudioManager", "AudioSorceGo": "Prefab/Audio/AudioSorce")" +
         entries + R"( } ] } ] })";
}

struct AudioManagerTest : ::testing::Test {
  TestEngine t;
  // Borrowed from the engine in t and fetched in SetUp, so it must not be used once t is gone.
  engine::SilentAudioOutput* out = nullptr;

  void SetUp() override {
    t.WriteAsset("Prefab/Audio/AudioSorce.json",
                 R"({ "name": "AudioSorce", "components": [ { "type": "AudioSource" } ] })");
    // Only three clips get a file. The other names in the scene load as silent clips, which still
    // count as plays, so the effect tests can use them.
    t.WriteAsset("Audio/Button.wav", audio_test::WavSeconds(0.25));
    t.WriteAsset("Audio/Cut.wav", audio_test::WavSeconds(0.5));
    t.WriteAsset("Audio/MainBGM.wav", audio_test::WavSeconds(2));
    t.WriteAsset("Scenes/Kitchen.json", SceneText());
    out = engine::Audio::Silent();
  }

  // Returns null when the scene does not load. A second call builds the scene anew, so a pointer
  // kept from an earlier call has to be replaced by the new result.
  AudioManager* Load() {
    if (!t->world().LoadSceneNow("Kitchen")) return nullptr;
    return AudioManager::Instance();
  }

  // Counts voices sounding now, whereas PlayCount adds up the starts.
  int MusicPlaying() const { return out->PlayingCount("Audio/MainBGM"); }
};

TEST_F(AudioManagerTest, WithNothingStoredAllSwitchesStartOnAndAreStored) {
  engine::LogCapture log;
  AudioManager* m = Load();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Volume(), 1.0f);
  EXPECT_EQ(m->MusicVolume(), 1.0f);
  EXPECT_TRUE(m->IsVibrate());
  for (auto key : {AudioManager::AudioPlayerPrefs, AudioManager::MusicPlayerPrefs, AudioManager::VibratePlayerPrefs})
    EXPECT_EQ(Settings::Store().GetInt(key), 1) << key;
  // The order is effects, vibration, music; ElementsAre also fails on an extra warning.
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre("音效打开", "震动打开", "音乐打开"));
  // Started at creation, and again by the change of scene.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "正在播放BGM:MainBGM"));
  EXPECT_EQ(MusicPlaying(), 1);
  // Two starts but one voice, because the second start restarts the same source.
  EXPECT_EQ(out->PlayCount("Audio/MainBGM"), 2);
  EXPECT_TRUE(m->bgmSource()->loop());
  // The source carries the 0.5 of the MainBGM entry, while MusicVolume() reports the switch as 1.
  EXPECT_FLOAT_EQ(m->bgmSource()->volume(), 0.5f);
  EXPECT_EQ(m->Listener(), &engine::Camera::main()->transform());
}

TEST_F(AudioManagerTest, StoredSwitchesAreAppliedAtCreation) {
  // The effects key stays unset, so the test covers a mix: effects default to on while the two
  // stored zeros hold.
  Settings::SetInt(AudioManager::MusicPlayerPrefs, 0);
  Settings::SetInt(AudioManager::VibratePlayerPrefs, 0);
  AudioManager* m = Load();
  EXPECT_EQ(m->Volume(), 1.0f);
  EXPECT_EQ(m->MusicVolume(), 0.0f);
  EXPECT_FALSE(m->IsVibrate());
  // The switch holds: the change of scene that follows the start leaves the music off.
  EXPECT_EQ(MusicPlaying(), 0);
  // Checks the starts as well as the voices: music that began and was then stopped would fail
  // here.
  EXPECT_EQ(out->PlayCount("Audio/MainBGM"), 0);
}

TEST_F(AudioManagerTest, MusicTurnedOffStaysOffAfterARestart) {
  AudioManager* m = Load();
  m->ChangeMusic(false);
  EXPECT_EQ(MusicPlaying(), 0);
  m = Load();  // the scene again: a new manager reads the stored switches
  EXPECT_EQ(MusicPlaying(), 0);
  EXPECT_EQ(m->MusicVolume(), 0.0f);
  EXPECT_EQ(m->Volume(), 1.0f);
  EXPECT_TRUE(m->IsVibrate());
  EXPECT_FALSE(AudioManager::GetMusicSet());
}

TEST_F(AudioManagerTest, AStoredSwitchIsOnOnlyWhenMissingOrOne) {
  struct Case {
    const char* what;
    void (*store)();
    bool on;
  };
  // Lambdas without captures convert to the plain function pointer in Case. Only the integer 1 or
  // an absent key means on; 2 and the text "1" both mean off.
  const Case cases[] = {
      {"missing", [] {}, true},
      {"1", [] { Settings::SetInt(AudioManager::AudioPlayerPrefs, 1); }, true},
      {"0", [] { Settings::SetInt(AudioManager::AudioPlayerPrefs, 0); }, false},
      {"2", [] { Settings::SetInt(AudioManager::AudioPlayerPrefs, 2); }, false},
      {"the text 1", [] { Settings::SetString(AudioManager::AudioPlayerPrefs, "1"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's value, so the result depends on c.store() alone.
    Settings::DeleteAll();
    c.store();
    EXPECT_EQ(AudioManager::GetAudioSet(), c.on);
  }
}

TEST_F(AudioManagerTest, EffectsPlayTheirEntryAtTheListener) {
  AudioManager* m = Load();
  // The number is the row in kEntries. "Toggle" and an unknown name both lead to row 0, so an
  // unrecognised name plays the button sound rather than nothing.
  const std::pair<const char*, std::size_t> cases[] = {
      {"Button", 0},   {"Cut", 1},     {"UpLevel", 2},   {"Victory", 3},     {"Defeat", 4}, {"Cooking", 5},
      {"CookOver", 6}, {"CutOver", 7}, {"ShiftEnum", 8}, {"AttackAudio", 9}, {"Toggle", 0}, {"NoSuchSound", 0},
  };
  for (const auto& [name, index] : cases) {
    SCOPED_TRACE(name);
    const auto before = out->totalPlays();
    m->PlayAudio(name);
    // Fatal on purpose: without a new play, history().back() would be an older one and the checks
    // below would mislead.
    ASSERT_EQ(out->totalPlays(), before + 1);
    const auto& played = out->history().back();
    EXPECT_EQ(played.clip, kEntries[index].clip);
    EXPECT_FLOAT_EQ(played.volume, kEntries[index].volume);
    EXPECT_FLOAT_EQ(played.spatialBlend, 1.0f);
    // The main camera's position in SceneText, as its transform is the listener.
    EXPECT_EQ(played.position, glm::vec3(0.0f, 0.0f, -10.0f));
  }
}

TEST_F(AudioManagerTest, NothingPlaysWhileEffectsAreOff) {
  AudioManager* m = Load();
  m->ChangeAudio(false);
  const auto before = out->totalPlays();
  m->PlayAudio("Cut");
  m->PlayAudio("Button");
  EXPECT_EQ(out->totalPlays(), before);
  m->ChangeAudio(true);
  m->PlayAudio("Cut");
  // One more play, not three: calls made while effects are off are dropped, not kept for later.
  EXPECT_EQ(out->totalPlays(), before + 1);
}

TEST_F(AudioManagerTest, EffectObjectsGoBackToThePoolWhenTheirClipEnds) {
  AudioManager* m = Load();
  m->PlayAudio("Cut");     // 0.5 s
  m->PlayAudio("Button");  // 0.25 s
  auto& pool = ObjPool::ObjectPool::Instance();
  const auto& players = m->Listener()->gameObject().children();
  // The camera has no children in the scene text, so these two are the players, in the order they
  // were started.
  ASSERT_EQ(players.size(), 2u);
  engine::GameObject* cut = players[0].get();
  engine::GameObject* button = players[1].get();
  EXPECT_EQ(cut->name(), "AudioSorce");

  // 15 frames are 0.25 s, so the button clip is over and the cut clip is half way; the next 15
  // reach 0.5 s.
  t->RunFrames(15);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(cut->activeSelf());
  t->RunFrames(15);
  EXPECT_FALSE(cut->activeSelf());
  EXPECT_EQ(out->PlayingCount("Audio/Cut"), 0);
  // The pool files objects under the template's name, and both are waiting there now.
  EXPECT_EQ(pool.objectPool.at("AudioSorce").size(), 2u);

  // Reused in the order they came back: no new object is made.
  m->PlayAudio("Cut");
  // The variable is named after its first use. This object came back at frame 15 and the other at
  // frame 30, so it is taken first and now plays the cut clip.
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(button->parent(), &m->Listener()->gameObject());
}

TEST_F(AudioManagerTest, TheReturnDelayIsTheClipLengthInRealTime) {
  AudioManager* m = Load();
  // The delay is in game time: clip length times time scale. At scale 2, the 0.5 s clip gives 1.0
  // game second, which passes in 0.5 real seconds. At scale 0 the result is 0.005, as if the scale
  // were 0.01, so it does not drop to zero.
  const struct {
    float timeScale;
    float delay;
  } cases[] = {{1, 0.5f}, {2, 1.0f}, {0.5f, 0.25f}, {0, 0.005f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    engine::Time::timeScale(c.timeScale);
    EXPECT_FLOAT_EQ(Marrowfield::AudioPlay::PlayClipAtGO(m->CutClip.audio, m->AudioSorceGo, m->Listener(), 1), c.delay);
  }
  engine::Time::timeScale(0.5f);
  m->PlayAudio("Cut");
  engine::GameObject* player = m->Listener()->gameObject().children().back().get();
  // At half speed a frame advances game time by 1/120 s, so the 0.25 s delay takes 30 frames, the
  // clip's real 0.5 s.
  t->RunFrames(29);
  EXPECT_TRUE(player->activeSelf());
  t->RunFrames(1);
  EXPECT_FALSE(player->activeSelf());
  // Nothing to play with: no object is taken.
  EXPECT_EQ(Marrowfield::AudioPlay::PlayClipAtGO(nullptr, m->AudioSorceGo, m->Listener(), 1), 0.0f);
  EXPECT_EQ(Marrowfield::AudioPlay::PlayClipAtGO(m->CutClip.audio, nullptr, m->Listener(), 1), 0.0f);
}

TEST_F(AudioManagerTest, ChangeListsHearOnlyRealChangesButEveryCallLogsAndStores) {
  AudioManager* m = Load();
  std::vector<std::string> heard;
  // Only the address of key counts: it identifies the callbacks, so that one can later be removed
  // through a different lambda.
  int key = 0;
  m->AddAudioChange(
      engine::Callback<bool>::Keyed(&key, [&](bool on) { heard.push_back(on ? "audio on" : "audio off"); }));
  m->AddMusicChange(engine::Callback<>::Keyed(&key, [&] { heard.push_back("music"); }));
  m->AddVibrateChange(
      engine::Callback<bool>::Keyed(&key, [&](bool on) { heard.push_back(on ? "buzz on" : "buzz off"); }));

  // Created after Load, so the warnings logged at start-up are not in the lists checked below.
  engine::LogCapture log;
  const auto playsBefore = out->PlayCount("Audio/MainBGM");
  m->OnAudio();
  m->OnMusic();  // already on: restarts the music all the same
  m->OnViberate();
  EXPECT_TRUE(heard.empty());
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre("音效打开", "音乐打开", "震动打开"));
  EXPECT_EQ(out->PlayCount("Audio/MainBGM"), playsBefore + 1);

  // Clears the store but not the manager's own switches. They are still on, so the next two calls
  // are real changes and are heard.
  Settings::DeleteAll();
  // True means off in both of these calls, and false below turns things on again.
  m->ChangeAllAudio(true);
  m->ChangeAllViberate(true);
  EXPECT_THAT(heard, ElementsAre("audio off", "music", "buzz off"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "关闭音乐、音效"));
  EXPECT_EQ(log.Lines(LogLevel::Warning).back(), "震动被关闭");
  for (auto k : {AudioManager::AudioPlayerPrefs, AudioManager::MusicPlayerPrefs, AudioManager::VibratePlayerPrefs})
    EXPECT_EQ(Settings::Store().GetInt(k), 0) << k;
  EXPECT_EQ(MusicPlaying(), 0);

  heard.clear();
  // The empty lambda is enough because the key matches. The effects switch still goes back on
  // below, but "audio on" is no longer heard.
  m->RemoveAudioChange(engine::Callback<bool>::Keyed(&key, [](bool) {}));
  m->ChangeAllAudio(false);
  m->ChangeAllViberate(false);
  EXPECT_THAT(heard, ElementsAre("music", "buzz on"));
  EXPECT_TRUE(m->IsAudioOn());
  EXPECT_EQ(MusicPlaying(), 1);
}

TEST_F(AudioManagerTest, MusicFollowsTheSwitchAcrossSceneChanges) {
  AudioManager* m = Load();
  engine::LogCapture log;
  m->OffMusic();
  m->PlayBgm(m->MainBGM.audio, 1);
  m->PlayBgm("Fight");
  EXPECT_EQ(MusicPlaying(), 0);
  EXPECT_FALSE(log.Contains("Change BGM:Fight"));

  // Called by hand with two empty scenes, which plays the part of a scene change without loading
  // one.
  m->SceneChangeBGM({}, {});
  EXPECT_EQ(MusicPlaying(), 0);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "正在播放BGM:MainBGM"));
  EXPECT_EQ(m->MusicVolume(), 0.0f);
  EXPECT_FALSE(AudioManager::GetMusicSet());

  m->OnMusic();
  EXPECT_EQ(MusicPlaying(), 1);
  m->SceneChangeBGM({}, {});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "正在播放BGM:MainBGM"));
  EXPECT_EQ(MusicPlaying(), 1);
  m->PlayBgm("Fight");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Change BGM:Fight"));
  // The name given to PlayBgm shows only in the log line; the last clip started is still the main
  // music.
  EXPECT_EQ(out->history().back().clip, "Audio/MainBGM");
}

TEST_F(AudioManagerTest, VibrationOnlyWhenAskedForAndSwitchedOn) {
  AudioManager* m = Load();
  m->PlayAudioClip(m->CutClip, false);
  m->PlayAudioClip(m->CutClip, true);
  m->PlayAudioClip(m->CutClip.audio, true);
  m->PlayVibrate();
  // The first call asks for no vibration; the other three add one each.
  EXPECT_EQ(out->vibrations(), 3);
  m->OffViberate();
  m->PlayAudioClip(m->CutClip, true);
  m->PlayVibrate();
  EXPECT_EQ(out->vibrations(), 3);
}

TEST_F(AudioManagerTest, BareClipsPlayAtTheEffectVolume) {
  AudioManager* m = Load();
  m->PlayAudio(m->CutClip.audio);
  // A bare clip has no entry, so it plays at the switch's 1.0 and not at the 0.6 of CutClip.
  EXPECT_FLOAT_EQ(out->history().back().volume, 1.0f);
  m->OffAudio();
  m->CutClip.play();
  // An entry's own play() is not held back by the switch: the play still reaches the output, but
  // at volume 0.
  EXPECT_FLOAT_EQ(out->history().back().volume, 0.0f);
}

TEST(AudioManagerBare, AManagerOutsideAnySceneMakesItsOwnMusicPlayerAndPlaysNothing) {
  TestEngine t;
  engine::LogCapture log;
  // No scene is loaded, so Instance() has to supply a manager whose clip fields are unset.
  AudioManager* m = AudioManager::Instance();
  ASSERT_NE(m->bgmSource(), nullptr);
  EXPECT_EQ(m->bgmSource(), m->GetComponent<engine::AudioSource>());
  m->PlayAudio("Cut");
  m->SceneChangeBGM({}, {});
  EXPECT_EQ(engine::Audio::Silent()->totalPlays(), 0);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST(AudioManagerShipped, TheMainSceneWiresEveryClipTheTemplateAndTheListener) {
  TestEngine t(testing_support::ShippedSetup());
  ASSERT_TRUE(t->world().LoadSceneNow("MainScene"));
  AudioManager* m = AudioManager::Instance();
  EXPECT_EQ(m->gameObject().name(), "AudioManager");
  ASSERT_NE(m->AudioSorceGo, nullptr);
  EXPECT_EQ(m->AudioSorceGo->path(), "Prefab/Audio/AudioSorce");
  // The eleven entries that need a clip; GameBGM is left out and checked separately below.
  const AudioManager::AudioCount* entries[] = {&m->ButtonClip, &m->CutClip,     &m->UpLevel,  &m->Victory,
                                               &m->Defeat,     &m->Cooking,     &m->CookOver, &m->CutOver,
                                               &m->ShiftEnum,  &m->AttackAudio, &m->MainBGM};
  for (const auto* entry : entries) {
    ASSERT_NE(entry->audio, nullptr);
    EXPECT_EQ(entry->audio->resourcePath(), "Audio/" + entry->audio->name());
  }
  // Nothing plays the second music entry, so the scene names no clip for it (and no missing file).
  EXPECT_EQ(m->GameBGM.audio, nullptr);
  ASSERT_NE(m->Listener(), nullptr);
  EXPECT_EQ(m->Listener()->gameObject().name(), "Main Camera");
  EXPECT_EQ(engine::Audio::Silent()->PlayingCount("Audio/MainBGM"), 1);
  const auto before = engine::Audio::Silent()->totalPlays();
  m->PlayAudio("Cut");
  EXPECT_EQ(engine::Audio::Silent()->totalPlays(), before + 1);
}

}  // namespace
