#include "util/object_pool.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/transform.h"
#include "util/delay_action.h"

namespace ObjPool {

// One pool per engine: a new engine (a new game run, or a test) starts with an empty one.
ObjectPool& ObjectPool::Instance() { return engine::Engine::Current().Service<ObjectPool>(); }

std::string ObjectPool::KeyOf(const std::string& name) {
  static const std::string clone = "(Clone)";
  std::string key = name;
  for (std::size_t at = key.find(clone); at != std::string::npos; at = key.find(clone)) key.erase(at, clone.size());
  return key;
}

engine::GameObject* ObjectPool::Holder() {
  if (!pool) {
    // First use, or the holder went with its scene: the queues from before are gone too.
    pool = engine::GameObject::Create("ObjectPool");
    objectPool.clear();
  }
  return pool.Get();
}

engine::GameObject* ObjectPool::GetObject(const std::string& path) {
  if (auto it = objects.find(path); it != objects.end()) {
    engine::GameObject* go = GetObject(*it->second);
    if (go == nullptr) engine::Log::Error("******************");
    return go;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(path);
  if (!prefab) {
    engine::Log::Error("没有找到资源：" + path);
    return nullptr;
  }
  objects.emplace(path, prefab);
  engine::GameObject* go = GetObject(*prefab);
  engine::Resources::UnloadUnusedAssets();
  return go;
}

engine::GameObject* ObjectPool::TakeIdle(const std::string& key) {
  auto it = objectPool.find(key);
  if (it == objectPool.end()) return nullptr;
  auto& queue = it->second;
  while (!queue.empty()) {
    engine::GameObject* go = queue.front().Get();
    queue.pop_front();
    if (go != nullptr && !go->IsDestroying()) {
      go->SetActive(true);
      return go;
    }
  }
  return nullptr;
}

engine::GameObject* ObjectPool::GetObject(const engine::Prefab& prefab) {
  engine::GameObject* holder = Holder();
  const std::string& name = prefab.name();
  if (engine::GameObject* idle = TakeIdle(KeyOf(name))) return idle;

  engine::GameObject* copy = engine::Instantiate(prefab);
  if (copy == nullptr) return nullptr;
  copy->transform().position({1.0f, 1.0f, 1.0f});
  copy->transform().rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy->name(name);
  FirstPushObject(copy);
  const std::string holderName = name + "Pool";
  engine::GameObject* nameHolder = engine::GameObject::Find(holderName);
  if (nameHolder == nullptr) nameHolder = engine::GameObject::Create(holderName, holder);
  copy->SetParent(nameHolder);
  return TakeIdle(KeyOf(name));
}

void ObjectPool::File(engine::GameObject* go, bool deactivate) {
  if (go == nullptr) return;
  // The holder first: making it afresh forgets the old queues, and must not forget this object.
  engine::GameObject* holder = Holder();
  const std::string key = KeyOf(go->name());
  objectPool[key].emplace_back(go);
  if (deactivate) go->SetActive(false);
  engine::GameObject* nameHolder = holder->FindChild(key + "Pool");
  // Without its holder (never made yet) an idle object waits at the top level of the scene.
  if (nameHolder != nullptr && nameHolder->parent() == holder) {
    go->SetParent(nameHolder);
  } else {
    go->SetParent(nullptr);
  }
}

void ObjectPool::PushObject(engine::GameObject* go) { File(go, true); }

void ObjectPool::FirstPushObject(engine::GameObject* go) { File(go, false); }

void ObjectPool::PushObject(engine::GameObject* go, float delay) {
  engine::Ref<engine::GameObject> target(go);
  Marrowfield::DelayAction::Instance()->StartDelayFunc(delay, [target] {
    if (engine::GameObject* alive = target.Get()) ObjectPool::Instance().PushObject(alive);
  });
}

}  // namespace ObjPool
