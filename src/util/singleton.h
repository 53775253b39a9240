// Scene-wide single instances.
#pragma once

#include "platform/object.h"

namespace Marrowfield {

// The base of every component of which exactly one instance is reachable through `Instance()`.
// The first instance wins; a later duplicate destroys its own object when it is created.
template <typename T>
class Singleton : public engine::Component {
 public:
  // Never absent, so callers test nothing: the registered instance, else an active one found in the
  // loaded scenes (then registered), else a new one on a new object named "Singleton". It needs a
  // current engine (as every object does); while one is being torn down it makes a new object there.
  static T* Instance() {
    if (T* registered = instance.Get()) return registered;
    if (T* found = engine::GameObject::FindObjectOfType<T>()) {
      instance = found;
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create("Singleton");
    T* created = go->AddComponent<T>();  // its Awake registers it
    instance = created;
    return created;
  }

  // True for a duplicate that is removing itself; a derived Awake stops there.
  bool IsDuplicate() const { return IsDestroying(); }

 protected:
  void Awake() override {
    if (Instance() != static_cast<T*>(this)) engine::Destroy(&gameObject());
  }

 private:
  static inline engine::Ref<T> instance;
};

// Keeps its object alive across scene loads, one instance at a time.
class DontDestroyOnLoad final : public engine::Component {
 public:
  static DontDestroyOnLoad* Instance() { return instance_.Get(); }
  static void Instance(DontDestroyOnLoad* value) { instance_ = value; }

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<DontDestroyOnLoad> instance_;
};

}  // namespace Marrowfield
