// Plays one clip on a sound object taken from the object pool, and gives the object back once the
// clip is over.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace Marrowfield {

class AudioPlay {
 public:
  // Takes an object made from `Go` from the pool, places it at `parent` (the top level when
  // absent), plays `clip` on its sound source fully positional at `volume`, and returns it to the
  // pool after clip length x max(time scale, 0.01) seconds of game time, which is the clip's
  // length in real time. Returns that delay; 0 when there is no clip or template to play.
  static float PlayClipAtGO(const std::shared_ptr<const engine::AudioClip>& clip,
                            const std::shared_ptr<const engine::Prefab>& Go, engine::Transform* parent, float volume);
};

}  // namespace Marrowfield
