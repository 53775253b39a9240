// Sound: clips as resources, sound sources on scene objects, and one audio output per engine that
// the sources report to. The engine itself makes no sound: headless runs and tests use the silent
// output, which records what was played; the desktop front-end installs an output that mixes the
// clips for real. Device vibration goes through the output as well.
//
// Clips live under assets/Audio/ as .wav or .ogg. A clip whose sound file is not there yet is still
// a clip: silent, of length 0, announced once by an info line.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace engine {

struct AudioService;

class AudioClip final : public Resource {
 public:
  enum class Format { Silent = 0, Wav = 1, Ogg = 2 };

  static constexpr std::string_view kKind = "audio";
  static const std::vector<std::string_view>& Extensions();
  // Reads the header of a WAV or Ogg (Vorbis or Opus) file for the clip's length.
  static std::shared_ptr<AudioClip> Parse(const std::string& path, std::string bytes, std::string& error);
  // The clip at a resource path ("Audio/Cut"), cached. Without a sound file: a silent clip.
  // A file that is there but unreadable is an error line and an absent result.
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
  // A silent clip of length 0 under that path, outside any cache.
  static std::shared_ptr<AudioClip> Silent(std::string_view path);

  // The resource path, also for silent clips (which never pass through the resource cache).
  const std::string& resourcePath() const { return path().empty() ? silentPath_ : path(); }
  // The file name without folder and extension ("Cut"), as log lines name a clip.
  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t samples() const { return samples_; }  // per channel
  Format format() const { return format_; }
  bool silent() const { return format_ == Format::Silent; }
  // The encoded file as read, for an output that decodes it.
  const std::string& bytes() const { return bytes_; }

 private:
  std::string silentPath_;
  std::string name_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  int64_t samples_ = 0;
  Format format_ = Format::Silent;
  std::string bytes_;
};

// What a source tells the output when it starts.
struct AudioVoice {
  uint64_t id = 0;  // names the voice in later calls
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float spatialBlend = 0;  // 0 plain, 1 fully positional
  bool loop = false;
  glm::vec3 position{0.0f};  // the source's world position when it started
  float startTime = 0;       // seconds into the clip (non-zero when a new output takes over)
};

// The backend the sources report to. Calls come from the frame loop on the main thread.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const AudioVoice& voice) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  // One short buzz of the device.
  virtual void Vibrate() = 0;
};

// For headless runs and tests: plays nothing and keeps account of what it was asked to play.
class SilentAudioOutput final : public AudioOutput {
 public:
  struct Played {
    uint64_t voice = 0;
    std::string clip;  // the clip's resource path
    float volume = 1;
    float spatialBlend = 0;
    bool loop = false;
    glm::vec3 position{0.0f};
  };
  // The most recent plays are kept; older ones only count.
  static constexpr std::size_t kHistory = 256;

  void Play(const AudioVoice& voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void Vibrate() override { ++vibrations_; }

  const std::deque<Played>& history() const { return history_; }
  // Plays of a clip (by resource path) since the output was made.
  int64_t PlayCount(std::string_view clip) const;
  int64_t totalPlays() const { return totalPlays_; }
  int64_t stops() const { return stops_; }
  int64_t vibrations() const { return vibrations_; }
  // The voices started and not yet stopped, by id.
  const std::map<uint64_t, Played>& playing() const { return playing_; }
  // The playing voices of one clip.
  int PlayingCount(std::string_view clip) const;
  void Clear();

 private:
  std::deque<Played> history_;
  std::map<std::string, int64_t, std::less<>> counts_;
  std::map<uint64_t, Played> playing_;
  int64_t totalPlays_ = 0;
  int64_t stops_ = 0;
  int64_t vibrations_ = 0;
};

// Plays a clip on its object. Playback time runs in real time (whatever the game's time scale);
// a source that is not looping stops at the end of its clip. Switching its object inactive, or
// disabling or destroying the source, stops it.
class AudioSource final : public Component {
 public:
  static void Describe(FieldList<AudioSource>& f);
  std::string_view TypeName() const override { return "AudioSource"; }
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops the one playing.
  void clip(std::shared_ptr<const AudioClip> value);
  float volume() const { return volume_; }
  void volume(float value);  // kept within 0 ... 1
  float spatialBlend() const { return spatialBlend_; }
  void spatialBlend(float value);  // kept within 0 ... 1
  bool loop() const { return loop_; }
  void loop(bool value) { loop_ = value; }
  // Starts the clip when the source becomes active and enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void playOnAwake(bool value) { playOnAwake_ = value; }

  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const { return time_; }

  // Starts the clip from its beginning (again, if it was playing). Without a clip nothing plays;
  // an inactive or disabled source writes a warning and stays silent.
  void Play();
  void Stop();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class Audio;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float spatialBlend_ = 0;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
  float time_ = 0;
  uint64_t voice_ = 0;
  std::weak_ptr<AudioService> service_;  // where the playing voice was announced

  AudioVoice Voice() const;
};

// The engine's audio, as game code reaches it.
class Audio {
 public:
  // The current engine's output: the silent one until another is installed.
  static AudioOutput& Output();
  // Installs an output (the front-end's); voices playing now move over to it.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
  // The current output when it is the silent one, else absent (what tests inspect).
  static SilentAudioOutput* Silent();
  // Vibrates the device once.
  static void Vibrate();
};

}  // namespace engine
