// Scene and prefab files: the reader and the builder of the object tree, with the game's
// component types registered, as a scene load or a pool takes them. The tree is built inactive,
// so the components are read but none of them starts to play; then it is written back as a prefab.
#include <nlohmann/json.hpp>

#include "fuzz_engine.h"
#include "platform/object.h"
#include "platform/prefab.h"

namespace {

void BuildInactive(nlohmann::json tree, const std::string& file) {
  if (!tree.is_object()) return;
  tree["active"] = false;
  engine::Prefab prefab;
  prefab.file = file;
  prefab.tree = std::move(tree);
  if (engine::GameObject* root = engine::Instantiate(prefab)) {
    (void)engine::SerializeTree(*root);
    engine::DestroyImmediate(root);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietEngine(true);
  std::string error;
  auto prefab = engine::Prefab::Parse("fuzz/tree.json", fuzzing::Text(data, size), error);
  if (!prefab) return 0;
  // A scene is { "objects": [...] }: each top-level object is built like a prefab.
  if (auto objects = prefab->tree.find("objects"); objects != prefab->tree.end() && objects->is_array()) {
    for (const nlohmann::json& node : *objects) BuildInactive(node, prefab->file);
  } else {
    BuildInactive(std::move(prefab->tree), prefab->file);
  }
  return 0;
}
