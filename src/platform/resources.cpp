#include "platform/resources.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/skeleton.h"

namespace engine {

const std::vector<std::string_view>& TextAsset::Extensions() {
  static const std::vector<std::string_view> extensions{".json", ".txt"};
  return extensions;
}

std::shared_ptr<TextAsset> TextAsset::Parse(const std::string&, std::string bytes, std::string&) {
  auto asset = std::make_shared<TextAsset>();
  asset->text = std::move(bytes);
  return asset;
}

std::optional<std::filesystem::path> ResourceCache::Resolve(std::string_view path,
                                                            const std::vector<std::string_view>& extensions) const {
  // Paths are ours, never the player's, but keep them inside the asset folder all the same.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return std::nullopt;
  for (const auto& root : roots_) {
    if (root.empty()) continue;
    for (std::string_view ext : extensions) {
      std::filesystem::path candidate = root / std::filesystem::path(std::string(path) + std::string(ext));
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

bool ResourceCache::ReadFile(std::string_view path, const std::vector<std::string_view>& extensions, std::string& bytes,
                             std::string& file) const {
  const auto resolved = Resolve(path, extensions);
  if (!resolved) return false;
  // Straight into a string of the file's size: a string stream would copy it twice over as it grows
  // (a start reads every packed file, the music among them).
  std::FILE* in = std::fopen(resolved->c_str(), "rb");
  if (in == nullptr) return false;
  std::string read;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*resolved, ec);
  if (!ec) read.resize(static_cast<std::size_t>(size));
  std::size_t got = std::fread(read.data(), 1, read.size(), in);
  // A file that grew since it was measured is read to its end all the same.
  for (char chunk[4096]; std::feof(in) == 0 && std::ferror(in) == 0;) {
    const std::size_t more = std::fread(chunk, 1, sizeof chunk, in);
    if (more == 0) break;
    read.resize(got);
    read.append(chunk, more);
    got += more;
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return false;
  read.resize(got);
  bytes = std::move(read);
  file = resolved->string();
  return true;
}

void ResourceCache::ReportMissing(std::string_view kind, std::string_view path) {
  ReportProblem("resource not found: " + std::string(path) + " (" + std::string(kind) + ")");
}

void ResourceCache::ReportBroken(const std::string& file, const std::string& error) {
  ReportProblem("resource " + file + " is broken: " + error);
}

void ResourceCache::ReportProblem(std::string line) {
  Log::Error(line);
  // A resource let go and loaded again meets its problem again; it is still one problem.
  if (problemLines_.insert(line).second) problems_.push_back(std::move(line));
}

void ReportFileProblem(std::string line) {
  if (Engine* engine = Engine::TryCurrent())
    engine->resources().ReportProblem(std::move(line));
  else
    Log::Error(line);
}

void ResourceCache::UnloadUnused() {
  static const std::string skeletons = std::string(SkeletonData::kKind) + ':';
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.use_count() != 1) {
      ++it;
      continue;
    }
    if (it->first.starts_with(skeletons)) {
      if (setAside_.size() == kSetAsideMost) setAside_.erase(setAside_.begin());
      setAside_.emplace_back(it->first, std::move(it->second));
    }
    it = cache_.erase(it);
  }
}

std::shared_ptr<Resource> ResourceCache::TakeBack(const std::string& key) {
  for (auto it = setAside_.begin(); it != setAside_.end(); ++it) {
    if (it->first != key) continue;
    std::shared_ptr<Resource> back = std::move(it->second);
    setAside_.erase(it);
    return back;
  }
  return nullptr;
}

ResourceCache& Resources::Cache() { return Engine::Current().resources(); }

}  // namespace engine
