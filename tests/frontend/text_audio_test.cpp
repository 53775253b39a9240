// Text laid out into pictures (no window needed) and the mixer as the engine's audio output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "frontend/audio_output.h"
#include "frontend/text.h"

namespace {

using engine::TextRun;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fonts.ok()) GTEST_SKIP() << fonts.problem();
  }
  frontend::FontLibrary fonts;

  frontend::TextPicture Lay(const std::string& text, float width, float height, frontend::TextStyle style = {}) {
    style.fontSize = 40;
    return frontend::RenderText(fonts, {TextRun{text, {0, 0, 0, 1}}}, style, width, height, 1, 1);
  }
};

TEST_F(TextTest, TheDefaultFontCoversChinese) {
  EXPECT_FALSE(fonts.defaultFace().file.empty());
  TTF_Font* font = fonts.Open(fonts.defaultFace(), 32);
  ASSERT_NE(font, nullptr);
  for (const uint32_t c : {0x5BB6u, 0x53A8u, 0xFF0Cu})  // 家 厨 ，
    EXPECT_NE(TTF_GlyphIsProvided32(font, c), 0) << std::hex << c;
}

TEST_F(TextTest, WrapsTruncatesAndOverflowsAsTheLabelSays) {
  using engine::HorizontalWrapMode;
  using engine::VerticalWrapMode;
  struct Case {
    const char* name;
    std::string text;
    float width, height;
    HorizontalWrapMode horizontal;
    VerticalWrapMode vertical;
    int lines;
  };
  const std::string ten = "一二三四五六七八九十";  // ten characters of 40 units each
  const std::vector<Case> cases{
      {"fits", "一二三", 400, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 1},
      {"wraps between characters", ten, 210, 400, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 2},
      {"line breaks", "一二\n三四\n五", 400, 400, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 3},
      {"overflows sideways", ten, 210, 400, HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 1},
      {"drops lines below the box", ten, 130, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 1},
      {"keeps them when overflowing", ten, 130, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, 4},
      {"wraps Latin at spaces", "cut the meat", 100, 400, HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, 3},
      {"punctuation stays with its word", "一二三四，", 170, 400, HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frontend::TextStyle style;
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    const frontend::TextPicture p = Lay(c.text, c.width, c.height, style);
    ASSERT_NE(p.surface, nullptr);
    EXPECT_EQ(p.lines, c.lines);
    if (c.horizontal == HorizontalWrapMode::Wrap) {
      EXPECT_LE(p.surface->w, static_cast<int>(c.width) + 16);
    }
  }
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsBox) {
  struct Case {
    engine::TextAnchor anchor;
    float minLeft, maxLeft, minTop, maxTop;  // where the picture sits against a 600 x 300 box
  };
  for (const Case c :
       {Case{engine::TextAnchor::UpperLeft, -10, 1, -10, 1}, Case{engine::TextAnchor::MiddleCenter, 200, 260, 100, 140},
        Case{engine::TextAnchor::LowerRight, 440, 500, 220, 260}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    frontend::TextStyle style;
    style.alignment = c.anchor;
    const frontend::TextPicture p = Lay("家厨三", 600, 300, style);
    ASSERT_NE(p.surface, nullptr);
    EXPECT_GE(p.left, c.minLeft);
    EXPECT_LE(p.left, c.maxLeft);
    EXPECT_GE(p.top, c.minTop);
    EXPECT_LE(p.top, c.maxTop);
  }
}

TEST_F(TextTest, RichRunsKeepTheirColoursAndTheLabelAlphaIsLeftToTheDraw) {
  const std::vector<TextRun> runs{TextRun{"红红", {1, 0, 0, 0.5f}}, TextRun{"蓝蓝", {0, 0, 1, 0.5f}}};
  const frontend::TextPicture p = frontend::RenderText(fonts, runs, {}, 400, 100, 1, 0.5f);
  ASSERT_NE(p.surface, nullptr);
  int red = 0, blue = 0, opaque = 0;
  for (int y = 0; y < p.surface->h; ++y)
    for (int x = 0; x < p.surface->w; ++x) {
      uint32_t px;
      std::memcpy(&px, static_cast<const uint8_t*>(p.surface->pixels) + y * p.surface->pitch + x * 4, 4);
      if ((px >> 24) == 255) ++opaque;
      if ((px >> 24) > 128 && ((px >> 16) & 0xFF) > 200 && (px & 0xFF) < 50) ++red;
      if ((px >> 24) > 128 && (px & 0xFF) > 200 && ((px >> 16) & 0xFF) < 50) ++blue;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  // The runs' half alpha is the label's: the picture is opaque, the draw applies the half once.
  EXPECT_GT(opaque, 10);
}

bool SamePicture(const frontend::TextPicture& a, const frontend::TextPicture& b) {
  if (a.surface == nullptr || b.surface == nullptr) return a.surface == b.surface;
  if (a.surface->w != b.surface->w || a.surface->h != b.surface->h || a.left != b.left || a.top != b.top) return false;
  for (int y = 0; y < a.surface->h; ++y)
    if (std::memcmp(static_cast<const uint8_t*>(a.surface->pixels) + y * a.surface->pitch,
                    static_cast<const uint8_t*>(b.surface->pixels) + y * b.surface->pitch,
                    static_cast<std::size_t>(a.surface->w) * 4) != 0)
      return false;
  return true;
}

// A few fonts stay open per face and take other sizes in turn: what they lay out must not
// depend on which sizes they had before, and a text's fonts must not change size under it.
TEST_F(TextTest, ResizedFontsLayOutAsFreshOnesAndTheOpenOnesStayFew) {
  // One label of more sizes of one face than are kept open, a run of each.
  std::vector<TextRun> mixed;
  for (int size : {18, 44, 26, 60, 32, 22}) mixed.push_back(TextRun{"家厨 Cut 12", {0, 0, 0, 1}, false, false, size});
  const std::vector<std::vector<TextRun>> labels{
      {TextRun{"金币 +1,250", {1, 1, 1, 1}, false, false, 36}},
      {TextRun{"挑战", {1, 0, 0, 1}, true, false, 28}, TextRun{"第3关", {0, 0, 1, 1}, false, false, 52}},
      mixed,
  };
  auto lay = [](frontend::FontLibrary& library, const std::vector<TextRun>& runs, float scale) {
    return frontend::RenderText(library, runs, {}, 900, 400, scale, 1);
  };
  // Each label's picture from a library that never saw another size.
  std::vector<frontend::TextPicture> fresh;
  for (const auto& runs : labels) {
    frontend::FontLibrary library;
    fresh.push_back(lay(library, runs, 1));
    ASSERT_NE(fresh.back().surface, nullptr);
  }
  // The same labels between others at many scales (a label growing in a pop, say).
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (float scale = 0.3f; scale < 2.2f; scale += 0.17f) lay(fonts, labels[(i + 1) % labels.size()], scale);
      SCOPED_TRACE(testing::Message() << "round " << round << ", label " << i);
      EXPECT_TRUE(SamePicture(lay(fonts, labels[i], 1), fresh[i]));
      // Regular and bold may be two faces: at most the kept number of each once the text is done.
      fonts.NextLayout();
      EXPECT_LE(fonts.openFonts(), 2 * frontend::FontLibrary::kFontsPerFace);
    }
  }
}

// A short WAV clip of a tone, as the engine reads clips from their files.
std::shared_ptr<engine::AudioClip> ToneClip(const std::string& path, float seconds) {
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::string wav;
  auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
  wav += "RIFF";
  u32(36 + samples * 2);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * ((i / 25) % 2 ? 1 : -1))));
  std::string error;
  auto clip = engine::AudioClip::Parse(path, wav, error);
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

TEST(MixerAudioOutputTest, PlaysStopsAndLoopsClipsAndLeavesSilentOnesOut) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int buzzes = 0;
  frontend::MixerAudioOutput out([&] { ++buzzes; });
  if (!out.deviceOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one: " << out.problem();
  const auto cut = ToneClip("Audio/Cut.wav", 2);
  const auto music = ToneClip("Audio/MainBGM.wav", 0.5f);
  ASSERT_TRUE(cut && music);

  engine::AudioVoice a{1, cut, 0.8f, 1, false, {100, 0, 0}};
  engine::AudioVoice b{2, music, 0.5f, 0, true};
  engine::AudioVoice quiet{3, engine::AudioClip::Silent("Audio/Missing"), 1};
  out.Play(a);
  out.Play(b);
  out.Play(quiet);
  EXPECT_EQ(out.playingCount(), 2);
  EXPECT_EQ(out.decodedCount(), 2u);
  out.SetVolume(1, 0.2f);
  out.Stop(1);
  EXPECT_EQ(out.playingCount(), 1);
  out.Play(a);  // the same clip again: decoded once
  EXPECT_EQ(out.decodedCount(), 2u);
  EXPECT_EQ(out.playingCount(), 2);
  out.Stop(2);
  out.Stop(42);  // unknown voices are no error
  EXPECT_EQ(out.playingCount(), 1);
  out.Vibrate();
  EXPECT_EQ(buzzes, 1);
}

TEST(MixerAudioOutputTest, PositionalVoicesArePannedByTheirX) {
  struct Case {
    float x, blend;
    int left, right;
  };
  for (const Case c : {Case{360, 1, 255, 255}, Case{0, 1, 255, 0}, Case{720, 1, 0, 255}, Case{0, 0, 255, 255},
                       Case{-500, 1, 255, 0}, Case{180, 1, 255, 138}, Case{0, 0.5f, 255, 138}}) {
    const auto [l, r] = frontend::MixerAudioOutput::Pan(c.x, c.blend, 720);
    EXPECT_EQ(l, c.left) << c.x << " " << c.blend;
    EXPECT_EQ(r, c.right) << c.x << " " << c.blend;
  }
}

}  // namespace
