// Prefabs and scenes as JSON object trees.
//
//   { "name": "GameManager", "tag": "Untagged", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],          (all optional)
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [0, 0] },               (interface objects)
//     "components": [ { "type": "HealthRecover", "enabled": true, "MaxHealth": 10 } ],
//     "children": [ ... ] }
//
// A scene resource is { "objects": [ <tree>, ... ] }. Each component type is registered under its
// name with a factory and its serialisable fields, listed once in a static `Describe` function:
//
//   static void Describe(FieldList<HealthRecover>& f) { f.Field("MaxHealth", &HealthRecover::MaxHealth); }
//
// A field that refers to another object (Ref<T>, or a list of them) is written as a path of names:
// in a prefab from the prefab's root ("" is the root itself, "Top/Button" a descendant), in a scene
// from a top-level object ("Canvas/Top/Button"); a leading "/" makes a path scene-wide in both.
// References are resolved after the whole tree is built, before any Awake.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

namespace engine {

struct Scene;

// What a field codec needs while reading or writing a tree.
class FieldContext {
 public:
  // Reading: a reference to resolve once the tree exists. `assign` receives the object (or nullptr).
  void DeferReference(std::string path, std::function<void(GameObject*)> assign) {
    references_.push_back({std::move(path), std::move(assign)});
  }
  // Writing: the path under which `target` is written.
  std::string PathOf(const GameObject* target) const;

  GameObject* root = nullptr;        // the tree being read or written
  bool sceneRoots = false;           // paths start at a top-level object of the scene
  std::vector<std::string> errors;   // problems met while reading, for the caller to report
  // Targets outside the tree being copied, referred to as "#index".
  mutable std::vector<Ref<GameObject>> outside;

 private:
  friend class PrefabBuilder;
  struct Pending {
    std::string path;
    std::function<void(GameObject*)> assign;
  };
  std::vector<Pending> references_;
};

// ---- field codecs: one pair of overloads per field type ---------------------------------------

bool ReadField(const nlohmann::json& j, int& v, FieldContext&);
bool ReadField(const nlohmann::json& j, int64_t& v, FieldContext&);
bool ReadField(const nlohmann::json& j, float& v, FieldContext&);
bool ReadField(const nlohmann::json& j, double& v, FieldContext&);
bool ReadField(const nlohmann::json& j, bool& v, FieldContext&);
bool ReadField(const nlohmann::json& j, std::string& v, FieldContext&);
bool ReadField(const nlohmann::json& j, glm::vec2& v, FieldContext&);
bool ReadField(const nlohmann::json& j, glm::vec3& v, FieldContext&);
bool ReadField(const nlohmann::json& j, glm::vec4& v, FieldContext&);
void WriteField(nlohmann::json& j, int v, const FieldContext&);
void WriteField(nlohmann::json& j, int64_t v, const FieldContext&);
void WriteField(nlohmann::json& j, float v, const FieldContext&);
void WriteField(nlohmann::json& j, double v, const FieldContext&);
void WriteField(nlohmann::json& j, bool v, const FieldContext&);
void WriteField(nlohmann::json& j, const std::string& v, const FieldContext&);
void WriteField(nlohmann::json& j, glm::vec2 v, const FieldContext&);
void WriteField(nlohmann::json& j, glm::vec3 v, const FieldContext&);
void WriteField(nlohmann::json& j, glm::vec4 v, const FieldContext&);

template <typename E>
  requires std::is_enum_v<E>
bool ReadField(const nlohmann::json& j, E& v, FieldContext&) {
  if (!j.is_number_integer()) return false;
  v = static_cast<E>(j.get<int>());
  return true;
}
template <typename E>
  requires std::is_enum_v<E>
void WriteField(nlohmann::json& j, E v, const FieldContext&) {
  j = static_cast<int>(v);
}

template <typename T>
bool ReadField(const nlohmann::json& j, Ref<T>& v, FieldContext& ctx) {
  if (j.is_null()) {
    v.Reset();
    return true;
  }
  if (!j.is_string()) return false;
  ctx.DeferReference(j.get<std::string>(), [&v](GameObject* go) {
    if (go == nullptr) {
      v.Reset();
    } else if constexpr (std::is_same_v<T, GameObject>) {
      v = Ref<T>(go);
    } else {
      v = Ref<T>(go->GetComponent<T>());
    }
  });
  return true;
}
template <typename T>
void WriteField(nlohmann::json& j, const Ref<T>& v, const FieldContext& ctx) {
  T* target = v.Get();
  if (target == nullptr) {
    j = nullptr;
  } else if constexpr (std::is_same_v<T, GameObject>) {
    j = ctx.PathOf(target);
  } else {
    j = ctx.PathOf(&target->gameObject());
  }
}

template <typename T>
bool ReadField(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx) {
  if (!j.is_array()) return false;
  v.clear();
  v.resize(j.size());  // sized up front: deferred references keep pointers to the elements
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!ReadField(j[i], v[i], ctx)) return false;
  return true;
}
template <typename T>
void WriteField(nlohmann::json& j, const std::vector<T>& v, const FieldContext& ctx) {
  j = nlohmann::json::array();
  for (const auto& e : v) {
    nlohmann::json item;
    WriteField(item, e, ctx);
    j.push_back(std::move(item));
  }
}

// ---- registry --------------------------------------------------------------------------------

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldContext&)> read;
  std::function<void(const Component&, nlohmann::json&, const FieldContext&)> write;
};

template <typename T>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}
  template <typename V>
  FieldList& Field(std::string name, V T::*member) {
    out_.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
          return ReadField(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c, nlohmann::json& j, const FieldContext& ctx) {
          WriteField(j, static_cast<const T&>(c).*member, ctx);
        }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

template <typename T>
concept DescribesFields = requires(FieldList<T>& f) { T::Describe(f); };

class ComponentRegistry {
 public:
  template <typename T>
  void Register(std::string name) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    if constexpr (DescribesFields<T>) {
      FieldList<T> list(type.fields);
      T::Describe(list);
    }
    byType_[typeid(T).name()] = name;
    types_[name] = std::move(type);
  }
  const ComponentType* Find(std::string_view name) const;
  // The registered type of a live component, if any.
  const ComponentType* TypeOf(const Component& c) const;
  static ComponentRegistry& Current();

 private:
  std::unordered_map<std::string, ComponentType> types_;
  std::unordered_map<std::string, std::string> byType_;  // C++ type name -> registered name
};

// ---- prefab resources and instantiation ------------------------------------------------------

class Prefab final : public Resource {
 public:
  static constexpr std::string_view kKind = "prefab";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<Prefab> Parse(const std::string& path, std::string bytes, std::string& error);

  nlohmann::json tree;    // one object tree, or { "objects": [...] } for a scene
  std::string file;       // where it was read from, for error lines
  const std::string& name() const;
};

// Builds a copy of the prefab under `parent` (or at the top level of the active scene), then
// runs its Awake and OnEnable hooks. Unknown component types and bad fields are reported as
// error lines naming the file, the object and the field; the rest of the tree is still built.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
// Copies a live object and its subtree (its registered fields only). References inside the copied
// tree point at the copies; references outside keep their targets.
GameObject* Instantiate(GameObject& original, GameObject* parent = nullptr);

// The tree of a live object, as a prefab file holds it.
nlohmann::json SerializeTree(GameObject& root);

// Used by scene loading: builds the scene's top-level objects with hooks held back.
std::vector<GameObject*> BuildScene(const Prefab& scene, Scene& into);

}  // namespace engine
