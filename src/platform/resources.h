// Packed resources, addressed by path without extension ("Prefab/UI/TipPanel"), loaded once and
// cached per path and kind. A missing or unreadable resource is an absent result plus an error
// line, never a crash.
//
// Each kind of resource is a class deriving from Resource with two static members:
//   static constexpr std::string_view kKind = "...";                 // for log lines
//   static const std::vector<std::string_view>& Extensions();         // tried in order
//   static std::shared_ptr<T> Parse(const std::string& path, std::string bytes, std::string& error);
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Resource {
 public:
  virtual ~Resource() = default;
  const std::string& path() const { return path_; }

 private:
  friend class ResourceCache;
  std::string path_;
};

// Any text file (.json, .txt).
class TextAsset final : public Resource {
 public:
  static constexpr std::string_view kKind = "text";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<TextAsset> Parse(const std::string& path, std::string bytes, std::string& error);

  std::string text;
};

class ResourceCache {
 public:
  explicit ResourceCache(std::filesystem::path root) { roots_.push_back(std::move(root)); }

  // The folder of packed resources; further folders (resources made by the build) are searched after it.
  const std::filesystem::path& root() const { return roots_.front(); }
  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  template <typename T>
  std::shared_ptr<const T> Load(std::string_view path) {
    const std::string key = std::string(T::kKind) + ':' + std::string(path);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const T>(it->second);
    if (std::shared_ptr<Resource> back = TakeBack(key)) {
      cache_.emplace(key, back);
      return std::static_pointer_cast<const T>(back);
    }
    std::string bytes;
    std::string file;
    if (!ReadFile(path, T::Extensions(), bytes, file)) {
      ReportMissing(T::kKind, path);
      return nullptr;
    }
    std::string error;
    std::shared_ptr<T> loaded = T::Parse(file, std::move(bytes), error);
    if (!loaded) {
      ReportBroken(file, error);
      return nullptr;
    }
    loaded->path_ = std::string(path);
    cache_.emplace(key, loaded);
    return loaded;
  }

  // The file a path resolves to with one of the extensions, if any.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               const std::vector<std::string_view>& extensions) const;
  // Drops cached resources that nobody else holds.
  void UnloadUnused();
  std::size_t CachedCount() const { return cache_.size(); }

  // Everything wrong that the readers met in packed files, in the order met, each line once: a
  // resource missing or unreadable, a broken file, a part of a file left out, an object built
  // without what its scene or prefab file asked for. The game does not start while there is one;
  // `jiachu validate` lists them.
  const std::vector<std::string>& problems() const { return problems_; }
  // Writes the line as an error and keeps it among the problems.
  void ReportProblem(std::string line);

 private:
  std::vector<std::filesystem::path> roots_;
  std::unordered_map<std::string, std::shared_ptr<Resource>> cache_;
  // Skeletons that UnloadUnused let go, the newest last: a fight makes its fighters again just
  // after the last fight's were let go, and a skeleton's file is the dearest to read and parse.
  // They are small (no pixels), and only a few are kept.
  std::vector<std::pair<std::string, std::shared_ptr<Resource>>> setAside_;
  static constexpr std::size_t kSetAsideMost = 16;
  std::vector<std::string> problems_;
  std::unordered_set<std::string> problemLines_;

  bool ReadFile(std::string_view path, const std::vector<std::string_view>& extensions, std::string& bytes,
                std::string& file) const;
  // The set-aside resource under `key`, taken out of the set-aside ones; null when there is none.
  std::shared_ptr<Resource> TakeBack(const std::string& key);
  void ReportMissing(std::string_view kind, std::string_view path);
  void ReportBroken(const std::string& file, const std::string& error);
};

// A problem of a packed file met by a reader: kept by the current engine's cache (and written as
// an error line); without an engine only written.
void ReportFileProblem(std::string line);

// The engine's cache, as game code reaches it.
class Resources {
 public:
  template <typename T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    return Cache().Load<T>(path);
  }
  static void UnloadUnusedAssets() { Cache().UnloadUnused(); }
  static ResourceCache& Cache();
};

}  // namespace engine
