// Placing pooled objects under a parent, and giving them back.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/transform.h"

namespace engine {
class Prefab;
}  // namespace engine

class ShowGo {
 public:
  // An object of the template from the pool, under `Parent` with its local values kept.
  static engine::GameObject* Show(engine::Transform* Parent, const engine::Prefab& Go);
  static engine::GameObject* Show(engine::Transform* Parent, const std::string& path);
  static void Push(engine::GameObject* go);
};
