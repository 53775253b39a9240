// The design records and text tables, read and checked whole as the game's start does (and
// `jiachu validate`). The input's first line names the file it replaces ("Design/FoodData");
// the rest is that file's text. The other files stay the shipped ones, so the checks of how the
// tables fit together run as well.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 10> kTables = {
    "Design/SkillLevelData", "Design/SkillData",  "Design/ChangeLevelData", "Design/MonsterData", "Design/EnumData",
    "Design/FoodData",       "Design/PlayerData", "Cfg/player_level_Cfg",   "Cfg/awardDay_Cfg",   "Cfg/Task/task_cfg"};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A private copy of the shipped tables, so an input replaces one of them without touching the
// source tree; the engine reads its resources from there.
struct Tables {
  fs::path root;
  std::array<std::string, kTables.size()> shipped;
  std::unique_ptr<engine::Engine> engine;
  CfgManager* cfg = nullptr;

  Tables() {
    root = fs::temp_directory_path() / ("jiachu-fuzz-tables-" + std::to_string(::getpid()));
    for (std::size_t i = 0; i < kTables.size(); ++i) {
      const fs::path to = File(i);
      fs::create_directories(to.parent_path());
      shipped[i] = ReadAll(fs::path(JIACHU_FUZZ_ASSETS_DIR) / (std::string(kTables[i]) + ".json"));
      WriteAll(to, shipped[i]);
    }
    engine::EngineOptions options;
    options.assetsDir = root;
    options.settings = std::make_unique<engine::MemorySettings>();
    options.logToFile = false;
    engine = std::make_unique<engine::Engine>(std::move(options));
    cfg = engine::GameObject::Create("CfgManager")->AddComponent<CfgManager>();
  }
  ~Tables() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path File(std::size_t i) const { return root / (std::string(kTables[i]) + ".json"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tables tables;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  std::size_t which = 0;
  while (which < kTables.size() && kTables[which] != input.substr(0, newline)) ++which;
  if (which == kTables.size()) return 0;
  WriteAll(tables.File(which), input.substr(newline + 1));
  engine::Resources::UnloadUnusedAssets();
  tables.cfg->Init(PlayerData::StartingSkills());
  // Back to the shipped text, so that every input runs against the same other tables.
  WriteAll(tables.File(which), tables.shipped[which]);
  return 0;
}
