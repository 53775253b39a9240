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
// name with a factory and its serialisable fields, listed once in a static `Describe` function
// (fields.h):
//
//   static void Describe(FieldList<HealthRecover>& f) { f.Field("MaxHealth", &HealthRecover::MaxHealth); }
//
// A field that refers to another object (Ref<T>, or a list of them) is written as a path of names:
// in a prefab from the prefab's root ("" is the root itself, "Top/Button" a descendant), in a scene
// from a top-level object ("Canvas/Top/Button"); a leading "/" makes a path scene-wide in both.
// References are resolved after the whole tree is built, before any Awake.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace engine {

struct Scene;

// ---- prefab resources and instantiation ------------------------------------------------------

class Prefab final : public Resource {
 public:
  static constexpr std::string_view kKind = "prefab";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<Prefab> Parse(const std::string& path, std::string bytes, std::string& error);

  nlohmann::json tree;  // one object tree, or { "objects": [...] } for a scene
  std::string file;     // where it was read from, for error lines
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

// What `Instantiate(prefab)` would report, found by building a copy that never wakes (no hook
// runs) and is destroyed at once. The lines are the file's problems (resources.h) too.
std::vector<std::string> CheckPrefab(const Prefab& prefab);

// Used by scene loading: builds the scene's top-level objects with hooks held back.
std::vector<GameObject*> BuildScene(const Prefab& scene, Scene& into);

}  // namespace engine
