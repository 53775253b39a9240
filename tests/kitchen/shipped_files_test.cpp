// Every shipped scene and prefab builds without a problem line: a field of the wrong kind in a
// scene file is otherwise only a line in the log, and the object keeps its defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/internal/world.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "support/test_engine.h"

namespace kitchen_test {
namespace {

// Every file some scene or prefab builds in place ({"include": path}): parts of a scene, whose
// references lead into that scene, not templates made on their own.
void CollectIncludes(const nlohmann::json& node, std::set<std::string>& into) {
  if (node.is_object()) {
    if (auto it = node.find("include"); it != node.end() && it->is_string()) into.insert(it->get<std::string>());
    for (const auto& [key, value] : node.items()) CollectIncludes(value, into);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectIncludes(value, into);
  }
}

// Problem lines of the builder name the file they come from.
std::vector<std::string> FileProblems(const engine::LogCapture& log, const std::filesystem::path& assets) {
  std::vector<std::string> problems;
  for (const auto& line : log.Lines(engine::LogLevel::Error))
    if (line.find(assets.string()) != std::string::npos) problems.push_back(line);
  return problems;
}

TEST(ShippedFiles, TheMainSceneAndEveryPrefabBuildCleanly) {
  const testing_support::EngineSetup setup = testing_support::ShippedSetup();
  testing_support::TestEngine t(setup);
  engine::LogCapture log;
  ASSERT_TRUE(t->world().LoadSceneNow("MainScene"));
  EXPECT_EQ(FileProblems(log, setup.assetsDir), std::vector<std::string>{});

  auto resourcePath = [&](const std::filesystem::path& file) {
    return (std::filesystem::relative(file, setup.assetsDir).parent_path() / file.stem()).generic_string();
  };
  std::set<std::string> included;
  for (const char* folder : {"Scenes", "Prefab"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(setup.assetsDir / folder))
      if (entry.path().extension() == ".json")
        if (auto file = engine::Resources::Load<engine::Prefab>(resourcePath(entry.path())))
          CollectIncludes(file->tree, included);
  ASSERT_TRUE(included.contains("Scenes/Main/Kitchen"));

  int built = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(setup.assetsDir / "Prefab")) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = resourcePath(entry.path());
    if (included.contains(path)) continue;
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    ASSERT_NE(prefab, nullptr) << path;
    log.Clear();
    engine::Instantiate(*prefab);
    EXPECT_EQ(FileProblems(log, setup.assetsDir), std::vector<std::string>{}) << path;
    ++built;
  }
  EXPECT_GT(built, 10);
}

}  // namespace
}  // namespace kitchen_test
