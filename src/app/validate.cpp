#include "app/validate.h"

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "platform/engine.h"

namespace app {

int RunValidate(const std::filesystem::path& assetsDir, std::ostream& out) {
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
    return 0;
  }
  out << cfg->Problems().size() << " problem(s) in the balance data under " << assetsDir.string() << '\n';
  return 1;
}

}  // namespace app
