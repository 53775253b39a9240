// Sprites, atlases and materials as packed resources, and as prefab fields.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/sprite.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::Material;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::Texture;

// A PNG file of no pixels: signature, header chunk and the end chunk (the engine reads the size
// and checks the end is there).
std::string PngHeader(uint32_t width, uint32_t height) {
  // The explicit lengths here and below fix the byte count; for the header fields they are
  // essential, since a plain literal would end at the first zero byte.
  std::string b("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&](uint32_t v) {
    // PNG numbers are stored with the highest byte first, and the shift binds tighter than the
    // mask. A width of 37 becomes 00 00 00 25 in hex.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift & 0xffu));
  };
  // The header chunk's data length: two sizes of 4 bytes and the 5 bytes of format fields.
  be32(13);
  b += "IHDR";
  be32(width);
  be32(height);
  b += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  be32(0);                                      // checksum, unread
  // The end chunk has no data, so its length is 0. The whole file is 45 bytes, and the header
  // chunk with its checksum ends at byte 33.
  be32(0);
  b += std::string("IEND\xae\x42\x60\x82", 8);
  return b;
}

// The bytes are a std::string because PNG data contains zeros. A width of 0 means the reader must
// fail and give a reason.
struct SizeCase {
  const char* what;
  std::string bytes;
  int width, height;  // 0: unreadable
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.what; }

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, TheNativeSizeComesFromTheFileHeader) {
  const SizeCase& c = GetParam();
  int w = 0, h = 0;
  Texture::Format format{};
  std::string error;
  const bool ok = engine::ReadPictureSize(c.bytes, w, h, format, error);
  // The read must succeed exactly when the case expects a size. The assertion stops the test on a
  // mismatch and prints the reader's message.
  ASSERT_EQ(ok, c.width > 0) << error;
  if (ok) {
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  } else {
    EXPECT_FALSE(error.empty());
  }
}

// The PNG cut at 20 bytes still has its width but not its height. For SVG, 72pt is 96 pixels at 96
// per inch, 120.4 comes out as the whole number 120, and a width of 50 with a 200 x 100 viewBox
// gives a height of 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSizeTest,
    ::testing::Values(
        SizeCase{"png", PngHeader(37, 21), 37, 21},
        SizeCase{"svg width and height",
                 R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)", 64, 32},
        SizeCase{"svg viewBox only", R"(<svg viewBox="0 0 120.4 80" xmlns="http://www.w3.org/2000/svg"></svg>)", 120,
                 80},
        SizeCase{"svg px and pt", R"(<svg width="10px" height="72pt"></svg>)", 10, 96},
        SizeCase{"svg width and viewBox proportions", R"(<svg width="50" viewBox="0,0,200,100"></svg>)", 50, 25},
        SizeCase{"svg percentages fall back to viewBox",
                 R"(<svg width="100%" height="100%" viewBox="0 0 30 40"></svg>)", 30, 40},
        SizeCase{"stroke-width is not width", R"(<svg stroke-width="3" viewBox="0 0 9 9"></svg>)", 9, 9},
        SizeCase{"svg without size", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", 0, 0},
        SizeCase{"png cut short", PngHeader(5, 5).substr(0, 20), 0, 0},
        SizeCase{"png of no size", PngHeader(0, 5), 0, 0}, SizeCase{"something else", "GIF89a", 0, 0},
        // Cut after the header: the size is there, the picture is not.
        SizeCase{"png without its end", PngHeader(5, 5).substr(0, 33), 0, 0},
        SizeCase{"svg never closed", R"(<svg width="10" height="10"><rect width="10" height=")", 0, 0}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

using ResourcesTest = UiTest;

TEST_F(ResourcesTest, SpritesLoadByPathWithTheirSize) {
  // Both files are loaded without an extension; the reported format shows which kind was found.
  t.WriteAsset("Image/food/meat.png", PngHeader(48, 40));
  t.WriteAsset("Image/food/meat_P.svg", R"(<svg width="12" height="8"></svg>)");
  auto meat = Sprite::Load("Image/food/meat");
  ASSERT_NE(meat, nullptr);
  EXPECT_EQ(meat->size(), glm::vec2(48, 40));
  EXPECT_EQ(meat->name(), "meat");
  EXPECT_EQ(meat->resourcePath(), "Image/food/meat");
  EXPECT_EQ(meat->texture()->format(), Texture::Format::Png);
  // Equal pointers, not just equal sizes: a second load returns the same sprite.
  EXPECT_EQ(Sprite::Load("Image/food/meat"), meat);  // cached
  EXPECT_EQ(Sprite::Load("Image/food/meat_P")->texture()->format(), Texture::Format::Svg);

  // Capture starts after the good loads, so the count at the end covers only the two failures, one
  // error line for each.
  engine::LogCapture log;
  t.WriteAsset("Image/broken.svg", "<svg/>");
  EXPECT_EQ(Sprite::Load("Image/missing"), nullptr);
  EXPECT_EQ(Sprite::Load("Image/broken"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "resource not found: Image/missing (sprite)"));
  EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 2u);
}

TEST_F(ResourcesTest, AnAtlasFindsItsSpritesByName) {
  // The .atlas file goes with the folder of the same name, whose pictures become the sprites.
  t.WriteAsset("ResourceImage.atlas", "");
  t.WriteAsset("ResourceImage/Enum1.png", PngHeader(100, 90));
  t.WriteAsset("ResourceImage/food3.svg", R"(<svg width="30" height="20"/>)");
  t.WriteAsset("ResourceImage/food3.png", PngHeader(31, 21));  // the PNG wins over the SVG
  t.WriteAsset("ResourceImage/notes.txt", "not a picture");
  auto atlas = SpriteAtlas::Load("ResourceImage");
  ASSERT_NE(atlas, nullptr);
  // Two names, not four files: the two food3 pictures count once and the text file is skipped.
  EXPECT_EQ(atlas->spriteCount(), 2u);
  auto enum1 = atlas->GetSprite("Enum1");
  ASSERT_NE(enum1, nullptr);
  EXPECT_EQ(enum1->size(), glm::vec2(100, 90));
  EXPECT_EQ(enum1->resourcePath(), "ResourceImage/Enum1");
  // The sizes differ on purpose, 31 for the PNG and 30 for the SVG, so the width tells which file
  // was used.
  EXPECT_EQ(atlas->GetSprite("food3")->width(), 31);
  EXPECT_EQ(atlas->GetSprite("Enum1"), enum1);
  EXPECT_EQ(atlas->GetSprite("food4"), nullptr);
  // An atlas sprite is also a sprite file of its own.
  EXPECT_EQ(Sprite::Load("ResourceImage/Enum1")->size(), enum1->size());

  engine::LogCapture log;
  t.WriteAsset("Lonely.atlas", "");
  // An atlas without any pictures fails to load and logs one error.
  EXPECT_EQ(SpriteAtlas::Load("Lonely"), nullptr);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
}

TEST_F(ResourcesTest, MaterialsAreSharedAndTheirTextureCanBeSwapped) {
  t.WriteAsset("Image/food/meat.png", PngHeader(8, 8));
  t.WriteAsset("Image/food/vegetable.png", PngHeader(16, 16));
  // Colours come in two forms: hex text with alpha, where 80 is 128 of 255, and a list of numbers,
  // where a missing alpha reads as 1.
  t.WriteAsset("Material/Food.json", R"({ "shader": "UI/Particle", "mainTexture": "Image/food/meat",
      "floats": { "_FillPhase": 0.25 }, "vectors": { "_Origin": [1, 2, 3, 4] },
      "colors": { "_Tint": "#FF000080", "_Glow": [0, 1, 0] } })");
  auto food = Material::Load("Material/Food");
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->shader(), "UI/Particle");
  EXPECT_EQ(food->mainTexture()->name(), "meat");
  EXPECT_EQ(food->GetFloat("_FillPhase"), 0.25f);
  EXPECT_EQ(food->GetVector("_Origin"), glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(food->GetColor("_Tint"), glm::vec4(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(food->GetColor("_Glow"), glm::vec4(0, 1, 0, 1));
  // An unknown name reads as 0 without failing, so HasFloat is needed to tell a missing value from
  // a stored 0.
  EXPECT_EQ(food->GetFloat("_Unknown"), 0.0f);
  EXPECT_FALSE(food->HasFloat("_Unknown"));

  // Every user holds the same material: a texture swapped by one shows for all.
  auto vegetable = Sprite::Load("Image/food/vegetable");
  food->mainTexture(vegetable->texture());
  // Loading again returns the shared material with the swapped texture, not a fresh one read from
  // the file.
  EXPECT_EQ(Material::Load("Material/Food")->mainTexture(), vegetable->texture());
  // A private copy goes its own way.
  auto copy = food->Instantiate();
  copy->SetFloat("_FillPhase", 0.75f);
  // Clearing the texture on the copy must leave the shared material's texture in place. The copy
  // still reports the path it was loaded from.
  copy->mainTexture(nullptr);
  EXPECT_EQ(food->GetFloat("_FillPhase"), 0.25f);
  EXPECT_EQ(food->mainTexture(), vegetable->texture());
  EXPECT_EQ(copy->resourcePath(), "Material/Food");
}

TEST_F(ResourcesTest, BadMaterialEntriesAreReportedAndLeftOut) {
  engine::LogCapture log;
  // One bad entry of each kind: text where a number belongs, five numbers in a vector, and a
  // colour with too few digits. The valid _B beside them must still be read.
  t.WriteAsset("Material/Odd.json", R"({ "floats": { "_A": "x", "_B": 2 }, "vectors": { "_V": [1, 2, 3, 4, 5] },
      "colors": { "_C": "#12" } })");
  auto odd = Material::Load("Material/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetFloat("_B"), 2.0f);
  EXPECT_FALSE(odd->HasFloat("_A"));
  EXPECT_FALSE(odd->HasVector("_V"));
  EXPECT_FALSE(odd->HasColor("_C"));
  const auto errors = log.Lines(engine::LogLevel::Error);
  // One error per bad entry. The first is about _A and has to name both the file and the entry;
  // the size is asserted before indexing.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Odd.json"), std::string::npos);
  EXPECT_NE(errors[0].find("\"_A\""), std::string::npos);

  // A shader of the wrong type makes the whole load fail, unlike a bad entry in the value tables.
  t.WriteAsset("Material/Broken.json", R"({ "shader": 3 })");
  EXPECT_EQ(Material::Load("Material/Broken"), nullptr);
  const std::string last = log.Lines(engine::LogLevel::Error).back();
  EXPECT_NE(last.find("Broken.json is broken: \"shader\" is not text"), std::string::npos) << last;
}

TEST_F(ResourcesTest, PrefabsSetImagesByResourcePath) {
  t.WriteAsset("ResourceImage/Enum1.png", PngHeader(20, 10));
  t.WriteAsset("Material/BlackWhite.json", R"({ "shader": "UI/Grey" })");
  // Enum fields are plain numbers in the file: image type 3 reads back as Filled, fill method 0 as
  // Horizontal and alignment 4 as MiddleCenter.
  t.WriteAsset("Prefab/Icon.json", R"({ "name": "Icon", "rect": { "sizeDelta": [5, 5] },
      "components": [ { "type": "Image", "sprite": "ResourceImage/Enum1", "material": "Material/BlackWhite",
                        "color": [1, 0.5, 0.25, 1], "imageType": 3, "fillAmount": 0.5, "fillMethod": 0 },
                      { "type": "Text", "text": "难度1", "fontSize": 28, "alignment": 4 } ] })");
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Icon");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* icon = engine::Instantiate(*prefab, MakeCanvas("Canvas"));
  auto* image = icon->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  // Comparing pointers works because loads are cached: the prefab and the test get the same sprite
  // and the same material.
  EXPECT_EQ(image->sprite(), Sprite::Load("ResourceImage/Enum1"));
  EXPECT_EQ(image->material(), Material::Load("Material/BlackWhite"));
  EXPECT_EQ(image->color(), engine::Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(image->type(), engine::Image::Type::Filled);
  EXPECT_EQ(image->fillMethod(), engine::Image::FillMethod::Horizontal);
  auto* text = icon->GetComponent<engine::Text>();
  EXPECT_EQ(text->text(), "难度1");
  EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);

  const nlohmann::json tree = engine::SerializeTree(*icon);
  // Index 0 is the Image because components are written in the order the prefab lists them. The
  // resources are written as paths, so the output can be loaded again.
  const nlohmann::json& written = tree["components"][0];
  EXPECT_EQ(written["sprite"], "ResourceImage/Enum1");
  EXPECT_EQ(written["material"], "Material/BlackWhite");
  // The fractions used are exact in binary, so float values compare equal to the double literals
  // in JSON.
  EXPECT_EQ(written["fillAmount"], 0.5);
}

}  // namespace
}  // namespace platform_test
