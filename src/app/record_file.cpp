#include "app/record_file.h"

#include "app/app_identity.h"
#include "config/cfg_manager.h"
#include "core/player_manager.h"
#include "core/record_limits.h"
#include "kitchen/kitchen_record.h"
#include "platform/engine.h"

namespace app {
namespace {

engine::EngineOptions RecordEngine(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir) {
  engine::EngineOptions options;
  options.assetsDir = assetsDir;
  options.dataDir = dataDir;
  options.logFileName = kAppLogFileName;
  return options;
}

}  // namespace

int RunExport(const std::filesystem::path& dataDir, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err) {
  engine::Engine store(RecordEngine(dataDir, {}));
  if (!store.settingsProblem().empty()) {
    err << "jiachu: cannot open the stored settings: " << store.settingsProblem() << '\n';
    return 1;
  }
  // Reading a record that is not there would store a new player's one: say so instead.
  if (!engine::Settings::HasKey("IsNewPlayer") && !engine::Settings::HasKey("PlayerLevel")) {
    err << "jiachu: no player record in " << dataDir.string() << '\n';
    return 1;
  }
  PlayerManager player;
  std::string error;
  if (!player.SaveDataToJson(file, &error)) {
    err << "jiachu: cannot export: " << error << '\n';
    return 1;
  }
  out << "exported the player record to " << file.string() << '\n';
  return 0;
}

int RunImport(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
              const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto text = PlayerManager::LoadJson(file.string(), &error);
  if (!text) {
    err << "jiachu: cannot import: " << error << '\n';
    return 1;
  }
  engine::Engine store(RecordEngine(dataDir, assetsDir));
  if (!store.settingsProblem().empty()) {
    err << "jiachu: cannot open the stored settings: " << store.settingsProblem() << '\n';
    return 1;
  }
  // The record is held to the design it will be played with.
  auto* cfg = engine::GameObject::Create("CfgManager")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  if (!cfg->DataOk()) {
    err << "jiachu: cannot import: the design data under " << assetsDir.string() << " has " << cfg->Problems().size()
        << " problem(s) (jiachu validate lists them); nothing was changed\n";
    return 1;
  }
  if (PlayerManager::Read(*text, RecordLimits::FromDesign(*cfg), &error) == nullptr) {
    err << "jiachu: cannot import " << file.string() << ": " << error << "; nothing was changed\n";
    return 1;
  }
  // What the kitchen held belongs to the record that was replaced: its pieces must not come back
  // into the imported bag.
  engine::Settings::DeleteKey(KitchenRecord::Key);
  out << "imported the player record from " << file.string() << '\n';
  return 0;
}

}  // namespace app
