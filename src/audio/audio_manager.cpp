/*
 * Plays sound effects, background music and vibration, each behind a player switch kept in the
 * settings. At start-up the stored switches are read and put through the same on and off methods
 * that a later change uses; these update the value in memory, raise an event if it changed, and
 * write the setting back. Effects go to AudioPlay with the main camera's transform as listener,
 * while music uses a single audio source on this object. The music value has to be non-zero before
 * a clip is started, since the music methods return early at 0.
 */
#include "audio/audio_manager.h"

#include <nlohmann/json.hpp>

#include "audio/audio_play.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefab.h"

namespace Marrowfield {
namespace {

using SceneChange = engine::Callback<engine::SceneInfo, engine::SceneInfo>;

// A switch reads as on when its key is missing or holds 1; anything else is off.
bool SwitchOn(std::string_view key) {
  if (!engine::Settings::HasKey(key)) return true;
  return engine::Settings::Store().GetInt(key) == 1;
}

}  // namespace

// Ties each field name to its member. The strings are spelled exactly as the members are, so
// renaming one would stop data written under the old name from matching.
void AudioManager::Describe(engine::FieldList<AudioManager>& f) {
  f.Field("AudioSorceGo", &AudioManager::AudioSorceGo)
      .Field("ButtonClip", &AudioManager::ButtonClip)
      .Field("CutClip", &AudioManager::CutClip)
      .Field("UpLevel", &AudioManager::UpLevel)
      .Field("Victory", &AudioManager::Victory)
      .Field("Defeat", &AudioManager::Defeat)
      .Field("Cooking", &AudioManager::Cooking)
      .Field("CookOver", &AudioManager::CookOver)
      .Field("CutOver", &AudioManager::CutOver)
      .Field("ShiftEnum", &AudioManager::ShiftEnum)
      .Field("AttackAudio", &AudioManager::AttackAudio)
      .Field("MainBGM", &AudioManager::MainBGM)
      .Field("GameBGM", &AudioManager::GameBGM);
}

// ---- start-up and scenes ---------------------------------------------------------------------

void AudioManager::Awake() {
  Singleton<AudioManager>::Awake();
  // A duplicate leaves before it touches the settings or subscribes, so only the surviving
  // instance reacts to scene changes.
  if (IsDuplicate()) return;
  CheckPrefs();
  engine::SceneManager::activeSceneChanged().Add(SceneChange::Bind(this, &AudioManager::SceneChangeBGM));
  subscribed_ = true;
}

// subscribed_ is still false on a duplicate, which therefore has nothing to remove. The callback
// is bound to the same object and method as in Awake so that Remove can match it.
void AudioManager::OnDestroy() {
  if (!subscribed_) return;
  engine::SceneManager::activeSceneChanged().Remove(SceneChange::Bind(this, &AudioManager::SceneChangeBGM));
  subscribed_ = false;
}

// Applying a switch also writes it back, which normalises the store: a missing key counts as on
// and is saved as 1, while a stored 2 counts as off and is saved as 0.
void AudioManager::CheckPrefs() {
  if (GetAudioSet()) {
    OnAudio();
  } else {
    OffAudio();
  }
  if (GetVibrateSet()) {
    OnViberate();
  } else {
    OffViberate();
  }
  if (GetMusicSet()) {
    OnMusic();
  } else {
    OffMusic();
  }
}

// Sets clip and volume again before playing, because PlayBgm may have left another clip on the
// shared source.
void AudioManager::SceneChangeBGM(engine::SceneInfo, engine::SceneInfo) {
  // The player's music switch holds across scenes and starts: switched off, a new scene stays quiet.
  if (MusicVolume() == 0) return;
  engine::AudioSource* music = bgmSource();
  if (music == nullptr) return;
  music->clip(MainBGM.audio);
  music->volume(MainBGM.Volume);
  music->Play();
  engine::Log::Info("正在播放BGM:" + (MainBGM.audio ? MainBGM.audio->name() : std::string()));
}

// The transform is cached, and the camera is looked up again only when the cached reference tests
// empty.
engine::Transform* AudioManager::Listener() {
  if (!_Listener) {
    if (engine::Camera* camera = engine::Camera::main()) _Listener = &camera->transform();
  }
  return _Listener.Get();
}

// Reuses an audio source already on the object, with its own loop setting; only one created here
// is set to loop. No component is added while the object is being destroyed, so callers must
// handle null.
engine::AudioSource* AudioManager::bgmSource() {
  if (!_bgmSource && !IsDestroying()) {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
      source = gameObject().AddComponent<engine::AudioSource>();
      source->loop(true);
    }
    _bgmSource = source;
  }
  return _bgmSource.Get();
}

// ---- switches --------------------------------------------------------------------------------

void AudioManager::Volume(float value) {
  // The new value is stored before the event is raised, so a handler that reads Volume() sees it.
  // Setting the same value again raises nothing.
  const float old = _volume;
  _volume = value;
  if (old != value) OnAudioChange.Raise(value > 0);
}

void AudioManager::MusicVolume(float value) {
  const float old = _musicVolume;
  _musicVolume = value;
  if (old != value) OnMusicChange.Raise();
}

void AudioManager::IsVibrate(bool value) {
  const bool old = _isVibrate;
  _isVibrate = value;
  if (old != value) OnVibrateChange.Raise(value);
}

void AudioManager::OnAudio() {
  engine::Log::Warning("音效打开");
  Volume(1);
  engine::Settings::SetInt(AudioPlayerPrefs, 1);
}

void AudioManager::OffAudio() {
  engine::Log::Warning("音效关闭");
  Volume(0);
  engine::Settings::SetInt(AudioPlayerPrefs, 0);
}

void AudioManager::OnMusic() {
  engine::Log::Warning("音乐打开");
  // Must come before PlayBgm, which does nothing while the music value is 0.
  MusicVolume(1);
  PlayBgm(MainBGM.audio, MainBGM.Volume);
  engine::Settings::SetInt(MusicPlayerPrefs, 1);
}

void AudioManager::OffMusic() {
  engine::Log::Warning("音乐被关闭");
  MusicVolume(0);
  if (engine::AudioSource* music = bgmSource()) music->Stop();
  engine::Settings::SetInt(MusicPlayerPrefs, 0);
}

void AudioManager::OnViberate() {
  engine::Log::Warning("震动打开");
  IsVibrate(true);
  engine::Settings::SetInt(VibratePlayerPrefs, 1);
}

void AudioManager::OffViberate() {
  engine::Log::Warning("震动被关闭");
  IsVibrate(false);
  engine::Settings::SetInt(VibratePlayerPrefs, 0);
}

bool AudioManager::GetAudioSet() { return SwitchOn(AudioPlayerPrefs); }
bool AudioManager::GetMusicSet() { return SwitchOn(MusicPlayerPrefs); }
bool AudioManager::GetVibrateSet() { return SwitchOn(VibratePlayerPrefs); }

void AudioManager::ChangeAudio(bool isOn) {
  if (isOn) {
    OnAudio();
  } else {
    OffAudio();
  }
}

void AudioManager::ChangeMusic(bool isOn) {
  if (isOn) {
    OnMusic();
  } else {
    OffMusic();
  }
}

void AudioManager::ChangeViberate(bool isOn) {
  if (isOn) {
    OnViberate();
  } else {
    OffViberate();
  }
}

void AudioManager::OffAllAudio() {
  engine::Log::Info("关闭音乐、音效");
  OffAudio();
  OffMusic();
}

// Here true means mute, the opposite of ChangeAudio and ChangeMusic; ChangeAllViberate follows the
// same sense.
void AudioManager::ChangeAllAudio(bool value) {
  if (value) {
    OffAllAudio();
  } else {
    OnAudio();
    OnMusic();
  }
}

void AudioManager::ChangeAllViberate(bool value) {
  if (value) {
    OffViberate();
  } else {
    OnViberate();
  }
}

// ---- playing ---------------------------------------------------------------------------------

const AudioManager::AudioCount& AudioManager::EntryNamed(std::string_view name) const {
  // Names match exactly, including case: "Cut" gives CutClip, but "cut" falls through to
  // ButtonClip.
  if (name == "Button") return ButtonClip;
  if (name == "Cut") return CutClip;
  if (name == "UpLevel") return UpLevel;
  if (name == "Victory") return Victory;
  if (name == "Defeat") return Defeat;
  if (name == "Cooking") return Cooking;
  if (name == "CookOver") return CookOver;
  if (name == "CutOver") return CutOver;
  if (name == "ShiftEnum") return ShiftEnum;
  if (name == "AttackAudio") return AttackAudio;
  return ButtonClip;  // "Toggle" and any other name
}

void AudioManager::PlayAudio(const std::string& name) {
  // The effects value only decides whether to play; the loudness comes from the entry's own
  // Volume.
  if (Volume() == 0) return;
  PlayAudioClip(EntryNamed(name), false);
}

void AudioManager::PlayAudio(const Clip& clip) { AudioPlay::PlayClipAtGO(clip, AudioSorceGo, Listener(), Volume()); }

// The parameter hides the IsVibrate methods inside the body, so the player's switch is read
// through IsvibrateOn().
void AudioManager::PlayAudioClip(const AudioCount& entry, bool IsVibrate) {
  if (IsVibrate && IsvibrateOn()) engine::Audio::Vibrate();
  AudioPlay::PlayClipAtGO(entry.audio, AudioSorceGo, Listener(), entry.Volume);
}

void AudioManager::PlayAudioClip(const Clip& clip, bool IsVibrate) {
  if (IsVibrate && IsvibrateOn()) engine::Audio::Vibrate();
  AudioPlay::PlayClipAtGO(clip, AudioSorceGo, Listener(), Volume());
}

void AudioManager::AudioCount::play() const { AudioManager::Instance()->PlayAudio(audio); }

void AudioManager::PlayVibrate() {
  if (IsvibrateOn()) engine::Audio::Vibrate();
}

void AudioManager::PlayBgm(const Clip& clip, float volume) {
  if (MusicVolume() == 0) return;
  engine::AudioSource* music = bgmSource();
  if (music == nullptr) return;
  music->clip(clip);
  music->volume(volume);
  music->Play();
}

void AudioManager::PlayBgm(const std::string& name) {
  if (MusicVolume() != 0) engine::Log::Info("Change BGM:" + name);
}

// ---- scene fields ----------------------------------------------------------------------------

bool ReadField(const nlohmann::json& j, AudioManager::AudioCount& v, engine::FieldContext& ctx) {
  if (!j.is_object()) return false;
  // Keys may come in either order, and a missing one leaves its member as it was. An unknown key
  // fails the read, though members read before it keep their new values.
  for (const auto& [key, value] : j.items()) {
    if (key == "audio") {
      if (!engine::ReadField(value, v.audio, ctx)) return false;
    } else if (key == "Volume") {
      if (!engine::ReadField(value, v.Volume, ctx)) return false;
    } else {
      return false;
    }
  }
  return true;
}

void WriteField(nlohmann::json& j, const AudioManager::AudioCount& v, const engine::FieldContext& ctx) {
  j = nlohmann::json::object();
  engine::WriteField(j["audio"], v.audio, ctx);
  engine::WriteField(j["Volume"], v.Volume, ctx);
}

}  // namespace Marrowfield
