// A hidden window with the scene renderer, for measurements and tools: draws the current engine's
// scene when asked, without pacing, input or sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace frontend {

class HiddenView {
 public:
  // `offscreen`: SDL's dummy video driver and the software renderer (no display needed).
  HiddenView(int width, int height, bool offscreen);
  ~HiddenView();
  HiddenView(const HiddenView&) = delete;
  HiddenView& operator=(const HiddenView&) = delete;

  bool ok() const { return ok_; }
  const std::string& problem() const { return problem_; }
  const std::string& rendererName() const { return renderer_; }

  // Collects the scene's draw list and its fingerprint, without drawing.
  uint64_t Prepare();
  // Collects, draws and presents one frame; returns its fingerprint.
  uint64_t DrawFrame();
  // The same as the window does it: only what changed since the last such frame is redrawn.
  uint64_t DrawChanges();
  // Pixels the last DrawChanges redrew.
  int64_t redrawnPixels() const;
  // As the window at its figures' slow pace (SceneRenderer::StepFigures); 0: not.
  void StepFigures(double period);
  // Waits until the renderer has really drawn everything submitted (reads one pixel back).
  void Finish();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  bool ok_ = false;
  std::string problem_;
  std::string renderer_;
};

}  // namespace frontend
