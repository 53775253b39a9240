#include "app/validate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/registration.h"
#include "config/cfg_manager.h"
#include "config/file_checks.h"
#include "core/player_data.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace app {
namespace {

// The design data alone, as CfgManager reads it at start-up.
std::size_t ValidateDesign(const std::filesystem::path& assetsDir, std::ostream& out) {
  engine::EngineOptions options;
  options.assetsDir = assetsDir;
  options.settings = std::make_unique<engine::MemorySettings>();
  options.logToFile = false;
  engine::Engine checker(std::move(options));
  auto* cfg = engine::GameObject::Create("CfgManager")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  for (const DataProblem& problem : cfg->Problems()) out << problem.ToString() << '\n';
  if (cfg->DataOk()) {
    out << assetsDir.string() << ": the balance data has no problems\n";
  } else {
    out << cfg->Problems().size() << " problem(s) in the balance data under " << assetsDir.string() << '\n';
  }
  return cfg->Problems().size();
}

// The packed files: the scenes built as the game builds them, its first frame (where it checks
// what it opens later), and then every file read once more, for those a broken design left unread.
std::size_t ValidateFiles(const std::filesystem::path& assetsDir, const std::filesystem::path& generatedAssetsDir,
                          std::ostream& out) {
  engine::EngineOptions options;
  options.assetsDir = assetsDir;
  options.generatedAssetsDir = generatedAssetsDir;
  options.settings = std::make_unique<engine::MemorySettings>();
  options.logToFile = false;
  engine::Engine game(std::move(options));
  RegisterComponents(game.registry());
  std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
  // The game opens this one by name, listed or not.
  if (std::find(scenes.begin(), scenes.end(), "MainScene") == scenes.end()) scenes.insert(scenes.begin(), "MainScene");
  for (const std::string& scene : scenes) {
    if (!engine::SceneManager::LoadSceneNow(scene)) continue;
    game.RunFrame();
  }
  const std::size_t read = filecheck::CheckPackedFiles();
  const std::vector<std::string>& problems = engine::Resources::Cache().problems();
  for (const std::string& problem : problems) out << problem << '\n';
  if (problems.empty()) {
    out << assetsDir.string() << ": the packed files have no problems (" << read << " read)\n";
  } else {
    out << problems.size() << " problem(s) in the packed files under " << assetsDir.string() << '\n';
  }
  return problems.size();
}

}  // namespace

int RunValidate(const std::filesystem::path& assetsDir, std::ostream& out,
                const std::filesystem::path& generatedAssetsDir) {
  const std::size_t design = ValidateDesign(assetsDir, out);
  const std::size_t files = ValidateFiles(assetsDir, generatedAssetsDir, out);
  return design + files == 0 ? 0 : 1;
}

}  // namespace app
