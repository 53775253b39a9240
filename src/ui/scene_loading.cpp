/*
 * Runs a loading bar on a two-second tween and opens scenes through a background load whose
 * activation is held back. The bar follows the tween alone and does not read the load's progress.
 * A press on the button starts Open, which keeps the load in operation_ for outside readers.
 */
#include "ui/scene_loading.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"

std::string LoadPanel::Label(float value) { return fmt::format("{:.1f}", value) + "%"; }

void LoadPanel::OnEnable() { StartSequence(Run()); }

engine::Sequence LoadPanel::Run() {
  engine::Time::timeScale(1.0f);
  engine::Log::Error("1");
  engine::Ref<LoadPanel> self(this);
  engine::Tween filling = engine::Tweens::Float(0.0f, 100.0f, 2.0f, [self](float value) {
    LoadPanel* panel = self.Get();
    Progess* bar = panel != nullptr ? panel->progress.Get() : nullptr;
    if (bar == nullptr) return;
    // The tween counts in percent while the bar takes a fraction: 50 gives a fill of 0.5 and the
    // label "50.0%".
    bar->SetProgress(value / 100.0f);
    bar->SetText(Label(value));
  });
  co_await filling;
  engine::Destroy(&gameObject());
}

void ChangeSceneButton::BindAction() {
  BaseButton::BindAction();
  OnClickAdd(engine::Callback<>::Bind(this, &ChangeSceneButton::OpenSecen));
}

void ChangeSceneButton::OpenSecen() { StartSequence(Open()); }

engine::Sequence ChangeSceneButton::Open() {
  // A one-shot handler: it takes itself off the event when the scene arrives. Its identity is a
  // token of its own, so removing it needs no copy of it.
  auto token = std::make_shared<char>();
  // The handler owns a copy of the token, so the address used as its key stays unique while it is
  // registered.
  engine::SceneManager::sceneLoaded().Add(
      engine::Callback<engine::SceneInfo>::Keyed(token.get(), [token](engine::SceneInfo) {
        engine::SceneManager::sceneLoaded().Remove(
            engine::Callback<engine::SceneInfo>::Keyed(token.get(), [](engine::SceneInfo) {}));
      }));
  engine::Log::Info(fmt::format("加载指定场景{0}", sceneNum));
  operation_ = engine::SceneManager::LoadSceneAsync(sceneNum);
  if (!operation_) co_return;
  operation_->allowSceneActivation = false;
  // Another press replaces operation_; the local copy keeps this run on the load it started.
  std::shared_ptr<engine::AsyncOperation> operation = operation_;
  auto ready = [operation] { return operation->progress() >= 0.9f; };
  co_await engine::WaitUntil(ready);
  co_await engine::RealSeconds(0.1f);
  operation->allowSceneActivation = true;
}
