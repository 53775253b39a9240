/*
 * Sets up SDL video, a hidden window, its renderer and the scene renderer in that order, then runs
 * frames on request. A frame is Prepare, a draw, a present and EndFrame, with the view transform
 * computed anew from engine::Screen. That screen state is static and shared, and the constructor
 * sets it to this view's output size. If setup stops early, ok_ stays false and the drawing calls
 * do nothing or return 0.
 */
#include "frontend/hidden_view.h"

#include <SDL.h>

#include "frontend/renderer.h"
#include "frontend/sdl_life.h"
#include "frontend/text.h"
#include "platform/screen.h"

namespace frontend {

struct HiddenView::Parts {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<SceneRenderer> scene;
  int width = 0, height = 0;
  // Set once the video subsystem is up, so the destructor quits only what was started.
  bool video = false;

  ViewTransform View() const {
    ViewTransform view;
    view.viewport = engine::Screen::canvasViewport();
    view.scale = engine::Screen::scaleFactor();
    view.drawableHeight = static_cast<float>(height);
    return view;
  }
};

HiddenView::HiddenView(int width, int height, bool offscreen) : parts_(std::make_unique<Parts>()) {
  // Hints come before the calls that read them: the video driver is chosen at initialisation, the
  // render driver when the renderer is created.
  if (offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem_ = SDL_GetError();
    return;
  }
  parts_->video = true;
  parts_->window = SDL_CreateWindow("jiachu", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  if (parts_->window == nullptr) {
    problem_ = SDL_GetError();
    return;
  }
  parts_->renderer = CreateWindowRenderer(parts_->window, false);
  if (parts_->renderer == nullptr) {
    problem_ = SDL_GetError();
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(parts_->renderer, &info) == 0) renderer_ = info.name;
  // The size is asked of the renderer, since its output in pixels can differ from the window size
  // requested.
  SDL_GetRendererOutputSize(parts_->renderer, &parts_->width, &parts_->height);
  engine::Screen::SetSize(parts_->width, parts_->height);
  parts_->fonts = std::make_unique<FontLibrary>();
  parts_->scene = std::make_unique<SceneRenderer>(parts_->renderer, *parts_->fonts);
  ok_ = true;
}

// Runs after a partial setup too, hence the null checks. The scene goes first because it was built
// on the fonts and the renderer.
HiddenView::~HiddenView() {
  parts_->scene.reset();
  parts_->fonts.reset();
  if (parts_->renderer != nullptr) SDL_DestroyRenderer(parts_->renderer);
  if (parts_->window != nullptr) SDL_DestroyWindow(parts_->window);
  if (parts_->video) QuitSdl(SDL_INIT_VIDEO);
}

uint64_t HiddenView::Prepare() { return ok_ ? parts_->scene->Prepare(parts_->View()) : 0; }

uint64_t HiddenView::DrawFrame() {
  if (!ok_) return 0;
  const uint64_t signature = parts_->scene->Prepare(parts_->View());
  parts_->scene->Draw();
  SDL_RenderPresent(parts_->renderer);
  parts_->scene->EndFrame();
  return signature;
}

void HiddenView::StepFigures(double period) {
  if (ok_) parts_->scene->StepFigures(period);
}

uint64_t HiddenView::DrawChanges() {
  if (!ok_) return 0;
  const uint64_t signature = parts_->scene->Prepare(parts_->View());
  parts_->scene->DrawChanges();
  SDL_RenderPresent(parts_->renderer);
  parts_->scene->EndFrame();
  return signature;
}

int64_t HiddenView::redrawnPixels() const { return ok_ ? parts_->scene->redrawnPixels() : 0; }

void HiddenView::Finish() {
  if (!ok_) return;
  uint32_t pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  // Reading back forces queued drawing to complete, so a timing that ends here includes it; the
  // pixel itself is discarded.
  SDL_RenderReadPixels(parts_->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

}  // namespace frontend
