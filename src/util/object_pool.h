// One pool of reusable scene objects: per object name, a first-in-first-out queue of idle
// (inactive) objects filed under the holder "ObjectPool", and each resource loaded once.
// Objects come back active from GetObject and go back with PushObject; the pool never destroys
// them. The holder lives in the current scene: after a scene load the next request starts afresh.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/object.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace ObjPool {

class ObjectPool {
 public:
  std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> objectPool;
  engine::Ref<engine::GameObject> pool;
  std::unordered_map<std::string, std::shared_ptr<const engine::Prefab>> objects;

  // The pool of the running engine, made on first use.
  static ObjectPool& Instance();

  // An object made from the resource at `path` (loaded once); absent with an error line when the
  // resource does not exist.
  engine::GameObject* GetObject(const std::string& path);
  // An object made from a template: an idle one if there is one, else a new copy.
  engine::GameObject* GetObject(const engine::Prefab& prefab);

  // Files the object as idle: queued under its name (without "(Clone)"), switched inactive and
  // put under its holder.
  void PushObject(engine::GameObject* go);
  // As PushObject, but the object stays active.
  void FirstPushObject(engine::GameObject* go);
  // Returns the object after `delay` seconds of game time, if it still exists then.
  void PushObject(engine::GameObject* go, float delay);

  // The queue key of an object name.
  static std::string KeyOf(const std::string& name);

 private:
  engine::GameObject* Holder();
  void File(engine::GameObject* go, bool deactivate);
  engine::GameObject* TakeIdle(const std::string& key);
};

struct ExtensionObjectPool {
  static void PushObject(ObjectPool& pool, engine::GameObject* go, float delay) { pool.PushObject(go, delay); }
};

}  // namespace ObjPool
