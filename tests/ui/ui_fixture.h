// A small interface scene for the framework's tests: the three tagged canvases, an event
// dispatcher, the click guard, the delay holder, and an audio manager whose button sound the
// silent output counts. Taps go through the real dispatcher: Tap() feeds the input and runs a
// frame.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "audio/sound_files.h"
#include "core/input_manager.h"
#include "platform/audio.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/test_engine.h"
#include "util/delay_action.h"
#include "util/object_pool.h"

namespace ui_test {

class UiScene : public ::testing::Test {
 protected:
  explicit UiScene(testing_support::EngineSetup setup = {}) : t(std::move(setup)) {
    if (t.assetsDir() != testing_support::ShippedAssets()) {
      t.WriteAsset("Prefab/Audio/AudioSorce.json",
                   R"({ "name": "AudioSorce", "components": [ { "type": "AudioSource" } ] })");
      t.WriteAsset("Audio/Button.wav", audio_test::WavSeconds(0.1));
    }
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    panelCanvas = MakeCanvas("PanelCanvas", 0);
    popCanvas = MakeCanvas("PopCanvas", 10);
    overCanvas = MakeCanvas("OverCanvas", 20);
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<Marrowfield::InputManager>();
    managers->AddComponent<Marrowfield::DelayAction>();
    audio = engine::GameObject::Create("AudioManager")->AddComponent<Marrowfield::AudioManager>();
    audio->AudioSorceGo = engine::Resources::Load<engine::Prefab>("Prefab/Audio/AudioSorce");
    audio->ButtonClip.audio = engine::AudioClip::Load("Audio/Button");
    t->RunFrame();
  }

  testing_support::TestEngine t;
  engine::GameObject* panelCanvas = nullptr;
  engine::GameObject* popCanvas = nullptr;
  engine::GameObject* overCanvas = nullptr;
  Marrowfield::AudioManager* audio = nullptr;

  static engine::GameObject* MakeCanvas(const std::string& tag, int order) {
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->tag(tag);
    go->AddComponent<engine::Canvas>()->sortingOrder(order);
    return go;
  }

  // Plays of the click (and toggle) sound so far.
  static int64_t ButtonSounds() { return engine::Audio::Silent()->PlayCount("Audio/Button"); }

  // A tap at a canvas point, routed in the frame that follows.
  void Tap(glm::vec2 canvasPoint) {
    engine::Input::TapCanvas(canvasPoint);
    t->RunFrame();
  }
  void Tap(const engine::GameObject& go) { Tap(CentreOf(go)); }

  // The middle of an object's rectangle in canvas units.
  static glm::vec2 CentreOf(const engine::GameObject& go) {
    return engine::RectTransformUtility::CanvasCentre(go.transform());
  }

  void Seconds(double s) { t->RunFor(s); }

  // Whether an object sits idle in the object pool.
  static bool Pooled(const engine::GameObject* go) {
    const auto& pool = ObjPool::ObjectPool::Instance();
    for (const auto& [key, queue] : pool.objectPool)
      for (const auto& idle : queue)
        if (idle.Get() == go) return true;
    return false;
  }
};

// The same scene on the shipped assets: the real prefabs and sprites.
class ShippedUiScene : public UiScene {
 protected:
  ShippedUiScene() : UiScene(testing_support::ShippedSetup()) {}
};

inline engine::GameObject* DirectChild(engine::GameObject& go, const std::string& name) {
  for (const auto& c : go.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

}  // namespace ui_test
