// The object model: scene objects in a tree, components on them, weak handles to both.
//
// Lifecycle of a component, in the order the game relies on:
//   Awake      once, when the component exists on an active object (or its object first becomes
//              active). All objects of a freshly loaded scene or prefab are built before any of
//              their Awake runs.
//   OnEnable   each time it becomes active and enabled.
//   Start      once, at the start of the next frame, before its first Update.
//   Update, LateUpdate   every frame while active and enabled.
//   OnDisable  each time it stops being active and enabled.
//   OnDestroy  once, when its destruction takes effect (at the end of the frame), if it was awoken.
//
// Never keep a raw pointer to a scene object across frames; keep a Ref, which reads empty once the
// object is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/sequence.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class World;
struct Scene;

// Shared by an object and every handle to it; cleared when the object is deleted.
struct Lifeline {
  class Object* object;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

 protected:
  Object();

 private:
  uint64_t id_;
  std::shared_ptr<Lifeline> life_;
};

// A weak handle to a GameObject or a component. Empty when never set, or once its target is deleted.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) {        // NOLINT(google-explicit-constructor)
    if (target != nullptr) {
      life_ = static_cast<const Object*>(target)->lifeline();
      ptr_ = target;
    }
  }
  template <typename U>
  // NOLINTNEXTLINE(google-explicit-constructor)
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return life_ != nullptr && life_->object != nullptr ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True once a target was set, even if it has since been destroyed.
  bool Bound() const { return life_ != nullptr; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<Lifeline> life_;
  T* ptr_ = nullptr;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;

  // The behaviour switch: a disabled component gets no Update and no OnEnable, but keeps its sequences.
  bool enabled() const { return enabled_; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;
  // True from the call of Destroy on it or its object until it is deleted.
  bool IsDestroying() const { return destroying_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // The registered type name, for prefabs and log lines ("" for unregistered types).
  virtual std::string_view TypeName() const { return {}; }

  // Timed sequences run by this component (see sequence.h). Starting one on an inactive object
  // logs a warning and returns an invalid handle.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Left alone, the hook marks its component so that the frame's lists drop it after one call:
  // they then hold only the components that do something every frame.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  friend class SequenceScheduler;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // between OnEnable and OnDisable
  bool startQueued_ = false;
  bool destroying_ = false;
  bool noUpdate_ = false;            // Update is the empty one
  bool noLateUpdate_ = false;        // LateUpdate is the empty one
  int32_t updateSlot_ = -1;          // index in the world's update list
  int32_t lateSlot_ = -1;            // index in the world's late-update list
  uint32_t typeNumber_ = 0;          // detail::ComponentTypeNumber of its type, 0 before it is added
  std::vector<uint32_t> sequences_;  // scheduler slots of the sequences this component runs

 public:
  bool IsTransform() const;
};

class GameObject final : public Object {
 public:
  // Creates an object at the top level of the active scene, or under `parent`.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void name(std::string value) {
    name_ = std::move(value);
    ++treeVersion_;
    ++namesVersion_;
  }
  const std::string& tag() const { return tag_; }
  void tag(std::string value);
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool IsDestroying() const { return destroying_; }

  Transform& transform() const { return *transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Moves the object under `newParent` (nullptr: the top level of its scene) as the last child.
  // With `worldPositionStays` its world placement is kept.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Scene* scene() const;

  // A descendant by path of names ("Mid/Right/OffLineGold_Button"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  // A direct or deeper descendant by name, depth first, inactive ones included.
  GameObject* FindDescendant(std::string_view name) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene-wide lookups over the loaded scenes (the active one and the survivors of loads).
  // By path of names from a top-level object ("MainUI/Mid/Right"), or by name alone; active only.
  static GameObject* Find(std::string_view pathOrName);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Any object by name, inactive ones included.
  static GameObject* FindIncludingInactive(std::string_view name);
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Walks the object and its descendants depth first; stops early when `visit` returns false.
  template <typename F>
  bool Walk(F&& visit, bool includeInactive = true);

  // Changes with every change to which objects there are, where they sit and what they are called
  // (created, deleted, moved to another parent or sibling place or scene, renamed, a scene
  // switched); not with shown or hidden. A search remembered with it holds while it reads the same.
  static uint64_t TreeVersion() { return treeVersion_; }
  // Changes with every change of the tree that can bring an object into the loaded scenes or
  // rename one (created, renamed, moved to the top level or into another scene, a scene switched),
  // not with a move within a scene or a deletion. While it reads the same, the objects of a name
  // are the same ones, perhaps in another order (SortInWalkOrder) or deleted.
  static uint64_t NamesVersion() { return namesVersion_; }
  // Changes with every component added to or removed from a live object (an object's own go with
  // it, and TreeVersion says so). While both read the same, every object has the same components.
  static uint64_t ComponentsVersion() { return componentsVersion_; }
  // Puts objects of the loaded scenes in the order a walk meets them and drops the deleted ones;
  // false when one is no longer in a loaded scene.
  static bool SortInWalkOrder(std::vector<Ref<GameObject>>& objects);

 private:
  friend class World;
  friend class Component;
  explicit GameObject(std::string name);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  void RefreshActiveInHierarchy();

  static inline uint64_t treeVersion_ = 0;
  static inline uint64_t namesVersion_ = 0;
  static inline uint64_t componentsVersion_ = 0;
};

// Destroys an object (with its children and components) or a single component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once; for tear-down code that cannot wait for the end of the frame.
void DestroyImmediate(GameObject* object);
// Keeps a top-level object (or the top-level object above it) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- templates -----------------------------------------------------------------------------

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

namespace detail {

// A small number for each type of component made so far, from 1, so that casts can be looked up.
uint32_t ComponentTypeNumber(const std::type_info& type);

// dynamic_cast<T*> remembered per type of component. The lookups ask the same few questions
// frame after frame, and a failed dynamic_cast climbs the type's bases comparing their names. The
// answer is kept as the distance from the component to its T part (or "not a T"), which is the
// same for every object of one type. The game's objects live on the main thread only.
template <typename T>
T* CastComponent(Component* c, uint32_t typeNumber) {
  constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;
  constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
  if (typeNumber == 0) return dynamic_cast<T*>(c);
  static std::vector<std::ptrdiff_t> known;
  if (typeNumber >= known.size()) known.resize(typeNumber + 1, kUnknown);
  std::ptrdiff_t& k = known[typeNumber];
  if (k == kUnknown) {
    T* t = dynamic_cast<T*>(c);
    k = t != nullptr ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotAT;
    return t;
  }
  return k == kNotAT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k);
}

}  // namespace detail

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = detail::CastComponent<T>(c.get(), c->typeNumber_); t != nullptr && !c->destroying_) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = detail::CastComponent<T>(c.get(), c->typeNumber_); t != nullptr && !c->destroying_) out.push_back(t);
  return out;
}

template <typename F>
bool GameObject::Walk(F&& visit, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (!children_[i]->Walk(visit, includeInactive)) return false;
  return true;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  const_cast<GameObject*>(this)->Walk(
      [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
      },
      includeInactive);
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<GameObject*>(this)->Walk(
      [&](GameObject& go) {
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go != nullptr; go = go->parent_)
    if (T* t = go->GetComponent<T>()) return t;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

// Implemented by the world: the top-level objects of every loaded scene, active scene first.
std::vector<GameObject*> LoadedRootObjects();

// The objects of the loaded scenes that `fits` picks, hidden ones included, in the order a walk
// meets them, for a question asked frame after frame: walked again only when the tree's names (or
// the world) changed, put in order again when only places did.
class RememberedWalk {
 public:
  template <typename Fits>
  const std::vector<Ref<GameObject>>& Objects(Fits&& fits) {
    if (StillHolds()) return objects_;
    objects_.clear();
    for (GameObject* root : LoadedRootObjects())
      root->Walk([&](GameObject& go) {
        if (fits(go)) objects_.emplace_back(&go);
        return true;
      });
    return objects_;
  }

 private:
  const World* world_ = nullptr;
  uint64_t names_ = 0;
  uint64_t version_ = 0;
  std::vector<Ref<GameObject>> objects_;

  // True when the remembered objects still answer (put in order again if need be); else dated now
  // for the walk that follows.
  bool StillHolds();
};

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (GameObject* root : LoadedRootObjects())
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : LoadedRootObjects())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
