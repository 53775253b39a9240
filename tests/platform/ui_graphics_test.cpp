// Images (fill, native size, aspect) and texts (rich-text runs).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::Color;
using engine::Image;
using engine::TextRun;
using ::testing::ElementsAre;

// ---- fill ------------------------------------------------------------------------------------

float Area(const std::vector<glm::vec2>& poly) {
  // Shoelace formula: each edge adds a cross product, and the modulo closes the outline from the
  // last point to the first. The unit square sums to 2 and gives 1; an empty outline gives 0.
  float twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;  // positive for counter-clockwise
}

// Even-odd test: a ray from p towards larger x flips the answer at each edge it crosses. For an
// empty outline j wraps around, but the loop never runs and the result is false.
bool Inside(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    // The first comparison lets through only edges with ends on different sides of p.y, so the
    // division never meets a horizontal edge.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// One fill setting with its expected share of the picture. Areas and points are in units of the
// whole picture, from (0, 0) at the bottom left to (1, 1). What origin means depends on the
// method.
struct FillCase {
  const char* what;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;
  glm::vec2 inside, outside;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, TheFilledPartIsWhereTheOriginAndDirectionSay) {
  const FillCase& c = GetParam();
  auto* image = MakeCanvas("Canvas")->AddComponent<Image>();
  image->type(Image::Type::Filled);
  image->fillMethod(c.method);
  image->fillOrigin(c.origin);
  image->fillClockwise(c.clockwise);
  image->fillAmount(c.amount);
  const auto poly = image->FilledPolygon();
  // The area is signed, so this also demands a counter-clockwise outline, even when the fill
  // itself runs clockwise.
  EXPECT_NEAR(Area(poly), c.area, 1e-4f);
  EXPECT_TRUE(Inside(poly, c.inside));
  EXPECT_FALSE(Inside(poly, c.outside));
}

using M = Image::FillMethod;
// Radial360 measures the angle about the centre, with origins 0 at the bottom, 1 at the right and
// 2 at the top. One eighth clockwise from the right is the triangle (0.5, 0.5), (1, 0.5), (1, 0),
// with area 0.125. At 0.875 from the bottom, the gap is the triangle between the bottom middle and
// the bottom right corner, which holds (0.6, 0.1) but not (0.9, 0.2). The tests are named by index
// because the descriptions contain spaces and commas, which gtest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"from the left", M::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        FillCase{"from the right", M::Horizontal, 1, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        FillCase{"from the bottom", M::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.3f}},
        FillCase{"from the top", M::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.7f}},
        // Clockwise from the bottom, a quarter covers the bottom-left quarter of the picture.
        FillCase{"radial, clockwise from the bottom", M::Radial360, 0, true, 0.25f, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}},
        FillCase{"radial, the other way", M::Radial360, 0, false, 0.25f, 0.25f, {0.7f, 0.2f}, {0.3f, 0.2f}},
        FillCase{"radial from the top", M::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        FillCase{"radial, one eighth to a corner", M::Radial360, 1, true, 0.125f, 0.125f, {0.9f, 0.3f}, {0.9f, 0.7f}},
        FillCase{"radial, nearly full", M::Radial360, 0, true, 0.875f, 0.875f, {0.9f, 0.2f}, {0.6f, 0.1f}},
        FillCase{"half disc above the bottom edge", M::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{"quarter from a corner", M::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        FillCase{"quarter from a corner, the other way", M::Radial90, 0, false, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        FillCase{"full", M::Radial90, 2, true, 1.0f, 1.0f, {0.01f, 0.01f}, {1.5f, 0.5f}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(UiTest, FillAmountsAreKeptWithinZeroAndOne) {
  auto* image = MakeCanvas("Canvas")->AddComponent<Image>();
  image->type(Image::Type::Filled);
  // NaN must become 0. If it were stored as it is, the comparison would fail, since NaN equals
  // nothing, not even itself.
  const float cases[][2] = {{-1, 0}, {2, 1}, {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    image->fillAmount(c[0]);
    EXPECT_EQ(image->fillAmount(), c[1]) << c[0];
  }
  image->fillAmount(0);
  EXPECT_TRUE(image->FilledPolygon().empty());
  // A picture that is not filled is drawn whole, whatever its amount says.
  image->type(Image::Type::Simple);
  // The amount is still 0 from above, so only the change of type brings the picture back.
  EXPECT_NEAR(Area(image->FilledPolygon()), 1.0f, 1e-6f);
}

TEST_F(UiTest, NativeSizeAndAspectFollowTheSprite) {
  t.WriteAsset("Image/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"></svg>)");
  engine::GameObject* box = MakeBox("Box", MakeCanvas("Canvas"), 0, 0, 50, 50);
  // With the pivot in the middle, drawRect is measured from the box's centre, which gives the
  // negative y below.
  box->transform().pivot({0.5f, 0.5f});
  auto* image = box->AddComponent<Image>();
  image->SetNativeSize();  // no sprite: nothing changes
  EXPECT_EQ(box->transform().sizeDelta(), glm::vec2(50, 50));
  image->sprite(engine::Sprite::Load("Image/wide"));
  ASSERT_NE(image->sprite(), nullptr);
  image->preserveAspect(true);
  EXPECT_EQ(image->drawRect().height, 25.0f);  // 50 wide at 2:1
  EXPECT_EQ(image->drawRect().y, -12.5f);      // centred about the pivot
  image->SetNativeSize();
  // The box now has the sprite's own 2:1 shape, in place of the 50 by 50 it was made with.
  EXPECT_EQ(box->transform().rect().size(), glm::vec2(200, 100));
}

// ---- rich text -------------------------------------------------------------------------------

constexpr Color kBase{0.1f, 0.2f, 0.3f, 1.0f};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// The defaults match the base colour and size that the test hands to the parser, so a case spells
// out only what its tags change.
TextRun Run(std::string text, Color c = kBase, bool bold = false, int size = 20) {
  return {std::move(text), c, bold, false, size};
}

struct RichCase {
  const char* text;
  std::vector<TextRun> runs;
};
// The text with its tags' punctuation blanked, so that the test's name stays plain.
void PrintTo(const RichCase& c, std::ostream* os) {
  // isalnum is undefined for negative values, and the bytes of the Chinese text are negative where
  // char is signed. The cast prevents that.
  for (const char* p = c.text; *p != '\0'; ++p) *os << (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
}

// Parsing needs no scene, so this does without the engine that UiTest sets up.
class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, TagsBecomeRunsAndTheRestStaysAsWritten) {
  EXPECT_EQ(engine::ParseRichText(GetParam().text, kBase, 20), GetParam().runs);
}

// A closing tag counts only if it matches the innermost open one. In "<b><color=red>x</b></color>"
// the </b> meets an open colour, so it stays as text within the red bold run, and </color> then
// closes normally. Rejected tags join the text around them in a single run, and tags with nothing
// between them leave no run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"plain", {Run("plain")}}, RichCase{"", {}},
        RichCase{"a<color=#FF0000>b</color>c", {Run("a"), Run("b", kRed), Run("c")}},
        RichCase{"获得<color=blue>100</color>金币", {Run("获得"), Run("100", kBlue), Run("金币")}},
        RichCase{"<color=red>a<color=#0000FF>b</color>c</color>", {Run("a", kRed), Run("b", kBlue), Run("c", kRed)}},
        RichCase{"<color=#FF000080>x</color>", {Run("x", {1, 0, 0, 128.0f / 255.0f})}},
        RichCase{"<color=red>open to the end", {Run("open to the end", kRed)}},
        RichCase{"<b>bold</b> <size=40>big</size>", {Run("bold", kBase, true), Run(" "), Run("big", kBase, false, 40)}},
        RichCase{"<color=red></color>", {}},
        // Unknown, malformed and unmatched tags are text.
        RichCase{"<foo>x</foo>", {Run("<foo>x</foo>")}},
        RichCase{"<color=#GG0000>x</color>", {Run("<color=#GG0000>x</color>")}},
        RichCase{"<color=nosuch>x", {Run("<color=nosuch>x")}}, RichCase{"</color>x", {Run("</color>x")}},
        RichCase{"<b><color=red>x</b></color>", {Run("x</b>", kRed, true)}}, RichCase{"a < b > c", {Run("a < b > c")}},
        RichCase{"1 < 2", {Run("1 < 2")}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// A colour named without an alpha of its own takes the base colour's: red comes out at 0.5, like
// the untagged "y" after it.
TEST(RichTextColourTest, TagColoursTakeTheLabelsAlpha) {
  const auto runs = engine::ParseRichText("<color=red>x</color>y", {1, 1, 1, 0.5f}, 20);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(runs[1].color, Color(1, 1, 1, 0.5f));
}

// Short forms double each digit, so the 8 in "#f008" becomes 0x88, or 136 / 255. Names and digits
// may be in either case, and five digits fit no form.
TEST(HtmlColourTest, FormsThatAreColours) {
  const struct {
    const char* text;
    bool ok;
    Color c;
  } cases[] = {{"#F00", true, {1, 0, 0, 1}},    {"#f008", true, {1, 0, 0, 0x88 / 255.0f}},
               {"#00FF00", true, {0, 1, 0, 1}}, {"#0000FF00", true, {0, 0, 1, 0}},
               {"YELLOW", true, {1, 1, 0, 1}},  {"#12345", false, {}},
               {"#zzzzzz", false, {}},          {"", false, {}}};
  for (const auto& c : cases) {
    Color out{};
    EXPECT_EQ(engine::ParseHtmlColor(c.text, out), c.ok) << c.text;
    // The output colour is compared only after a success; nothing is asked of it when parsing
    // fails.
    if (c.ok) {
      EXPECT_EQ(out, c.c) << c.text;
    }
  }
  // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex. The alpha is written out even when
  // it is full.
  EXPECT_EQ(engine::ToHtmlColor({1, 0.5f, 0, 1}), "#FF8000FF");
}

TEST_F(UiTest, ALabelsRunsFollowItsTextColourAndSwitch) {
  auto* label = MakeCanvas("Canvas")->AddComponent<engine::Text>();
  label->fontSize(30);
  label->text("a<color=red>b</color>");
  EXPECT_EQ(label->runs().size(), 2u);
  EXPECT_EQ(label->plainText(), "ab");
  // The runs have already been read once, so the new colour must replace what was worked out
  // before. The tagged run keeps its red and takes only the alpha.
  label->color({0, 1, 0, 0.5f});
  EXPECT_EQ(label->runs()[0].color, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(label->runs()[1].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(label->runs()[1].size, 30);
  label->supportRichText(false);
  // With rich text off, the tags are ordinary characters in one run that has the label's own
  // colour and size.
  EXPECT_THAT(label->runs(), ElementsAre(TextRun{"a<color=red>b</color>", {0, 1, 0, 0.5f}, false, false, 30}));
  // Text set through a prefab's fields is seen as well.
  label->supportRichText(true);
  auto* rich = MakeCanvas("Other")->AddComponent<engine::RichText>();
  rich->text("<b>x</b>");
  // Tags work here although supportRichText is not set in this test. at() throws on an empty list,
  // where [] would be undefined.
  EXPECT_TRUE(rich->runs().at(0).bold);
}

}  // namespace
}  // namespace platform_test
