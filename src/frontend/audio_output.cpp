/*
 * Plays the game's audio voices through SDL_mixer. Play decodes a clip on first use, keeps the
 * result in chunks_ and records the voice with its mixer channel in voices_; Stop and SetVolume
 * find it there by id. The mixer reuses channel numbers, so a voice counts as its own only while
 * its channel still plays its chunk, which Sounding checks. Without a sound device open_ stays
 * false and Play does nothing.
 */
#include "frontend/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/sdl_life.h"
#include "platform/screen.h"

namespace frontend {

MixerAudioOutput::MixerAudioOutput(std::function<void()> onVibrate) : onVibrate_(std::move(onVibrate)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem_ = SDL_GetError();
  } else {
    audioSubsystem_ = true;
    Mix_Init(MIX_INIT_OGG);  // without the Ogg decoder only WAV clips sound
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      problem_ = Mix_GetError();
    } else {
      open_ = true;
      Uint16 format = AUDIO_S16SYS;
      int channels = 2;
      // The device may differ from what was asked for, so the real rate and format are read back.
      // Play needs them to turn seconds into bytes: 16-bit stereo gives 2 * 2 = 4 bytes per frame.
      Mix_QuerySpec(&frequency_, &format, &channels);
      bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
      channels_ = Mix_AllocateChannels(32);
    }
  }
  if (!open_) std::fprintf(stderr, "jiachu: no sound device (%s); playing without sound\n", problem_.c_str());
}

MixerAudioOutput::~MixerAudioOutput() {
  if (open_) {
    // Playback stops before any chunk is freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
      if (v.partial != nullptr) Mix_FreeChunk(v.partial);
    voices_.clear();
    for (auto& [clip, decoded] : chunks_)
      if (decoded.chunk != nullptr) Mix_FreeChunk(decoded.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioSubsystem_) QuitSdl(SDL_INIT_AUDIO);
}

std::pair<int, int> MixerAudioOutput::Pan(float x, float spatialBlend, float designWidth) {
  const float width = designWidth > 0 ? designWidth : 1;
  const float p = std::clamp(x / width * 2 - 1, -1.0f, 1.0f) * std::clamp(spatialBlend, 0.0f, 1.0f);
  // Equal power: the centre keeps both sides at full, the edges fade the far side out.
  const float angle = (p + 1) * 0.78539816f;
  auto gain = [](float g) { return std::clamp(static_cast<int>(std::lround(g * 1.41421356f * 255)), 0, 255); };
  return {gain(std::cos(angle)), gain(std::sin(angle))};
}

Mix_Chunk* MixerAudioOutput::Decoded(const std::shared_ptr<const engine::AudioClip>& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) {
    // The cache is keyed by the clip's address, which a new clip can receive once the old one is
    // gone. The expired weak pointer tells the two apart.
    if (!it->second.clip.expired()) return it->second.chunk;
    // Another clip at the address of one that went: nothing may still play the old sound.
    for (auto v = voices_.begin(); v != voices_.end();) {
      // The iterator moves on first because Forget erases the entry. A partial chunk does not say
      // which decoded buffer it points into, so voices with one are all ended.
      auto here = v++;
      if (here->second.chunk == it->second.chunk || here->second.partial != nullptr) Forget(here);
    }
    if (it->second.chunk != nullptr) {
      for (int ch = 0; ch < channels_; ++ch)
        if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
      Mix_FreeChunk(it->second.chunk);
    }
    chunks_.erase(it);
  }
  Mix_Chunk* chunk = nullptr;
  if (!clip->bytes().empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes().data(), static_cast<int>(clip->bytes().size()));
    chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr)
      std::fprintf(stderr, "jiachu: cannot decode the sound %s: %s\n", clip->resourcePath().c_str(), Mix_GetError());
  }
  // A failed decode is stored too, as null, so a bad clip is reported once and not at each play.
  chunks_[clip.get()] = Decoding{clip, chunk};
  return chunk;
}

bool MixerAudioOutput::Sounding(const Voice& v) const {
  return v.channel >= 0 && Mix_Playing(v.channel) != 0 && Mix_GetChunk(v.channel) == v.chunk;
}

// Erases the entry and frees its partial chunk, which belongs to the voice alone. A voice on a
// shared decoded chunk is not halted here; the caller has to do that.
void MixerAudioOutput::Forget(std::map<uint64_t, Voice>::iterator it) {
  if (it->second.partial != nullptr) {
    if (Sounding(it->second)) Mix_HaltChannel(it->second.channel);
    Mix_FreeChunk(it->second.partial);
  }
  voices_.erase(it);
}

void MixerAudioOutput::ReapFinished() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    auto here = it++;
    if (!Sounding(here->second)) Forget(here);
  }
}

void MixerAudioOutput::Play(const engine::AudioVoice& voice) {
  if (!open_ || !voice.clip || voice.clip->silent()) return;
  // Done before a channel is taken: if a finished voice's channel were reused for the same clip,
  // the old entry would seem to be sounding still.
  ReapFinished();
  // An id names one voice at a time, so the earlier sound under it ends even if the new clip turns
  // out not to decode.
  if (auto old = voices_.find(voice.id); old != voices_.end()) {
    if (Sounding(old->second)) Mix_HaltChannel(old->second.channel);
    Forget(old);
  }
  Mix_Chunk* chunk = Decoded(voice.clip);
  if (chunk == nullptr) return;
  Voice v;
  v.chunk = chunk;
  // A voice taken over part-way through goes on from there (a looping one starts over).
  if (voice.startTime > 0 && !voice.loop && frequency_ > 0) {
    // Rounded down to whole frames before the multiplication, so playback never starts in the
    // middle of a sample: 0.5 seconds at 44100 Hz and 4 bytes per frame gives 22050 * 4 = 88200.
    const auto offset = static_cast<Uint32>(std::floor(voice.startTime * static_cast<float>(frequency_))) *
                        static_cast<Uint32>(bytesPerFrame_);
    if (offset >= chunk->alen) return;  // already over
    // The partial chunk points into the decoded buffer without copying it, so that buffer has to
    // outlive it.
    v.partial = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    if (v.partial != nullptr) v.chunk = v.partial;
  }
  int channel = Mix_PlayChannel(-1, v.chunk, voice.loop ? -1 : 0);
  // With no channel free the pool doubles, from 32 up to 256, and the play is tried once more.
  // After that the sound is dropped and its partial chunk freed.
  if (channel < 0 && channels_ < 256) {
    channels_ = Mix_AllocateChannels(std::min(256, channels_ * 2));
    channel = Mix_PlayChannel(-1, v.chunk, voice.loop ? -1 : 0);
  }
  if (channel < 0) {
    if (v.partial != nullptr) Mix_FreeChunk(v.partial);
    return;
  }
  v.channel = channel;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(voice.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (voice.spatialBlend > 0) {
    const auto [left, right] = Pan(voice.position.x, voice.spatialBlend, engine::ScreenMetrics::kDesignResolution.x);
    Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
  } else {
    // Full level on both sides turns panning off for this channel.
    Mix_SetPanning(channel, 255, 255);
  }
  voices_[voice.id] = v;
}

void MixerAudioOutput::Stop(uint64_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (Sounding(it->second)) Mix_HaltChannel(it->second.channel);
  Forget(it);
}

void MixerAudioOutput::SetVolume(uint64_t voice, float volume) {
  auto it = voices_.find(voice);
  // A voice that has ended is left alone, since its channel may already carry another sound.
  if (it == voices_.end() || !Sounding(it->second)) return;
  Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioOutput::Vibrate() {
  if (onVibrate_) onVibrate_();
}

int MixerAudioOutput::playingCount() const {
  int n = 0;
  // Finished voices may still be listed until the next Play, so each entry is checked rather than
  // taking the map's size.
  for (const auto& [id, v] : voices_)
    if (Sounding(v)) ++n;
  return n;
}

}  // namespace frontend
