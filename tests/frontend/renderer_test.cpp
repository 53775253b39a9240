// The scene renderer on SDL's software renderer without a display: where upright pictures, fills
// and labels land pixel by pixel, and what its caches keep between frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/raster_store.h"
#include "frontend/renderer.h"
#include "frontend/sdl_life.h"
#include "frontend/text.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr uint32_t kCanvas = 0xFF262228;  // the canvas colour under everything

// Fine detail in opaque colours, so that a copy one pixel off or from a scaled raster shows.
constexpr const char* kPattern =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#204080"/>)"
    R"(<circle cx="17.3" cy="21.6" r="11.2" fill="none" stroke="#f0c020" stroke-width="2.5"/>)"
    R"(<rect x="3.5" y="2.25" width="1.5" height="30" fill="#e03030"/><path d="M0 40 L40 0" stroke="#30e060"/></svg>)";

// Keeps SDL's driver hints as they were: other tests in this process open real windows.
class SavedHint {
 public:
  explicit SavedHint(const char* name) : name_(name) {
    if (const char* v = SDL_GetHint(name)) value_ = v;
  }
  ~SavedHint() { SDL_SetHint(name_, value_ ? value_->c_str() : nullptr); }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    video_ = true;
    window_ = SDL_CreateWindow("renderer test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = frontend::CreateWindowRenderer(window_, false);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    engine::Screen::SetSize(kWidth, kHeight);
    fonts_ = std::make_unique<frontend::FontLibrary>();
    scene_ = std::make_unique<frontend::SceneRenderer>(renderer_, *fonts_);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    // One file per case: a texture drawn at two sizes at once is rastered for the larger.
    for (const char* name : {"pattern", "pattern2", "pattern3"})
      t.WriteAsset(std::string("Pictures/") + name + ".svg", kPattern);
    t.WriteAsset(
        "Pictures/flat.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#e03030"/></svg>)");
  }

  void TearDown() override {
    scene_.reset();
    fonts_.reset();
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_) frontend::QuitSdl(SDL_INIT_VIDEO);
  }

  engine::GameObject* Place(const std::string& name, float x, float y, float w, float h) {
    auto* go = engine::GameObject::Create(name, canvas_);
    auto& r = go->transform();
    r.isRect(true);
    r.anchorMin({0, 0});
    r.anchorMax({0, 0});
    r.pivot({0, 0});
    r.anchoredPosition({x, y});
    r.sizeDelta({w, h});
    return go;
  }

  engine::Image* Picture(const std::string& name, float x, float y, float w, float h,
                         const std::string& file = "pattern") {
    auto* image = Place(name, x, y, w, h)->AddComponent<engine::Image>();
    if (!file.empty()) image->sprite(engine::Sprite::Load("Pictures/" + file));
    return image;
  }

  frontend::ViewTransform View() const {
    frontend::ViewTransform view;
    view.viewport = engine::Screen::canvasViewport();
    view.scale = engine::Screen::scaleFactor();
    view.drawableHeight = static_cast<float>(kHeight);
    return view;
  }

  // Runs a frame, brings the kept picture up to it and draws it whole as well: the pixels where the
  // two differ.
  int KeptAgainstWhole() {
    t->RunFrame();
    scene_->Prepare(View());
    scene_->DrawChanges();
    std::vector<uint32_t> kept(static_cast<std::size_t>(kWidth) * kHeight), whole(kept.size());
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, kept.data(), kWidth * 4);
    SDL_SetRenderTarget(renderer_, target_);
    scene_->Draw();
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, whole.data(), kWidth * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    scene_->EndFrame();
    int bad = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) bad += (kept[i] | 0xFF000000u) != (whole[i] | 0xFF000000u) ? 1 : 0;
    return bad;
  }

  // Runs a frame and draws it; returns its fingerprint.
  uint64_t Frame() {
    t->RunFrame();
    const uint64_t print = scene_->Prepare(View());
    SDL_SetRenderTarget(renderer_, target_);
    scene_->Draw();
    pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), kWidth * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    scene_->EndFrame();
    return print;
  }

  uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] | 0xFF000000u;
  }

  // The pattern as SDL_image rasters it at w x h, top row first.
  std::vector<uint32_t> Raster(int w, int h, const std::string& file = "pattern") const {
    std::vector<uint32_t> out;
    SDL_RWops* rw = SDL_RWFromFile((t.assetsDir() / ("Pictures/" + file + ".svg")).c_str(), "rb");
    SDL_Surface* loaded = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw != nullptr) SDL_RWclose(rw);
    if (loaded == nullptr) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x)
        out.push_back(
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x]);
    SDL_FreeSurface(argb);
    return out;
  }

  // Pixels of the w x h block at (left, top) that differ from the raster's columns [from, from + w).
  int Mismatches(int left, int top, const std::vector<uint32_t>& raster, int rasterWidth, int w, int h,
                 int from = 0) const {
    int bad = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(left + x, top + y) != (raster[static_cast<std::size_t>(y * rasterWidth + from + x)] | 0xFF000000u))
          ++bad;
    return bad;
  }

  testing_support::TestEngine t;
  SavedHint videoHint_{SDL_HINT_VIDEODRIVER}, renderHint_{SDL_HINT_RENDER_DRIVER};
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::unique_ptr<frontend::FontLibrary> fonts_;
  std::unique_ptr<frontend::SceneRenderer> scene_;
  engine::GameObject* canvas_ = nullptr;
  std::vector<uint32_t> pixels_;
};

// Pixel rows count from the top; canvas units from the bottom.
int Row(float canvasY) { return static_cast<int>(std::ceil(static_cast<float>(kHeight) - canvasY - 0.5f)); }
int Column(float canvasX) { return static_cast<int>(std::ceil(canvasX - 0.5f)); }

// An upright picture is drawn as its raster at the size it shows, on the pixels whose centres it
// covers: at its own size in between pixels, at twice its size, and cut by a straight fill.
TEST_F(RendererTest, UprightPicturesShowTheirRasterPixelForPixel) {
  struct Case {
    float x, y, w, h;
    float fill;  // of a horizontal fill from the left; 1: none
    const char* file;
  };
  const Case cases[] = {{100.3f, 200.7f, 40, 40, 1, "pattern"},
                        {300, 300, 80, 80, 1, "pattern2"},
                        {500.5f, 600.25f, 40, 40, 0.5f, "pattern3"}};
  for (int i = 0; i < 3; ++i) {
    engine::Image* image =
        Picture("Picture" + std::to_string(i), cases[i].x, cases[i].y, cases[i].w, cases[i].h, cases[i].file);
    if (cases[i].fill < 1) {
      image->type(engine::Image::Type::Filled);
      image->fillMethod(engine::Image::FillMethod::Horizontal);
      image->fillAmount(cases[i].fill);
    }
  }
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y << " size " << c.w);
    const int w = static_cast<int>(c.w), h = static_cast<int>(c.h);
    const std::vector<uint32_t> raster = Raster(w, h, c.file);
    ASSERT_EQ(raster.size(), static_cast<std::size_t>(w * h));
    const int left = Column(c.x), top = Row(c.y + c.h);
    const int shown = static_cast<int>(std::lround(c.w * c.fill));
    EXPECT_EQ(Mismatches(left, top, raster, w, shown, h), 0);
    // Around it and past the fill: the canvas.
    for (int y = top - 1; y <= top + h; ++y) {
      EXPECT_EQ(At(left - 1, y), kCanvas) << "row " << y;
      EXPECT_EQ(At(left + shown, y), kCanvas) << "row " << y;
    }
    for (int x = left; x < left + shown; ++x) {
      EXPECT_EQ(At(x, top - 1), kCanvas) << "column " << x;
      EXPECT_EQ(At(x, top + h), kCanvas) << "column " << x;
    }
  }
}

// A radial fill is drawn in pieces (whole quarters and the quarter its sweep ends in): at half
// strength, a pixel drawn twice or not at all where pieces meet would show as a line.
TEST_F(RendererTest, RadialFillsShowNoSeamsWhereTheirPiecesMeet) {
  for (const bool sprite : {false, true}) {
    SCOPED_TRACE(sprite ? "picture" : "plain colour");
    constexpr float x = 200.5f, y = 400.25f, w = 101, h = 99;
    engine::Image* image = Picture(sprite ? "Picture" : "Plain", x, y, w, h, sprite ? "flat" : "");
    image->type(engine::Image::Type::Filled);
    image->fillMethod(engine::Image::FillMethod::Radial360);
    image->fillAmount(0.6f);
    image->color({1, 1, 1, 0.5f});
    Frame();
    std::vector<glm::vec2> polygon;
    for (const glm::vec2 f : image->FilledPolygon())
      polygon.push_back({x + f.x * w, static_cast<float>(kHeight) - (y + f.y * h)});
    int inside = 0, wrong = 0, leaked = 0;
    for (int py = Row(y + h) - 3; py < Row(y) + 3; ++py) {
      for (int px = Column(x) - 3; px < Column(x + w) + 3; ++px) {
        const glm::vec2 p{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
        // Pixels within a pixel and a half of the polygon's outline may be either.
        bool in = false, near = false;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
          const glm::vec2 a = polygon[j], b = polygon[i];
          if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
          const glm::vec2 ab = b - a;
          const float s = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
          if (glm::length(p - (a + ab * s)) < 1.5f) near = true;
        }
        if (near) continue;
        const uint32_t got = At(px, py);
        if (!in) {
          if (got != kCanvas) ++leaked;
          continue;
        }
        ++inside;
        const uint32_t source = sprite ? 0xFFE03030u : 0xFFFFFFFFu;
        for (int shift : {16, 8, 0}) {
          const int want =
              (static_cast<int>((source >> shift) & 0xFF) + static_cast<int>((kCanvas >> shift) & 0xFF)) / 2;
          if (std::abs(static_cast<int>((got >> shift) & 0xFF) - want) > 3) {
            ++wrong;
            break;
          }
        }
      }
    }
    EXPECT_GT(inside, 4000);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(leaked, 0);
    image->gameObject().SetActive(false);
  }
}

// A label's picture is made once: fading it changes only how strongly the same picture is drawn.
TEST_F(RendererTest, AFadingLabelKeepsItsPicture) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->problem();
  auto* label = Place("Label", 100, 600, 300, 60)->AddComponent<engine::Text>();
  label->fontSize(40);
  label->text("金币 100");
  label->color({1, 1, 1, 1});
  int brightest[2] = {0, 0};
  for (int step = 0; step < 10; ++step) {
    const float alpha = 1 - 0.09f * static_cast<float>(step);
    label->color({1, 1, 1, alpha});
    Frame();
    if (step == 0 || step == 9) {
      int most = 0;
      for (int py = Row(660); py < Row(600); ++py)
        for (int px = 100; px < 400; ++px) most = std::max(most, static_cast<int>((At(px, py) >> 16) & 0xFF));
      brightest[step == 0 ? 0 : 1] = most;
    }
  }
  EXPECT_EQ(scene_->textCacheSize(), 1u);
  EXPECT_GT(brightest[0], 240);
  EXPECT_LT(brightest[1], 150) << "the label did not fade";
}

// While a picture grows a little it is drawn from its raster; once the screen stands still it is
// rastered again at the size it shows, and the fingerprint changes so that the window draws it.
TEST_F(RendererTest, APictureLeftBetweenSizesIsRedoneWhenTheScreenStandsStill) {
  engine::Image* image = Picture("Picture", 100, 300, 40, 40);
  for (const float scale : {1.0f, 1.05f, 1.1f}) {
    image->transform().localScale({scale, scale, 1});
    Frame();
  }
  EXPECT_EQ(scene_->textures().rasterisations(), 1);
  const uint64_t still = Frame();
  EXPECT_TRUE(scene_->Settle());
  EXPECT_NE(Frame(), still) << "the window would not draw the new raster";
  EXPECT_EQ(scene_->textures().rasterisations(), 2);
  EXPECT_FALSE(scene_->Settle()) << "a settled picture is not redone again";
  const std::vector<uint32_t> raster = Raster(44, 44);
  ASSERT_EQ(raster.size(), 44u * 44u);
  EXPECT_EQ(Mismatches(Column(100), Row(344), raster, 44, 44, 44), 0);
}

// A screen drawn for the first time has its pictures rastered together before it is drawn: each
// shown picture once (the pass that asks for them and the draw share the raster), none hidden under
// an opaque picture over the whole canvas, every one under a cover that lets them show through, and
// a file that cannot be read keeps the others from nothing.
TEST_F(RendererTest, AFirstFrameRastersWhatShowsOnceAndNothingUnderACover) {
  t.WriteAsset(
      "Pictures/veil.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="10" fill="#000"/></svg>)");
  t.WriteAsset("Pictures/broken.svg", "this is no picture");
  struct Case {
    const char* what;
    std::vector<std::string> beneath;
    std::string cover;  // over the whole canvas, on top; "" for none
    int rasters;
  };
  const Case cases[] = {
      {"three pictures, no cover", {"pattern", "pattern2", "pattern3"}, "", 3},
      {"an opaque cover", {"pattern", "pattern2", "pattern3"}, "flat", 1},
      {"a cover to see through", {"pattern", "pattern2", "pattern3"}, "veil", 4},
      {"an unreadable picture among them", {"pattern", "broken", "pattern2"}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene_ = std::make_unique<frontend::SceneRenderer>(renderer_, *fonts_);
    std::vector<engine::GameObject*> made;
    float x = 100;
    for (const std::string& file : c.beneath) {
      made.push_back(&Picture(file, x, 300, 40, 40, file)->gameObject());
      x += 100;
    }
    if (!c.cover.empty()) made.push_back(&Picture("Cover", 0, 0, kWidth, kHeight, c.cover)->gameObject());
    Frame();
    EXPECT_EQ(scene_->textures().rasterisations(), c.rasters);
    Frame();
    EXPECT_EQ(scene_->textures().rasterisations(), c.rasters) << "a picture rastered again in the next frame";
    if (c.cover.empty()) {
      const std::vector<uint32_t> raster = Raster(40, 40);
      ASSERT_EQ(raster.size(), 40u * 40u);
      EXPECT_EQ(Mismatches(Column(100), Row(340), raster, 40, 40, 40), 0);
    }
    for (engine::GameObject* go : made) engine::Destroy(go);
    Frame();
  }
}

// A pop-up scales in from nearly nothing, out again and in again: the second time its picture is
// drawn from the raster it had, and only a picture that stays small is redone smaller.
TEST_F(RendererTest, APopShownAgainRastersNothingWhileItScalesIn) {
  engine::Image* image = Picture("Picture", 100, 300, 120, 120);
  auto pop = [&](float from, float to, int frames) {
    for (int f = 0; f <= frames; ++f) {
      const float scale = from + (to - from) * static_cast<float>(f) / static_cast<float>(frames);
      image->transform().localScale({scale, scale, 1});
      Frame();
    }
  };
  pop(0.05f, 1, 15);
  const int first = scene_->textures().rasterisations();
  EXPECT_LE(first, 12) << "rastered again at every size of its first pop";
  pop(1, 0.05f, 8);
  image->gameObject().SetActive(false);  // closed, and opened again
  Frame();
  image->gameObject().SetActive(true);
  pop(0.05f, 1, 15);
  EXPECT_EQ(scene_->textures().rasterisations(), first) << "the second pop rastered it again";
  pop(0.3f, 0.3f, 3);
  EXPECT_EQ(scene_->textures().rasterisations(), first + 1) << "a picture kept small keeps its large raster";
  pop(0.3f, 1, 10);
  EXPECT_EQ(scene_->textures().rasterisations(), first + 2) << "growing back takes more than one raster";
}

// A figure's idle loop stepped on a grid goes through the same poses every loop: each pose's
// picture over what lies beneath it, and each redrawn rectangle, is kept and copied back, and it
// is, pixel for pixel, the frame drawn again, also after what lies beneath it or over it changed.
TEST_F(RendererTest, ASteppedFiguresKeptPosesAreTheFigureDrawnAgain) {
  const auto doc = nlohmann::json::parse(R"({
    "parts": [ { "name": "body", "sprite": "Pictures/pattern3", "position": [0, 0] },
               { "name": "arm", "parent": "body", "sprite": "Pictures/pattern2", "position": [30, 40],
                 "pivot": [0.1, 0.5] } ],
    "clips": [ { "name": "idle", "duration": 0.4, "loop": true,
                 "parts": { "arm": { "rotation": [ { "time": 0, "value": 0 }, { "time": 0.2, "value": -40 },
                                                   { "time": 0.4, "value": 0 } ] },
                            "body": { "position": [ { "time": 0, "value": [0, 0] }, { "time": 0.2, "value": [3, 7] },
                                                    { "time": 0.4, "value": [0, 0] } ] } } } ] })");
  std::string error;
  const std::shared_ptr<const engine::SkeletonData> data = engine::SkeletonData::FromJson(doc, error);
  ASSERT_NE(data, nullptr) << error;
  engine::Image* backdrop = Picture("Backdrop", 40, 100, 640, 1000, "flat");
  auto* figure = Place("Figure", 300, 600, 10, 10)->AddComponent<engine::SkeletonAnimation>();
  figure->skeletonData = data;
  figure->Initialize(true);
  ASSERT_NE(figure->SetAnimation(0, "idle", true), nullptr);
  engine::Image* over = Picture("Over", 280, 560, 60, 60, "pattern");
  over->color({1, 1, 1, 0.5f});

  scene_->StepFigures(0.05);
  auto copied = [&] { return scene_->figuresCopied() + scene_->rectanglesCopied(); };
  int64_t copiedBefore = 0;
  for (int frame = 0; frame < 90; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    if (frame == 50) backdrop->color({0.6f, 0.8f, 1, 1});             // beneath: every kept pose is stale
    if (frame == 70) over->transform().anchoredPosition({290, 590});  // over it: the poses still hold
    if (frame == 50) copiedBefore = copied();
    EXPECT_EQ(KeptAgainstWhole(), 0);
  }
  // 0.4 s loops of 8 steps at 60 frames a second: from the second loop on, poses come back.
  EXPECT_GE(copiedBefore, 6);
  EXPECT_GT(copied(), copiedBefore + 2);
  scene_->StepFigures(0);
  EXPECT_EQ(KeptAgainstWhole(), 0) << "back to the clock's poses";
}

// A turned part of a figure shows the pixels SDL's own tinted, blended triangles give it: at many
// angles, tinted and see-through, over a backdrop, whole and when only a rectangle cutting through
// the figure is redrawn.
TEST_F(RendererTest, TurnedFigurePartsShowWhatTheirTrianglesWouldShow) {
  const auto doc = nlohmann::json::parse(R"({
    "parts": [ { "name": "body", "sprite": "Pictures/pattern3", "position": [0, 0], "rotation": 12.5 },
               { "name": "arm", "parent": "body", "sprite": "Pictures/pattern2", "position": [30, 40],
                 "pivot": [0.1, 0.5], "color": [1, 0.6, 0.4, 0.7] },
               { "name": "hand", "parent": "arm", "sprite": "Pictures/pattern", "position": [35, -5],
                 "scale": [0.6, 1.4], "rotation": -71 },
               { "name": "upright", "sprite": "Pictures/flat", "position": [-50, 20], "color": [1, 1, 1, 0.5] } ],
    "clips": [ { "name": "wave", "duration": 1.0, "loop": true,
                 "parts": { "arm": { "rotation": [ { "time": 0, "value": 0 }, { "time": 1.0, "value": -360 } ] },
                            "body": { "position": [ { "time": 0, "value": [0, 0] }, { "time": 0.5, "value": [13, 7] },
                                                    { "time": 1.0, "value": [0, 0] } ] } } } ] })");
  std::string error;
  const std::shared_ptr<const engine::SkeletonData> data = engine::SkeletonData::FromJson(doc, error);
  ASSERT_NE(data, nullptr) << error;
  Picture("Backdrop", 40, 100, 640, 1000, "pattern");
  auto* figure = Place("Figure", 300, 600, 10, 10)->AddComponent<engine::SkeletonAnimation>();
  figure->skeletonData = data;
  figure->Initialize(true);
  ASSERT_NE(figure->SetAnimation(0, "wave", true), nullptr);
  engine::Image* mover = Picture("Mover", 250, 560, 40, 40, "flat");

  std::vector<uint32_t> asTriangles;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    // Each frame drawn both ways at the same moment of the clip.
    scene_->TurnedPartsAsTriangles(true);
    Frame();
    asTriangles = pixels_;
    scene_->TurnedPartsAsTriangles(false);
    figure->timeScale = 0;
    Frame();
    figure->timeScale = 1;
    int bad = 0, worst = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      if (pixels_[i] == asTriangles[i]) continue;
      ++bad;
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((pixels_[i] >> shift) & 255) -
                                         static_cast<int>((asTriangles[i] >> shift) & 255)));
    }
    EXPECT_EQ(bad, 0) << "the largest difference in a channel: " << worst;
    EXPECT_EQ(KeptAgainstWhole(), 0);
  }
  // The figure standing still and a rectangle through it redrawn on its own, its see-through part
  // reaching out of it: the kept picture is the frame drawn whole.
  figure->timeScale = 0;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(testing::Message() << "still, frame " << frame);
    mover->transform().anchoredPosition({250 + 6.0f * static_cast<float>(frame), 560});
    EXPECT_EQ(KeptAgainstWhole(), 0);
    if (frame > 0) {
      EXPECT_LT(scene_->redrawnPixels(), 100 * 100);
    }
  }
}

// Figures are found again when one is added to an object already shown, or removed from it,
// though no object came, went or moved.
TEST_F(RendererTest, AFigureAddedToAShownObjectShowsAndOneRemovedGoes) {
  const auto doc = nlohmann::json::parse(R"({
    "parts": [ { "name": "body", "sprite": "Pictures/pattern3", "position": [0, 0] } ],
    "clips": [ { "name": "idle", "duration": 0.4, "loop": true, "parts": {} } ] })");
  std::string error;
  const std::shared_ptr<const engine::SkeletonData> data = engine::SkeletonData::FromJson(doc, error);
  ASSERT_NE(data, nullptr) << error;
  Picture("Backdrop", 40, 100, 640, 1000, "flat");
  engine::GameObject* holder = Place("Holder", 300, 600, 10, 10);
  Frame();
  const std::vector<uint32_t> bare = pixels_;
  auto differing = [&] {
    int n = 0;
    for (std::size_t i = 0; i < bare.size(); ++i) n += (pixels_[i] | 0xFF000000u) != (bare[i] | 0xFF000000u) ? 1 : 0;
    return n;
  };
  auto* figure = holder->AddComponent<engine::SkeletonAnimation>();
  figure->skeletonData = data;
  figure->Initialize(true);
  ASSERT_NE(figure->SetAnimation(0, "idle", true), nullptr);
  Frame();
  EXPECT_GT(differing(), 400) << "the figure added does not show";
  engine::Destroy(figure);
  Frame();
  Frame();
  EXPECT_EQ(differing(), 0) << "the figure removed still shows";
}

// A picture shown at two sizes whose draws come in turns (the window redraws only what changed)
// settles at the larger, instead of being rastered again at every still moment; left at the
// smaller alone, it settles there after a while.
TEST_F(RendererTest, APictureShownAtTwoSizesSettlesOnce) {
  const auto sprite = engine::Sprite::Load("Pictures/pattern");
  ASSERT_TRUE(sprite && sprite->texture());
  const auto& texture = sprite->texture();
  frontend::TextureCache& cache = scene_->textures();
  const glm::vec2 one(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  auto drawn = [&](std::initializer_list<float> scales) {
    for (float s : scales) cache.Get(texture, one * s);
    cache.EndFrame();
    return cache.Settle();
  };
  EXPECT_FALSE(drawn({1.0f}));
  EXPECT_TRUE(drawn({1.0f, 1.1f})) << "redone at the larger size";
  int redone = 0;
  for (int frame = 0; frame < 20; ++frame) redone += drawn({frame % 2 == 0 ? 1.0f : 1.1f}) ? 1 : 0;
  EXPECT_EQ(redone, 0) << "drawn at both sizes in turns";
  EXPECT_EQ(cache.rasterisations(), 2);
  bool settled = false;
  for (int frame = 0; frame < 1000 && !settled; ++frame) settled = drawn({1.0f});
  EXPECT_TRUE(settled) << "left at the smaller size alone";
}

// A figure's part changes size with its pose, in a quick loop or a slow one. Settled at a still
// moment (the window's gold ticks), it is rastered once, at the largest it was drawn at lately; at
// the last pose's size it would be rastered anew at the next still moment, and each new raster
// draws the whole window again and loses every kept pose.
TEST_F(RendererTest, APictureChangingSizeWithItsPoseSettlesOnceAtItsLargest) {
  frontend::TextureCache& cache = scene_->textures();
  struct Case {
    const char* loop;
    int frames;  // one round of the loop
  };
  for (const Case& c : {Case{"quick", 6}, Case{"slow, its largest pose rarer than every 120 frames", 400}}) {
    SCOPED_TRACE(c.loop);
    const std::string name = std::string("Pictures/part") + std::to_string(c.frames);
    t.WriteAsset(name + ".svg", kPattern);
    const auto sprite = engine::Sprite::Load(name);
    ASSERT_TRUE(sprite && sprite->texture());
    const auto& texture = sprite->texture();
    const glm::vec2 one(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto scaleAt = [&](int frame) {  // 1 up to 1.03 and back down, once a round
      const int at = frame % c.frames;
      const float half = static_cast<float>(c.frames) / 2;
      return 1 + 0.03f * (1 - std::fabs(static_cast<float>(at) - half) / half);
    };
    int frame = 0;
    auto draw = [&] {
      cache.Get(texture, one * scaleAt(frame++));
      cache.EndFrame();
    };
    while (frame < c.frames) draw();  // one round, drawn from the first pose's raster
    const int before = cache.rasterisations();
    for (int still = 0; still < 60; ++still) {
      for (int i = 0; i < c.frames / 6 + 5; ++i) draw();
      cache.Settle();
      draw();  // the settled raster is made
    }
    EXPECT_EQ(cache.rasterisations() - before, 1);
  }
}

// The large pictures of a screen's first frame are kept in the data folder: the next run's first
// frame copies them, pixel for pixel the raster; a copy that was damaged, or one of a picture whose
// file has changed since, is not used but rastered again. Small pictures are not kept.
TEST_F(RendererTest, AScreensLargePicturesAreKeptForTheNextRun) {
  t.WriteAsset("Pictures/big.svg", kPattern);
  Picture("Big", 100, 300, 500, 500, "big");
  Picture("Small", 650, 300, 40, 40, "pattern");
  const std::filesystem::path kept = t.dataDir() / "rasters";
  auto keptFiles = [&] {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(kept, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      files.push_back(it->path());
    return files;
  };
  auto aNewRun = [&](int copies, const std::string& file, std::size_t files = 1) {
    scene_ = std::make_unique<frontend::SceneRenderer>(renderer_, *fonts_);
    Frame();
    EXPECT_EQ(scene_->textures().rasterisations(), 2);
    EXPECT_EQ(scene_->textures().keptCopies(), copies);
    const std::vector<uint32_t> raster = Raster(500, 500, file);
    ASSERT_EQ(raster.size(), 500u * 500u);
    EXPECT_EQ(Mismatches(Column(100), Row(800), raster, 500, 500, 500), 0);
    EXPECT_EQ(keptFiles().size(), files) << "the large picture alone is kept, once";
  };
  {
    SCOPED_TRACE("the first run");
    aNewRun(0, "big");
  }
  {
    SCOPED_TRACE("the next run");
    aNewRun(1, "big");
  }
  {
    SCOPED_TRACE("a damaged copy");
    const std::filesystem::path file = keptFiles().at(0);
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 500 * 250 * 4, SEEK_SET);
    const int c = std::fgetc(f);
    std::fseek(f, 500 * 250 * 4, SEEK_SET);
    std::fputc(c ^ 0x55, f);
    std::fclose(f);
    aNewRun(0, "big");
    aNewRun(1, "big");
  }
  {
    SCOPED_TRACE("a changed picture");
    t.WriteAsset("Pictures/big.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" )"
                 R"(fill="#30a040"/><circle cx="12" cy="20" r="7" fill="#fff"/></svg>)");
    aNewRun(0, "big", 2);  // the old raster stays until the folder outgrows its share
  }
}

// The kept rasters stay under their share of the disk: past it the oldest go.
TEST(RasterStoreTest, TheOldestRastersGoPastTheLimit) {
  testing_support::TempDir dir;
  const frontend::RasterStore store(dir.path() / "rasters", (3u << 20) + (1u << 19));               // room for three
  SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);  // 1 MB
  ASSERT_NE(raster, nullptr);
  SDL_FillRect(raster, nullptr, 0xFF336699u);
  const std::vector<std::string> pictures{"<svg>1</svg>", "<svg>2</svg>", "<svg>3</svg>", "<svg>4</svg>"};
  auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(10);
  for (const std::string& svg : pictures) {
    store.Keep(svg, 512, 512, *raster);
    // Written an hour apart, however fast this runs.
    for (const auto& entry : std::filesystem::directory_iterator(store.folder()))
      if (std::filesystem::last_write_time(entry.path()) > when + std::chrono::minutes(30))
        std::filesystem::last_write_time(entry.path(), when);
    when += std::chrono::hours(1);
  }
  std::vector<bool> found;
  for (const std::string& svg : pictures) {
    SDL_Surface* copy = store.Find(svg, 512, 512);
    found.push_back(copy != nullptr);
    if (copy != nullptr) {
      EXPECT_EQ(static_cast<const uint32_t*>(copy->pixels)[1000], 0xFF336699u);
      SDL_FreeSurface(copy);
    }
  }
  EXPECT_EQ(found, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(store.Find("<svg>4</svg>", 512, 511), nullptr) << "another size is another raster";
  SDL_FreeSurface(raster);
}

}  // namespace

namespace {

// While the window is resized every frame shows another scale: labels are then drawn from a few
// stepped pictures, and at their exact size once the window stands still.
TEST_F(RendererTest, ResizingReusesStepPicturesAndSettlesAtTheExactSize) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->problem();
  auto* label = Place("Label", 100, 600, 300, 60)->AddComponent<engine::Text>();
  label->fontSize(40);
  label->text("金币 100");
  Frame();
  for (int step = 1; step <= 20; ++step) {
    engine::Screen::SetSize(kWidth - step * 8, kHeight - step * 14);
    Frame();
  }
  EXPECT_LE(scene_->textCacheSize(), 5u) << "a picture for every size of the drag";
  const std::size_t during = scene_->textCacheSize();
  const uint64_t still = Frame();
  EXPECT_TRUE(scene_->Settle());
  EXPECT_NE(Frame(), still) << "the window would not draw the label at its size";
  EXPECT_EQ(scene_->textCacheSize(), during + 1);
  EXPECT_FALSE(scene_->Settle());
}

// An overlay with a hole ("_MaskType", "_Origin" in the canvas's own space, centre at the middle):
// it covers the screen but for the hole, wherever the hole stands. Rim points computed at the
// screen's edge can land a rounding error outside it, which SDL refuses for the whole draw; these
// holes are ones the tutorial drew that way.
TEST_F(RendererTest, AnOverlayWithAHoleCoversAllButTheHole) {
  struct Case {
    float type;
    glm::vec4 origin;
    glm::vec2 inside;  // canvas units from the middle
  };
  const Case cases[] = {
      {0, {222, -408, 141.4f, 20}, {222, -408}},   {0, {262, 338, 80.4f, 20}, {262, 338}},
      {0, {-288, -574, 117.5f, 20}, {-288, -574}}, {0, {0, 308, 158.8f, 20}, {0, 308}},
      {1, {-100, -50, 100, 50}, {0, 0}},
  };
  engine::Image* overlay = Picture("Overlay", 0, 0, kWidth, kHeight, "");
  auto material = engine::Material::Create("UI/GuideMask");
  overlay->material(material);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hole " << c.type << " at " << c.origin.x << ", " << c.origin.y);
    material->SetFloat("_MaskType", c.type);
    material->SetVector("_Origin", c.origin);
    Frame();
    const glm::vec2 in = c.inside + glm::vec2(kWidth / 2, kHeight / 2);
    EXPECT_EQ(At(Column(in.x), Row(in.y)), kCanvas) << "the hole shows what is below";
    // The far corner from the hole is covered.
    const int x = in.x < kWidth / 2 ? kWidth - 2 : 1, y = in.y < kHeight / 2 ? 1 : kHeight - 2;
    EXPECT_EQ(At(x, y), 0xFFFFFFFFu) << "the overlay is drawn";
  }
  // Seen through, the overlay is one colour everywhere beyond the hole's rim: its pieces neither
  // overlap nor leave a gap between them.
  overlay->color({0.2f, 0.4f, 0.6f, 0.5f});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seen through, hole " << c.type << " at " << c.origin.x << ", " << c.origin.y);
    material->SetFloat("_MaskType", c.type);
    material->SetVector("_Origin", c.origin);
    Frame();
    const glm::vec2 mid(kWidth / 2, kHeight / 2);
    const int x = c.inside.x < 0 ? kWidth - 2 : 1, y = c.inside.y < 0 ? 1 : kHeight - 2;
    const uint32_t overlayColour = At(x, y);
    EXPECT_NE(overlayColour, kCanvas);
    int odd = 0;
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        const glm::vec2 p(static_cast<float>(px) + 0.5f - mid.x, static_cast<float>(kHeight - py) - 0.5f - mid.y);
        const bool beyond = c.type == 0 ? glm::length(p - glm::vec2(c.origin)) > c.origin.z + c.origin.w + 1.5f
                                        : p.x < c.origin.x - 1.5f || p.x > c.origin.z + 1.5f ||
                                              p.y < c.origin.y - 1.5f || p.y > c.origin.w + 1.5f;
        if (beyond && At(px, py) != overlayColour) ++odd;
      }
    EXPECT_EQ(odd, 0);
  }
}

}  // namespace

// The window keeps its picture and redraws only the rectangles where something changed. Frame
// after frame, with a picture moving over a still backdrop, across a picture drawn from a larger
// raster, a turned one, a masked one and a label, and a fade, a picture switched on, and a screen
// brought over everything, the kept picture is the one drawn whole, pixel for pixel: on the
// window's own pixels (SDL's software renderer) and in a texture of ours copied to the window
// (every other renderer).
TEST_F(RendererTest, TheKeptPictureIsTheWholeFrameDrawnAgain) {
  Picture("Backdrop", 40, 100, 640, 1000, "flat");
  Picture("Large", 60, 700, 200, 200, "pattern2");
  Picture("FromLarger", 230.4f, 500.6f, 90, 90, "pattern2");  // a copy of the larger raster, shrunk
  Picture("Turned", 400, 400, 120, 60, "pattern3")->transform().localEulerAngles({0, 0, 33});
  auto* mask = Place("Mask", 100, 200, 150, 150);
  mask->AddComponent<engine::RectMask2D>();
  auto* masked = engine::GameObject::Create("Masked", mask);
  masked->transform().isRect(true);
  masked->transform().sizeDelta({260, 260});
  masked->AddComponent<engine::Image>()->sprite(engine::Sprite::Load("Pictures/pattern"));
  if (fonts_->ok()) {
    auto* label = Place("Label", 300, 250, 300, 60)->AddComponent<engine::Text>();
    label->fontSize(36);
    label->text("金币 100");
  }
  engine::Image* fading = Picture("Fading", 500, 800, 80, 80, "pattern3");
  engine::Image* later = Picture("Later", 520, 150, 60, 60, "flat");
  later->gameObject().SetActive(false);
  engine::Image* mover = Picture("Mover", 0, 0, 70, 70, "pattern");
  engine::Image* front = Picture("Front", 0, 0, 720, 1280, "flat");
  front->gameObject().SetActive(false);

  std::vector<uint32_t> kept(static_cast<std::size_t>(kWidth) * kHeight), whole(kept.size()), readBack, before;
  for (const bool inTexture : {false, true}) {
    SCOPED_TRACE(inTexture ? "kept in a texture" : "kept on the window");
    scene_ = std::make_unique<frontend::SceneRenderer>(renderer_, *fonts_);
    if (inTexture) scene_->KeepOnWindow(false);
    for (int step = 0; step < 14; ++step) {
      SCOPED_TRACE(testing::Message() << "frame " << step);
      const float s = static_cast<float>(step);
      mover->transform().anchoredPosition({120.3f + 37.7f * s, 180.6f + 53.1f * s});
      mover->transform().localEulerAngles({0, 0, step % 3 == 2 ? 10.0f * s : 0.0f});
      fading->color({1, 1, 1, 1 - 0.07f * s});
      later->gameObject().SetActive(step >= 6);
      front->gameObject().SetActive(step == 10);
      t->RunFrame();
      scene_->Prepare(View());
      scene_->DrawChanges();
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, kept.data(), kWidth * 4);
      // What the page's check reads: the kept picture itself, which the window shows.
      int w = 0, h = 0, differ = 0;
      ASSERT_TRUE(scene_->ReadKept(readBack, w, h));
      ASSERT_TRUE(w == kWidth && h == kHeight) << w << " x " << h;
      for (std::size_t i = 0; i < kept.size(); ++i) differ += (kept[i] | 0xFF000000u) != (readBack[i] | 0xFF000000u);
      EXPECT_EQ(differ, 0) << "pixels of the kept picture read back that the window does not show";
      // Only the rectangles redrawn are sent to the display: every pixel that changed lies in one.
      if (!inTexture && !before.empty()) {
        int unsent = 0;
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
            if ((kept[i] | 0xFF000000u) == (before[i] | 0xFF000000u)) continue;
            const SDL_Point p{x, y};
            bool sent = false;
            for (const SDL_Rect& r : scene_->redrawnRects()) sent = sent || SDL_PointInRect(&p, &r) == SDL_TRUE;
            unsent += sent ? 0 : 1;
          }
        EXPECT_EQ(unsent, 0) << "changed pixels outside the rectangles redrawn";
      }
      before = inTexture ? std::vector<uint32_t>{} : kept;
      SDL_SetRenderTarget(renderer_, target_);
      scene_->Draw();
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, whole.data(), kWidth * 4);
      SDL_SetRenderTarget(renderer_, nullptr);
      scene_->EndFrame();
      int bad = 0, firstBad = -1;
      for (std::size_t i = 0; i < kept.size(); ++i)
        if ((kept[i] | 0xFF000000u) != (whole[i] | 0xFF000000u) && bad++ == 0) firstBad = static_cast<int>(i);
      EXPECT_EQ(bad, 0) << "first at " << firstBad % kWidth << ", " << firstBad / kWidth;
      // Drawn whole: the first frame, the next (whose stretched pictures are made then), the one a
      // picture came on, and the screen in front, the frame it went and the next (its larger raster
      // of the backdrop's file redid the stretches). All others in part, and they must have been.
      const bool drawnWhole = step <= 1 || step == 6 || (step >= 10 && step <= 12);
      if (!drawnWhole) {
        EXPECT_LT(scene_->redrawnPixels(), kWidth * kHeight / 4);
      }
    }
  }
}

// A picture shown smaller than its raster is copied from a stretch of it made once. Another
// picture going (its texture released) must not take that stretch away from under a frame drawn in
// part: drawn through SDL's own stretch instead, cut by a rectangle redrawn across it, the picture
// lands a pixel apart from the rest of it kept from before.
TEST_F(RendererTest, APictureKeptFromItsStretchStaysWholeWhenAnotherGoes) {
  Picture("Backdrop", 40, 100, 640, 1000, "flat");
  Picture("Large", 60, 700, 400, 400, "pattern2");
  Picture("Shrunk", 300.4f, 300.6f, 170, 170, "pattern2");  // copied from a stretch of the larger raster
  engine::Image* going = Picture("Going", 560, 150, 60, 60, "pattern3");
  engine::Image* mover = Picture("Mover", 0, 0, 40, 40, "");  // a plain fill, crossing the shrunk one's edge
  for (int step = 0; step < 10; ++step) {
    SCOPED_TRACE(testing::Message() << "frame " << step);
    const float s = static_cast<float>(step);
    mover->transform().anchoredPosition({280.0f + 3 * s, 330.0f + 11 * s});
    if (step == 4) {
      going->sprite(nullptr);
      engine::Resources::UnloadUnusedAssets();
    }
    EXPECT_EQ(KeptAgainstWhole(), 0);
    // Only the frames that must be are drawn whole: the first, and the next (its stretches made).
    if (step >= 2) {
      EXPECT_LT(scene_->redrawnPixels(), kWidth * kHeight / 4);
    }
  }
}
