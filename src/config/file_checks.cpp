#include "config/file_checks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace filecheck {
namespace {

namespace fs = std::filesystem;

struct PackedFile {
  std::string path;    // resource path: relative, without extension ("Prefab/UI/TipPanel")
  std::string folder;  // its first folder ("Prefab"), empty at the top
  std::string extension;
};

// Every file under the resource folders, sorted; of one resource path in two folders the first
// folder's (the one the cache reads) is kept. Files inside an atlas's folder are its sprites.
std::vector<PackedFile> ListFiles() {
  std::vector<PackedFile> files;
  std::set<std::string> seen;
  for (const fs::path& root : engine::Resources::Cache().roots()) {
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) continue;
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    std::set<fs::path> atlasFolders;
    for (const fs::path& f : found)
      if (f.extension() == ".atlas") atlasFolders.insert(fs::path(f).replace_extension());
    for (const fs::path& f : found) {
      const fs::path relative = f.lexically_relative(root);
      if (std::any_of(atlasFolders.begin(), atlasFolders.end(),
                      [&](const fs::path& a) { return f.parent_path() == a; }))
        continue;
      PackedFile file;
      file.path = (relative.parent_path() / relative.stem()).generic_string();
      file.folder = relative.begin() != relative.end() && std::next(relative.begin()) != relative.end()
                        ? relative.begin()->string()
                        : std::string();
      file.extension = relative.extension().string();
      if (seen.insert(file.path + file.extension).second) files.push_back(std::move(file));
    }
  }
  return files;
}

// The files other files build in place ({"include": path}).
void CollectIncludes(const nlohmann::json& node, std::set<std::string>& into) {
  if (node.is_object()) {
    if (auto it = node.find("include"); it != node.end() && it->is_string()) into.insert(it->get<std::string>());
    for (const auto& [key, value] : node.items()) CollectIncludes(value, into);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectIncludes(value, into);
  }
}

bool IsPicture(const std::string& extension) { return extension == ".png" || extension == ".svg"; }
bool IsSound(const std::string& extension) { return extension == ".wav" || extension == ".ogg"; }

}  // namespace

std::size_t CheckPackedFiles() {
  const std::vector<PackedFile> files = ListFiles();
  std::size_t read = 0;
  // Object trees first, all of them: which are parts is known only once every file is read.
  std::set<std::string> included;
  std::vector<std::shared_ptr<const engine::Prefab>> prefabs;
  bool allRead = true;
  for (const PackedFile& f : files) {
    if (f.extension != ".json" || (f.folder != "Prefab" && f.folder != "Scenes")) continue;
    if (f.path == "Scenes/scenes") continue;  // the build list, read by scene loading
    ++read;
    auto tree = engine::Resources::Load<engine::Prefab>(f.path);
    if (!tree) {
      allRead = false;
      continue;
    }
    CollectIncludes(tree->tree, included);
    if (f.folder == "Prefab") prefabs.push_back(std::move(tree));
  }
  // With a tree unread, which prefabs are parts of it is unknown: built alone, a part's references
  // into its scene would each be one more line about a file that is not broken.
  if (allRead)
    for (const auto& prefab : prefabs)
      if (!included.contains(prefab->path())) engine::CheckPrefab(*prefab);

  for (const PackedFile& f : files) {
    if (f.extension == ".json") {
      if (f.folder == "Anim") {
        ++read;
        engine::Resources::Load<engine::AnimatorController>(f.path);
      } else if (f.folder == "Veltrik") {
        ++read;
        if (auto skeleton = engine::Resources::Load<engine::SkeletonData>(f.path))
          for (const auto& part : skeleton->parts)
            if (!part.sprite.empty()) engine::Sprite::Load(part.sprite);
      } else if (f.folder == "Material") {
        ++read;
        engine::Material::Load(f.path);
      }
    } else if (f.extension == ".atlas") {
      ++read;
      engine::SpriteAtlas::Load(f.path);
    } else if (IsPicture(f.extension)) {
      ++read;
      engine::Sprite::Load(f.path);
    } else if (IsSound(f.extension)) {
      ++read;
      engine::AudioClip::Load(f.path);
    }
  }
  return read;
}

}  // namespace filecheck
