/*
 * Places a pooled sound object at the listener, plays one clip on it, and books its return to the
 * pool before the call ends, so the caller has nothing to clean up.
 */
#include "audio/audio_play.h"

#include <algorithm>

#include "platform/time.h"
#include "util/object_pool.h"

namespace Marrowfield {

float AudioPlay::PlayClipAtGO(const std::shared_ptr<const engine::AudioClip>& clip,
                              const std::shared_ptr<const engine::Prefab>& Go, engine::Transform* parent,
                              float volume) {
  if (!clip || !Go) return 0;
  ObjPool::ObjectPool& pool = ObjPool::ObjectPool::Instance();
  engine::GameObject* go = pool.GetObject(*Go);
  if (go == nullptr) return 0;
  // The sound is heard where the listener is.
  go->SetParent(parent != nullptr ? &parent->gameObject() : nullptr, false);
  go->transform().localPosition(glm::vec3(0.0f));
  engine::AudioSource* source = go->GetComponent<engine::AudioSource>();
  if (source == nullptr) source = go->AddComponent<engine::AudioSource>();
  // A pooled object may still carry the clip and volume of its last use, so they are set again
  // before Play.
  source->clip(clip);
  source->spatialBlend(1);
  source->volume(volume);
  source->Play();
  // A 2-second clip at time scale 0.5 gives a delay of 1; at time scale 0 the floor makes it 0.02,
  // not 0.
  const float delay = clip->length() * std::max(engine::Time::timeScale(), 0.01f);
  pool.PushObject(go, delay);
  return delay;
}

}  // namespace Marrowfield
