// The engine's audio output on SDL_mixer: each clip decoded once from its bytes, voices on mixer
// channels at their volumes, positional ones panned by their x across the design width, looping
// ones (the music) looping. Without a sound device it plays nothing, having said so once.
// Vibration has no device on a desktop: it is handed to the window, which shakes the view.
#pragma once

#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio.h"

namespace frontend {

class MixerAudioOutput final : public engine::AudioOutput {
 public:
  // Opens the default sound device. `onVibrate` runs for each buzz.
  explicit MixerAudioOutput(std::function<void()> onVibrate);
  ~MixerAudioOutput() override;
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

  void Play(const engine::AudioVoice& voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void Vibrate() override;

  bool deviceOpen() const { return open_; }
  // Why the device could not open (empty when it did).
  const std::string& problem() const { return problem_; }
  // Voices that are still sounding.
  int playingCount() const;
  // Clips decoded so far.
  std::size_t decodedCount() const { return chunks_.size(); }
  // Left and right gains (0..255) for a positional voice at canvas x, as it would be panned.
  static std::pair<int, int> Pan(float x, float spatialBlend, float designWidth);

 private:
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;    // what the channel plays (the clip's, or a view into it)
    Mix_Chunk* partial = nullptr;  // owned view when the voice started part-way in
  };
  std::function<void()> onVibrate_;
  bool open_ = false;
  bool audioSubsystem_ = false;
  std::string problem_;
  int frequency_ = 0;
  int bytesPerFrame_ = 4;
  int channels_ = 0;
  struct Decoding {
    std::weak_ptr<const engine::AudioClip> clip;
    Mix_Chunk* chunk = nullptr;  // null: undecodable
  };
  std::unordered_map<const engine::AudioClip*, Decoding> chunks_;
  std::map<uint64_t, Voice> voices_;

  Mix_Chunk* Decoded(const std::shared_ptr<const engine::AudioClip>& clip);
  bool Sounding(const Voice& v) const;
  void Forget(std::map<uint64_t, Voice>::iterator it);
  void ReapFinished();
};

}  // namespace frontend
