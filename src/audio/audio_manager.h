// The one place that plays sound: short effects by name, the background music, and the player's
// three switches (effects, music, vibration), kept in stored settings and shown as toggles in the
// player information panel. The clips and the sound-object template are scene content.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/action.h"
#include "platform/audio.h"
#include "platform/fields.h"
#include "platform/resource_field.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "util/singleton.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace Marrowfield {

class AudioManager : public Singleton<AudioManager> {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // One configured sound: a clip and its own volume.
  struct AudioCount {
    Clip audio;
    float Volume = 1;
    // Plays the clip through the manager at the manager's effect volume.
    void play() const;
  };

  // The stored-settings keys of the switches; each holds 1 (on) or 0 (off), a missing key is on.
  static constexpr std::string_view AudioPlayerPrefs = "AudioPlayerPrefs";
  static constexpr std::string_view MusicPlayerPrefs = "MusicPlayerPrefs";
  static constexpr std::string_view VibratePlayerPrefs = "VibratePlayerPrefs";

  static void Describe(engine::FieldList<AudioManager>& f);
  std::string_view TypeName() const override { return "AudioManager"; }

  // Template of the object that plays one effect, taken from the object pool for each.
  std::shared_ptr<const engine::Prefab> AudioSorceGo;
  AudioCount ButtonClip, CutClip, UpLevel, Victory, Defeat, Cooking, CookOver, CutOver, ShiftEnum, AttackAudio;
  AudioCount MainBGM;
  AudioCount GameBGM;  // a second music entry that nothing plays (the scene leaves it empty)

  engine::Action<bool> OnAudioChange;    // the effect switch changed; true when now on
  engine::Action<> OnMusicChange;        // the music switch changed
  engine::Action<bool> OnVibrateChange;  // the vibration switch changed; its new value

  // Where effects are played: the main camera's object, looked up on first use.
  engine::Transform* Listener();
  // The music player on the manager's own object (one is added if the object has none).
  engine::AudioSource* bgmSource();

  float Volume() const { return _volume; }
  void Volume(float value);
  float MusicVolume() const { return _musicVolume; }
  void MusicVolume(float value);
  bool IsVibrate() const { return _isVibrate; }
  void IsVibrate(bool value);
  bool IsAudioOn() const { return Volume() > 0; }
  bool IsvibrateOn() const { return IsVibrate(); }

  // Applies the stored switches: effects, then vibration, then music.
  void CheckPrefs();
  // On every change of the active scene: the main music starts, unless the music switch is off.
  void SceneChangeBGM(engine::SceneInfo previous, engine::SceneInfo next);

  void OnAudio();
  void OffAudio();
  void OnMusic();
  void OffMusic();
  void OnViberate();
  void OffViberate();
  static bool GetAudioSet();
  static bool GetMusicSet();
  static bool GetVibrateSet();
  void ChangeAudio(bool isOn);
  void ChangeMusic(bool isOn);
  void ChangeViberate(bool isOn);
  void OffAllAudio();
  // True turns effects and music off, false turns both on.
  void ChangeAllAudio(bool value);
  // True turns vibration off, false turns it on.
  void ChangeAllViberate(bool value);

  void AddMusicChange(engine::Callback<> action) { OnMusicChange.Add(std::move(action)); }
  void RemoveMusicChange(const engine::Callback<>& action) { OnMusicChange.Remove(action); }
  void AddAudioChange(engine::Callback<bool> action) { OnAudioChange.Add(std::move(action)); }
  void RemoveAudioChange(const engine::Callback<bool>& audioChange) { OnAudioChange.Remove(audioChange); }
  void AddVibrateChange(engine::Callback<bool> action) { OnVibrateChange.Add(std::move(action)); }
  void RemoveVibrateChange(const engine::Callback<bool>& viberateChange) { OnVibrateChange.Remove(viberateChange); }

  // Plays the effect of that name ("Button", "Cut", ...; an unknown name plays the button sound).
  // Nothing plays while effects are off.
  void PlayAudio(const std::string& name);
  // Plays a bare clip at the effect volume.
  void PlayAudio(const Clip& clip);
  // Plays an entry at its own volume, with one buzz first when asked and vibration is on.
  void PlayAudioClip(const AudioCount& entry, bool IsVibrate);
  // Plays a bare clip at the effect volume, with one buzz first when asked and vibration is on.
  void PlayAudioClip(const Clip& clip, bool IsVibrate);
  void PlayVibrate();
  // Starts `clip` on the music player at `volume`, unless music is off.
  void PlayBgm(const Clip& clip, float volume);
  // Music cannot be chosen by name; this only notes the request.
  void PlayBgm(const std::string& name);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Transform> _Listener;
  engine::Ref<engine::AudioSource> _bgmSource;
  float _volume = 1;
  float _musicVolume = 1;
  bool _isVibrate = true;
  bool subscribed_ = false;

  const AudioCount& EntryNamed(std::string_view name) const;
};

// An entry in a scene: { "audio": "Audio/Cut", "Volume": 0.8 }; both members may be left out.
bool ReadField(const nlohmann::json& j, AudioManager::AudioCount& v, engine::FieldContext& ctx);
void WriteField(nlohmann::json& j, const AudioManager::AudioCount& v, const engine::FieldContext& ctx);

}  // namespace Marrowfield
