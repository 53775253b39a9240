#include "frontend/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/audio_output.h"
#include "frontend/pace.h"
#include "frontend/renderer.h"
#include "frontend/sdl_life.h"
#include "frontend/text.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/sanitizer.h"
#include "platform/screen.h"
#include "platform/web_storage_settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace frontend {
namespace {

using engine::KeyCode;

// While only the figures' idle loops move (FiguresPace), frames come at this pace, a third of the
// work of 60 a second. The quickest idle parts (the wife's and the son's heads) move about a pixel
// a frame here, so no step shows; at 10 a second they would jump two.
constexpr double kFiguresOnlyPeriod = 1.0 / 20;

#ifdef __EMSCRIPTEN__
class Window;
Window* g_pageWindow = nullptr;  // the page's window, for the page's calls below
#endif

KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key, where there is one
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

SDL_Keycode ToSdl(KeyCode k) {
  const int n = static_cast<int>(k);
  if (n >= static_cast<int>(KeyCode::A) && n <= static_cast<int>(KeyCode::Z))
    return SDLK_a + (n - static_cast<int>(KeyCode::A));
  if (n >= static_cast<int>(KeyCode::Alpha0) && n <= static_cast<int>(KeyCode::Alpha9))
    return SDLK_0 + (n - static_cast<int>(KeyCode::Alpha0));
  if (n >= static_cast<int>(KeyCode::F1) && n <= static_cast<int>(KeyCode::F12))
    return SDLK_F1 + (n - static_cast<int>(KeyCode::F1));
  switch (k) {
    case KeyCode::Escape: return SDLK_ESCAPE;
    case KeyCode::Return: return SDLK_RETURN;
    case KeyCode::Backspace: return SDLK_BACKSPACE;
    case KeyCode::Tab: return SDLK_TAB;
    case KeyCode::Space: return SDLK_SPACE;
    case KeyCode::Delete: return SDLK_DELETE;
    case KeyCode::UpArrow: return SDLK_UP;
    case KeyCode::DownArrow: return SDLK_DOWN;
    case KeyCode::LeftArrow: return SDLK_LEFT;
    case KeyCode::RightArrow: return SDLK_RIGHT;
    default: return SDLK_UNKNOWN;
  }
}

// A short shake of the whole view, the desktop's stand-in for the phone's buzz.
struct Shake {
  static constexpr double kDuration = 0.3;
  static constexpr float kAmplitude = 9;  // canvas units
  double startedAt = -1;
  bool Active(double now) const { return startedAt >= 0 && now - startedAt < kDuration; }
  glm::vec2 Offset(double now, float scale) const {
    if (!Active(now)) return {0, 0};
    const auto t = static_cast<float>((now - startedAt) / kDuration);
    const float fade = (1 - t) * (1 - t);
    const float phase = t * 6.2831853f * 7;
    return glm::vec2(std::sin(phase), std::cos(phase * 1.3f) * 0.5f) * kAmplitude * fade * scale;
  }
};

class Window {
 public:
  Window(engine::Engine& engine, const WindowOptions& options)
      : engine_(engine), options_(options), checkKept_(options.checkKept) {}
  ~Window() { Close(); }
  WindowResult Run();
  // In a browser page: opens, then plays one frame per animation frame of the page. The window
  // lives on (the caller leaks it) for the page's life.
  WindowResult StartInPage();
  // The page's counts for its tests: frames run and drawn, the pace, the kept picture's checks.
  std::string PageStats() const;
  void CheckKeptPictures(bool on) { checkKept_ = on; }
  // Off: a frame on every animation frame of the browser, whatever moves (to see what it can hold).
  void PaceInPage(bool on) { pagePace_ = on; }

 private:
  engine::Engine& engine_;
  const WindowOptions& options_;
  WindowResult result_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<SceneRenderer> scene_;
  bool mixerInstalled_ = false;
  int systemId_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  float pointsToPixelsX_ = 1, pointsToPixelsY_ = 1;
  Shake shake_;
  uint64_t lastSignature_ = 0;
  bool forceDraw_ = true;
  bool drewThisFrame_ = false;
  uint64_t lastStill_ = 0;
  FiguresPace pace_;
  bool pointerHeld_ = false;
  std::optional<SDL_FingerID> finger_;
  std::optional<glm::vec2> pendingMove_;
  double period_ = 1.0 / 60;
  bool vsynced_ = false;         // the present waits for the display's refresh
  bool partialPresent_ = false;  // SDL's software renderer, drawing on the window's surface
  FramePacer pacer_;
  double start_ = 0;
  std::size_t nextScript_ = 0;
  // In a page: frames run every this many animation frames of the browser, and how long one is.
  int pageEvery_ = 1;
  double pageLastCall_ = 0;
  double animationPeriod_ = 1.0 / 60;
  bool pagePace_ = true;
  // On request (an option, or the page's call): every drawn frame's kept picture is compared with
  // the frame drawn whole.
  bool checkKept_ = false;
  std::vector<uint32_t> keptPixels_, wholePixels_;

  bool Open();
  void MakeScene();
  // Opens the window and runs the caller's opening hook; false (with the result set) when either fails.
  bool Begin();
  // At most `limit`, less when the next scripted event falls due sooner (in game time).
  int MillisecondsToNextScriptEvent(int limit) const;
  int MillisecondsToNextStep(double spent) const;
  void Close();
  void UpdateScreen();
  ViewTransform View() const;
  void RenderSystem();
  // Shows the frame drawn: with SDL's software renderer drawing on the window's own pixels, only
  // the rectangles redrawn go to the display.
  void Present();
  bool Pump(bool& quit);
  // Waits for the next frame's deadline, a refresh period after the last one's.
  void AwaitNextFrame(std::chrono::steady_clock::time_point frameStart);
  // One turn of the loop: script events due, the before-frame hook, input, the engine's frame.
  // False when the run is over.
  bool Frame(bool& quit, bool& input);
  void Handle(const SDL_Event& e, bool& quit, bool& input);
  glm::vec2 PointsToPixels(float x, float y) const {
    return {x * pointsToPixelsX_, static_cast<float>(drawableHeight_) - y * pointsToPixelsY_};
  }
  void PushScriptEvent(const ScriptEvent& event);
  void OpenSound();
  bool Screenshot(const std::filesystem::path& file, std::string& error);
  double Now() const { return engine_.time().unscaledTime; }
  // After a page's frame: how many of the browser's animation frames go by before the next one.
  void PacePage(bool input);
  static int WakePage(void* self, SDL_Event* e);
  void CheckKept();
  // The clock of scripts and of the run's length: game time, which a heavy frame holds back.
  double GameNow() const { return engine_.time().time; }
};

bool Window::Open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (options_.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  // Finding and opening the fonts takes a while; it needs nothing of the window, so it runs while
  // the window and its renderer are made (the page has no threads: there it waits its turn).
#ifdef __EMSCRIPTEN__
  constexpr auto kFontLaunch = std::launch::deferred;
#else
  constexpr auto kFontLaunch = std::launch::async;
#endif
  std::future<std::unique_ptr<FontLibrary>> fonts =
      std::async(kFontLaunch, [] { return std::make_unique<FontLibrary>(); });
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    result_.error = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;

  // Portrait, at the design size scaled to fit the display (screenshots: the design size itself).
  const glm::vec2 design = engine::ScreenMetrics::kDesignResolution;
  int width = options_.width, height = options_.height;
  if (width <= 0 || height <= 0) {
    float fit = 1;
    SDL_Rect usable;
    if (options_.screenshot.empty() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
      fit = std::min(
          {1.0f, 0.92f * static_cast<float>(usable.h) / design.y, 0.95f * static_cast<float>(usable.w) / design.x});
    width = std::max(1, static_cast<int>(std::lround(design.x * fit)));
    height = std::max(1, static_cast<int>(std::lround(design.y * fit)));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options_.hidden || options_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ =
      SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    result_.error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  renderer_ = CreateWindowRenderer(window_, options_.vsync);
  if (renderer_ == nullptr) {
    result_.error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    result_.renderer = info.name;
    // SDL's software renderer says it syncs when asked to, but its present does not wait.
    vsynced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    partialPresent_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && !engine::RunsInBrowser();
  }
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) period_ = 1.0 / mode.refresh_rate;

  fonts_ = fonts.get();
  if (!fonts_->ok()) std::fprintf(stderr, "jiachu: %s; texts will not show\n", fonts_->problem().c_str());
  MakeScene();
  UpdateScreen();

  systemId_ = engine_.AddSystem(engine::FramePhase::Render, [this] { RenderSystem(); });
  return true;
}

void Window::MakeScene() {
  scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
#ifdef __EMSCRIPTEN__
  // The page made its canvas's WebGL keep the drawing buffer between frames (web/index.html): the
  // picture stays on the canvas itself, and only what changed is drawn on it. Otherwise it would
  // be kept in a texture copied over the whole canvas every frame, which costs a software GL
  // (a phone's browser without a graphics driver, the tests' chromium) more than the frame itself.
  const bool kept = EM_ASM_INT({
    const gl = Module['preinitializedWebGLContext'];
    return gl && !gl.isContextLost() && gl.getContextAttributes().preserveDrawingBuffer ? 1 : 0;
  });
  if (kept && result_.renderer == "opengles2") scene_->KeepOnWindow(true);
#endif
}

void Window::Close() {
  if (systemId_ != 0) engine_.RemoveSystem(systemId_);
  systemId_ = 0;
  // The mixer goes while its device is still open; whatever plays moves to the silent output.
  if (mixerInstalled_) engine::Audio::SetOutput(std::make_unique<engine::SilentAudioOutput>());
  mixerInstalled_ = false;
  scene_.reset();
  fonts_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) QuitSdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

void Window::UpdateScreen() {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &drawableWidth_, &drawableHeight_);
  drawableWidth_ = std::max(1, drawableWidth_);
  drawableHeight_ = std::max(1, drawableHeight_);
  // High-density screens: the drawable has more pixels than the window has points.
  pointsToPixelsX_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, ww));
  pointsToPixelsY_ = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, wh));
  engine::Screen::SetSize(drawableWidth_, drawableHeight_);
  engine::Screen::SetPixelsPerPoint(pointsToPixelsY_);
  forceDraw_ = true;
}

ViewTransform Window::View() const {
  ViewTransform view;
  view.viewport = engine::Screen::canvasViewport();
  view.scale = engine::Screen::scaleFactor();
  view.drawableHeight = static_cast<float>(drawableHeight_);
  view.offset = shake_.Offset(Now(), view.scale);
  return view;
}

// The engine's Render phase: draw only when the picture differs from the one on screen.
void Window::RenderSystem() {
  // Held through a frame that looks again: the figures' kept poses stay.
  scene_->StepFigures(pace_.held() ? kFiguresOnlyPeriod : 0);
  const uint64_t signature = scene_->Prepare(View());
  drewThisFrame_ = forceDraw_ || signature != lastSignature_;
  const uint64_t still = scene_->stillFingerprint();
  pace_.Seen(forceDraw_ || still != lastStill_);
  lastStill_ = still;
  if (!drewThisFrame_) {
    scene_->Settle();  // a picture left between raster sizes is redone and shows next frame
    return;
  }
  // A resized window, an exposed one or a reset renderer: the kept picture cannot be trusted.
  if (forceDraw_) scene_->Forget();
  scene_->DrawChanges();
  result_.redrawnMegapixels += static_cast<double>(scene_->redrawnPixels()) / 1e6;
  if (checkKept_) CheckKept();
  Present();
  scene_->EndFrame();
  lastSignature_ = signature;
  forceDraw_ = false;
  if (result_.drawnFrames++ == 0)
    result_.firstFrameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - options_.startedAt).count();
}

void Window::Present() {
  if (partialPresent_ && scene_->keptOnWindow()) {
    const std::vector<SDL_Rect>& rects = scene_->redrawnRects();
    // The queued drawing is done on the window's pixels first; then only what changed is sent.
    if (SDL_RenderFlush(renderer_) == 0 &&
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0)
      return;
  }
  SDL_RenderPresent(renderer_);
}

void Window::Handle(const SDL_Event& e, bool& quit, bool& input) {
  switch (e.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreen(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: forceDraw_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A press held while the window goes away must not stay held.
          if (pointerHeld_ || finger_) engine::Input::Reset();
          pointerHeld_ = false;
          finger_.reset();
          pendingMove_.reset();
          break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (e.type == SDL_RENDER_DEVICE_RESET) MakeScene();
      forceDraw_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input = true;
      if (pendingMove_) engine::Input::PointerMove(*pendingMove_);
      pendingMove_.reset();
      const glm::vec2 at = PointsToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        engine::Input::PointerDown(at);
        pointerHeld_ = true;
      } else if (pointerHeld_) {
        engine::Input::PointerUp(at);
        pointerHeld_ = false;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input = true;
      pendingMove_ = PointsToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down is the pointer; others are ignored until it lifts.
      const glm::vec2 at{e.tfinger.x * static_cast<float>(drawableWidth_),
                         (1 - e.tfinger.y) * static_cast<float>(drawableHeight_)};
      if (e.type == SDL_FINGERDOWN && !finger_ && !pointerHeld_) {
        finger_ = e.tfinger.fingerId;
        input = true;
        if (pendingMove_) engine::Input::PointerMove(*pendingMove_);
        pendingMove_.reset();
        engine::Input::PointerDown(at);
      } else if (finger_ && *finger_ == e.tfinger.fingerId) {
        input = true;
        if (e.type == SDL_FINGERMOTION) {
          pendingMove_ = at;
        } else if (e.type == SDL_FINGERUP) {
          if (pendingMove_) engine::Input::PointerMove(*pendingMove_);
          pendingMove_.reset();
          engine::Input::PointerUp(at);
          finger_.reset();
        }
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat != 0) break;
      const KeyCode key = FromSdl(e.key.keysym.sym);
      if (key == KeyCode::None) break;
      input = true;
      if (e.type == SDL_KEYDOWN)
        engine::Input::KeyDown(key);
      else
        engine::Input::KeyUp(key);
      break;
    }
    default: break;
  }
}

bool Window::Pump(bool& quit) {
  bool input = false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) Handle(e, quit, input);
  // Of many moves within one frame only the last matters.
  if (pendingMove_) engine::Input::PointerMove(*pendingMove_);
  pendingMove_.reset();
  return input;
}

void Window::PushScriptEvent(const ScriptEvent& event) {
  const Uint32 id = SDL_GetWindowID(window_);
  if (event.kind == ScriptEvent::Kind::Key) {
    for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = id;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = ToSdl(event.key);
      e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
      SDL_PushEvent(&e);
    }
    return;
  }
  // Canvas units (y down) to the window's points, through the same fit the player sees.
  const glm::vec2 canvas = DesignToCanvas(event.position, engine::Screen::canvasSize());
  const glm::vec2 pixels = engine::Screen::CanvasToScreen(canvas);
  const auto x = static_cast<Sint32>(std::lround(pixels.x / pointsToPixelsX_));
  const auto y = static_cast<Sint32>(std::lround((static_cast<float>(drawableHeight_) - pixels.y) / pointsToPixelsY_));
  auto button = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = id;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  };
  switch (event.kind) {
    case ScriptEvent::Kind::Click:
      button(SDL_MOUSEBUTTONDOWN);
      button(SDL_MOUSEBUTTONUP);
      break;
    case ScriptEvent::Kind::Down: button(SDL_MOUSEBUTTONDOWN); break;
    case ScriptEvent::Kind::Up: button(SDL_MOUSEBUTTONUP); break;
    case ScriptEvent::Kind::Move: {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.which = 0;
      e.motion.state = pointerHeld_ ? SDL_BUTTON_LMASK : 0;
      e.motion.x = x;
      e.motion.y = y;
      SDL_PushEvent(&e);
      break;
    }
    case ScriptEvent::Kind::Key: break;
  }
}

// The sound device opens once the first frame is on screen (it can take a while to answer); what
// started playing before moves over to it.
void Window::OpenSound() {
  if (!options_.sound || mixerInstalled_) return;
  engine::Audio::SetOutput(std::make_unique<MixerAudioOutput>([this] { shake_.startedAt = Now(); }));
  mixerInstalled_ = true;
}

bool Window::Screenshot(const std::filesystem::path& file, std::string& error) {
  // Drawn once more into a texture of our own: reading back a window that may be hidden or covered
  // is not reliable on every renderer.
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, drawableWidth_, drawableHeight_);
  if (target == nullptr || SDL_SetRenderTarget(renderer_, target) != 0) {
    error = std::string("cannot draw the screenshot: ") + SDL_GetError();
    if (target != nullptr) SDL_DestroyTexture(target);
    return false;
  }
  scene_->Prepare(View());
  scene_->Draw();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, drawableWidth_, drawableHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = surface != nullptr &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(target);
  if (!ok) {
    error = std::string("cannot read the screenshot back: ") + SDL_GetError();
  } else if (IMG_SavePNG(surface, file.c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    ok = false;
  }
  if (surface != nullptr) SDL_FreeSurface(surface);
  forceDraw_ = true;
  return ok;
}

bool Window::Begin() {
  if (!Open()) {
    result_.exitCode = 1;
    return false;
  }
  if (options_.onOpen) {
    std::string error;
    if (!options_.onOpen(error)) {
      result_.exitCode = 1;
      result_.error = error;
      return false;
    }
  }
  start_ = GameNow();
  return true;
}

void Window::AwaitNextFrame(std::chrono::steady_clock::time_point frameStart) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
  const Clock::time_point now = Clock::now();
  const Clock::time_point next = pacer_.Next(frameStart, now, period);
  if (pacer_.late()) ++result_.lateFrames;
  // Vsync, where the driver has it, held the present until the refresh: the display paces.
  if (!vsynced_ && next > now) std::this_thread::sleep_until(next);
}

int Window::MillisecondsToNextStep(double spent) const {
  // The figures step together at multiples of the period on the game's clock (StepFigures): the
  // next frame comes just after the next one, so that each frame shows one step.
  const double scale = engine_.time().timeScale;
  if (scale <= 0) return static_cast<int>((kFiguresOnlyPeriod - spent) * 1000);
  const double now = engine_.time().time + spent * scale;
  const double next = (std::floor(now / kFiguresOnlyPeriod) + 1) * kFiguresOnlyPeriod;
  return static_cast<int>(std::ceil((next - now) / scale * 1000)) + 1;
}

int Window::MillisecondsToNextScriptEvent(int limit) const {
  // The next tap is due in game time; at a time scale of 0 the game's clock stands and the limit
  // alone paces the frames.
  const double scale = engine_.time().timeScale;
  if (nextScript_ >= options_.script.size() || scale <= 0) return limit;
  const double left = (options_.script[nextScript_].at - (GameNow() - start_)) / scale;
  return std::min(limit, static_cast<int>(std::ceil(left * 1000)));
}

WindowResult Window::Run() {
  if (!Begin()) return result_;
  bool quit = false;
  while (!quit && !engine_.quitRequested()) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const auto frameBegan = std::chrono::steady_clock::now();
    bool input = false;
    if (!Frame(quit, input)) break;
    if (!options_.pace) continue;

    const bool idle = !drewThisFrame_ && !input && !forceDraw_ && !shake_.Active(Now());
    if (idle) {
      // Nothing changed on screen: sleep until an event comes (or a while passes, so that timers
      // in the game still run on time), or until the stepped figures' next step.
      const int wait = MillisecondsToNextScriptEvent(
          pace_.held() && scene_->stepsFigures() ? std::min(options_.idleWaitMilliseconds, MillisecondsToNextStep(0))
                                                 : options_.idleWaitMilliseconds);
      if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
    } else {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
      if (pace_.slow() && !input && !shake_.Active(Now())) {
        // Only the idle loops move: the slower pace, woken at once by any event.
        const int wait = MillisecondsToNextScriptEvent(MillisecondsToNextStep(spent));
        if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
      } else {
        AwaitNextFrame(frameBegan);
        continue;
      }
    }
    pacer_.Reset();
  }
  if (!options_.screenshot.empty()) {
    std::string error;
    if (!Screenshot(options_.screenshot, error)) {
      result_.exitCode = 1;
      result_.error = error;
    }
  }
  return result_;
}

bool Window::Frame(bool& quit, bool& input) {
  while (nextScript_ < options_.script.size() && options_.script[nextScript_].at <= GameNow() - start_ + 1e-9)
    PushScriptEvent(options_.script[nextScript_++]);
  if (options_.beforeFrame) options_.beforeFrame();
  input = Pump(quit);
  if (quit) return false;
  engine_.RunFrame();
  ++result_.frames;
  if (result_.drawnFrames > 0) OpenSound();
  if (options_.seconds > 0 && GameNow() - start_ >= options_.seconds - 1e-9) return false;
  return !(options_.maxFrames > 0 && result_.frames >= options_.maxFrames);
}

// The picture kept between frames against the same frame drawn whole, in the same place (the
// window or the texture the picture is kept in) and so by the same rasterisation, pixel for pixel
// (the alpha the window does not show aside).
void Window::CheckKept() {
  KeptCheck& kept = result_.kept;
  int width = 0, height = 0, w = 0, h = 0;
  if (!scene_->drewSettled()) {
    ++kept.unsettled;
    return;
  }
  if (!scene_->ReadKept(keptPixels_, width, height)) return;
  const bool inPart = scene_->redrawnPixels() < static_cast<int64_t>(width) * height;
  scene_->RedrawKeptWhole();
  if (!scene_->ReadKept(wholePixels_, w, h) || w != width || h != height) return;
  int64_t wrong = 0;
  for (std::size_t i = 0; i < keptPixels_.size(); ++i)
    if ((keptPixels_[i] | 0xFF000000u) != (wholePixels_[i] | 0xFF000000u)) ++wrong;
  ++kept.checked;
  if (inPart) ++kept.inPart;
  if (wrong == 0) return;
  ++kept.wrongFrames;
  kept.wrongPixels += wrong;
  if (kept.wrongFrames > 1) return;
  // Where the first wrong frame went wrong, for the report.
  SDL_Rect box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if ((keptPixels_[i] | 0xFF000000u) == (wholePixels_[i] | 0xFF000000u)) continue;
      box = {std::min(box.x, x), std::min(box.y, y), std::max(box.w, x + 1), std::max(box.h, y + 1)};
    }
  char text[128];
  std::snprintf(text, sizeof text, "frame %lld at %.2f s%s: x %d-%d, y %d-%d", static_cast<long long>(result_.frames),
                GameNow() - start_, inPart ? " (in part)" : "", box.x, box.w, box.y, box.h);
  kept.firstWrong = text;
}

#ifdef __EMSCRIPTEN__
std::string Window::PageStats() const {
  char text[512];
  std::snprintf(
      text, sizeof text,
      R"({"frames":%lld,"drawn":%lld,"redrawn_mpx":%.3f,"every":%d,"pace":%s,"renderer":"%s",)"
      R"("kept_checked":%lld,"kept_checked_in_part":%lld,"kept_wrong_frames":%lld,"kept_wrong_pixels":%lld,"kept_first_wrong":"%s","kept_unsettled":%lld})",
      static_cast<long long>(result_.frames), static_cast<long long>(result_.drawnFrames), result_.redrawnMegapixels,
      pageEvery_, pagePace_ ? "true" : "false", result_.renderer.c_str(), static_cast<long long>(result_.kept.checked),
      static_cast<long long>(result_.kept.inPart), static_cast<long long>(result_.kept.wrongFrames),
      static_cast<long long>(result_.kept.wrongPixels), result_.kept.firstWrong.c_str(),
      static_cast<long long>(result_.kept.unsettled));
  return text;
}

// The page's pace, as the desktop window's: a frame on every animation frame while things move, on
// every third or so (20 a second) while only the figures' idle loops do; any touch, click or key
// brings the full rate back at once (WakePage).
void Window::PacePage(bool input) {
  const double now = emscripten_get_now() / 1000;
  const double since = now - pageLastCall_;
  pageLastCall_ = now;
  // The browser's animation frame, learnt at the full rate (a phone's display may run at 90 or 120 Hz).
  if (pageEvery_ == 1 && since > 0 && since < 0.25) animationPeriod_ += 0.05 * (since - animationPeriod_);
  // An unchanged picture costs the page nothing to show, and the loading scene and the tutorial
  // move on by frames: only the figures-only frames are spaced out.
  const bool figuresOnly = pace_.slow();
  const double wait =
      pagePace_ && figuresOnly && !input && !forceDraw_ && !shake_.Active(Now()) ? kFiguresOnlyPeriod : 0;
  const int every = std::max(1, static_cast<int>(std::lround(wait / std::max(1e-3, animationPeriod_))));
  if (every != pageEvery_) {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, every);
    pageEvery_ = every;
  }
}

// An event from the page (SDL hears of it inside the browser's handler): a paced page runs its
// next frame on the next animation frame.
int Window::WakePage(void* self, SDL_Event* e) {
  switch (e->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_WINDOWEVENT: break;
    default: return 0;
  }
  auto& window = *static_cast<Window*>(self);
  if (window.pageEvery_ != 1) {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    window.pageEvery_ = 1;
  }
  return 0;
}
#endif  // __EMSCRIPTEN__

WindowResult Window::StartInPage() {
  if (!Begin()) return result_;
#ifdef __EMSCRIPTEN__
  // The browser paces the frames (one per animation frame) and sleeps an idle page itself.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& window = *static_cast<Window*>(self);
        bool quit = false, input = false;
        if (!window.Frame(quit, input) || window.engine_.quitRequested()) {
          emscripten_cancel_main_loop();
          return;
        }
        window.PacePage(input);
      },
      this, 0, 0);
  SDL_AddEventWatch(&Window::WakePage, this);
  g_pageWindow = this;
#endif
  result_.inPage = true;
  return result_;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's calls (Module._jiachu_...): its window's counts as JSON (valid until the next call),
// the kept picture's check, and the pace.
extern "C" EMSCRIPTEN_KEEPALIVE const char* jiachu_window_stats() {
  static std::string text;
  text = g_pageWindow != nullptr ? g_pageWindow->PageStats() : "{}";
  return text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE void jiachu_check_kept(int on) {
  if (g_pageWindow != nullptr) g_pageWindow->CheckKeptPictures(on != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void jiachu_pace(int on) {
  if (g_pageWindow != nullptr) g_pageWindow->PaceInPage(on != 0);
}
#endif

#if JIACHU_UNDER_ASAN
// Leak checks in sanitizer builds: fontconfig and D-Bus (which SDL starts) keep a few blocks for
// the life of the process, whatever we free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point began, Clock::time_point now, Clock::duration period) {
  const Clock::time_point due = due_.value_or(began) + period;
  late_ = now > due;
  // A whole frame behind (a new screen built, a long raster): count from now rather than hurry
  // several frames through to catch up.
  due_ = now >= due + period ? now : due;
  return std::max(now, *due_);
}

bool HasDisplay() {
  if (engine::RunsInBrowser()) return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v != nullptr && *v != '\0') return true;
  return false;
}

WindowResult RunWindow(engine::Engine& engine, const WindowOptions& options) {
  WindowOptions effective = options;
  if (effective.startedAt == std::chrono::steady_clock::time_point{})
    effective.startedAt = std::chrono::steady_clock::now();
  if (engine::RunsInBrowser()) {
    // The page's frames come after this returns: the window and its options stay for the page's life.
    auto* window = new Window(engine, *new WindowOptions(std::move(effective)));
    return window->StartInPage();
  }
  Window window(engine, effective);
  WindowResult result = window.Run();
  return result;
}

}  // namespace frontend
