// Files nested without end and values of any size: every reader refuses the first before it
// parses it, and a message quotes the second shortened instead of writing it out whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/animator.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "probe.h"

namespace platform_test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// "[[[…0…]]]", `depth` lists deep.
std::string DeepLists(std::size_t depth) { return std::string(depth, '[') + "0" + std::string(depth, ']'); }

// A value nested `depth` lists deep, made without parsing (and without a copy per level).
json DeepValue(std::size_t depth) {
  json v = 0;
  for (std::size_t i = 0; i < depth; ++i) {
    json outer = json::array();
    outer.push_back(std::move(v));
    v = std::move(outer);
  }
  return v;
}

bool IsWholeUtf8(const std::string& s) {
  try {
    (void)json(s).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

struct DepthCase {
  const char* what;
  std::string text;
  int maxDepth;
  bool comments;
  bool within;
};

TEST(JsonDepth, CountsTheBracketsTheParserSees) {
  const DepthCase cases[] = {
      {"at the limit", "[[1]]", 2, false, true},
      {"one over", "[[[1]]]", 2, false, false},
      {"objects and lists alike", R"({"a":{"b":[]}})", 2, false, false},
      {"brackets inside strings", R"(["[[[[{{{{", "\"[[[", "\\"])", 1, false, true},
      {"brackets in comments", "// [[[[\n[1 /* {{{{ */]", 1, true, true},
      {"comments not read as such when not allowed", "[1 /* [[ */]", 1, false, false},
      {"siblings are not nesting", "[[],[],[],[]]", 2, false, true},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(engine::JsonDepthWithin(c.text, c.maxDepth, error, c.comments), c.within) << c.what;
    if (!c.within) {
      EXPECT_EQ(error, "nested deeper than " + std::to_string(c.maxDepth) + " levels") << c.what;
    }
  }
}

// One file of each kind read from JSON, with a value nested 100 000 deep where a value goes.
TEST(JsonDepth, EveryReaderRefusesAFileNestedTooDeep) {
  testing_support::TestEngine t{testing_support::EngineSetup{}};
  const std::string deep = DeepLists(100000);
  struct ReaderCase {
    const char* path;
    std::string text;
    std::function<bool()> loads;
  };
  const ReaderCase cases[] = {
      {"Prefab/Deep", R"({"name":"Deep","components":[{"type":"Image","color":)" + deep + "}]}",
       [] { return engine::Resources::Load<engine::Prefab>("Prefab/Deep") != nullptr; }},
      {"Scenes/Deep", R"({"objects":[{"name":"A","children":)" + deep + "}]}",
       [] { return engine::Resources::Load<engine::Prefab>("Scenes/Deep") != nullptr; }},
      {"Veltrik/deep", R"({"parts":[{"name":"body","position":)" + deep + "}]}",
       [] { return engine::Resources::Load<engine::SkeletonData>("Veltrik/deep") != nullptr; }},
      {"Anim/Deep", R"({"states":[{"name":"Idle","curves":)" + deep + "}]}",
       [] { return engine::Resources::Load<engine::AnimatorController>("Anim/Deep") != nullptr; }},
      {"Material/Deep", R"({"floats":{"_A":)" + deep + "}}",
       [] { return engine::Material::Load("Material/Deep") != nullptr; }},
  };
  for (const auto& c : cases) {
    t.WriteAsset(std::string(c.path) + ".json", c.text);
    engine::LogCapture log;
    EXPECT_FALSE(c.loads()) << c.path;
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u) << c.path;
    EXPECT_THAT(log.Lines(engine::LogLevel::Error)[0],
                HasSubstr(std::string(c.path) + ".json is broken: nested deeper than 128 levels"));
  }
  // Each is a problem of its file, which keeps the game from starting.
  EXPECT_EQ(t->resources().problems().size(), std::size(cases));
  // At the limit a file still reads.
  t.WriteAsset("Prefab/AtTheLimit.json", R"({"name":"Edge","components":[{"type":"Image","color":)" +
                                             DeepLists(engine::kJsonMaxDepth - 3) + "}]}");
  EXPECT_NE(engine::Resources::Load<engine::Prefab>("Prefab/AtTheLimit"), nullptr);
}

TEST(QuoteJson, ShortValuesAsTheyAreLongOnesCut) {
  EXPECT_EQ(engine::QuoteJson(json("three")), R"("three")");
  EXPECT_EQ(engine::QuoteJson(json::parse(R"({"duration":2,"startSize":"big"})")),
            R"({"duration":2,"startSize":"big"})");
  EXPECT_EQ(engine::QuoteText("Prefab/UI/TipPanel"), R"("Prefab/UI/TipPanel")");

  const std::string cut = "…";
  struct LongCase {
    const char* what;
    std::string quoted;
    std::string starts;
  };
  json manyNumbers = json::array();
  for (int i = 0; i < 200000; ++i) manyNumbers.push_back(i);
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "厨";
  const LongCase cases[] = {
      {"a long text", engine::QuoteJson(json(std::string(1 << 20, 'x'))), "\"xxxxxxxx"},
      {"a long list", engine::QuoteJson(manyNumbers), "[0,1,2,3"},
      {"a value nested 100 000 deep", engine::QuoteJson(DeepValue(100000)), "[[[[[[[["},
      {"characters of three bytes", engine::QuoteText(chinese), "\"厨厨"},
      {"a long name", engine::QuoteText(std::string(5000, 'n')), "\"nnnn"},
  };
  for (const auto& c : cases) {
    EXPECT_LE(c.quoted.size(), engine::kQuoteLimit + cut.size()) << c.what;
    EXPECT_TRUE(c.quoted.starts_with(c.starts)) << c.what << ": " << c.quoted;
    EXPECT_TRUE(c.quoted.ends_with(cut)) << c.what << ": " << c.quoted;
    EXPECT_TRUE(IsWholeUtf8(c.quoted)) << c.what << " is cut inside a character";
  }
  // Bytes that are no UTF-8 are shown replaced, not thrown on.
  EXPECT_TRUE(IsWholeUtf8(engine::QuoteText(std::string("bad \xff\xfe bytes"))));
}

// The fault this guards: a field of the wrong kind was quoted by writing out its whole value,
// recursively; a value nested deep enough overran the stack.
TEST_F(EngineTest, AWrongKindValueIsQuotedShortened) {
  auto prefab = std::make_shared<engine::Prefab>();
  prefab->file = "made in the test";
  prefab->tree = {{"name", "Deep"}, {"components", json::array({{{"type", "Image"}}})}};
  prefab->tree["components"][0]["color"] = DeepValue(100000);
  engine::LogCapture log;
  engine::Instantiate(*prefab);
  const std::vector<std::string> lines = log.Lines(engine::LogLevel::Error);
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  EXPECT_THAT(line, HasSubstr("Image.color has a value of the wrong kind: [[[[[["));
  EXPECT_LT(line.size(), 200u);
  // The tree goes without a recursion per level too.
  prefab.reset();
}

}  // namespace
}  // namespace platform_test
