#include "platform/resources.h"

#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"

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
  std::ifstream in(*resolved, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  bytes = std::move(buffer).str();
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
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.use_count() == 1)
      it = cache_.erase(it);
    else
      ++it;
  }
}

ResourceCache& Resources::Cache() { return Engine::Current().resources(); }

}  // namespace engine
