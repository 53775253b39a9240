// Interface test helpers: canvases and boxes placed in canvas units, and a component that writes
// every pointer event it gets into a shared log.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "support/test_engine.h"

namespace platform_test {

inline ::testing::AssertionResult SameRect(const engine::Rect& a, const engine::Rect& b) {
  if (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height
                                       << ") instead of (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height
                                       << ")";
}

// "Name.Down", "Name.Up", "Name.Click", ... in the order they arrived.
inline std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

class EventProbe : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override { Log("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Log("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { Log("Click"); }
  void OnPointerEnter(engine::PointerEventData&) override { Log("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Log("Exit"); }

 private:
  void Log(const char* what) { EventLog().push_back(name() + "." + what); }
};

// Only the lines of one kind ("Click"), in order.
inline std::vector<std::string> EventsOf(const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& line : EventLog())
    if (line.size() > kind.size() && line.ends_with(kind) && line[line.size() - kind.size() - 1] == '.')
      out.push_back(line);
  return out;
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() { EventLog().clear(); }

  testing_support::TestEngine t{testing_support::EngineSetup{}};

  static engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Canvas>()->sortingOrder(sortingOrder);
    return go;
  }

  // A rectangle at (x, y) from its parent's bottom-left corner, in canvas units.
  static engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                     float h) {
    auto* go = engine::GameObject::Create(name, parent);
    auto& r = go->transform();
    r.isRect(true);
    r.anchorMin({0, 0});
    r.anchorMax({0, 0});
    r.pivot({0, 0});
    r.anchoredPosition({x, y});
    r.sizeDelta({w, h});
    return go;
  }

  // A box with an image that takes hits.
  static engine::GameObject* MakePanel(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                       float h) {
    auto* go = MakeBox(name, parent, x, y, w, h);
    go->AddComponent<engine::Image>();
    return go;
  }

  // A panel with a button and a probe logging its events.
  static engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                        float h) {
    auto* go = MakePanel(name, parent, x, y, w, h);
    auto* button = go->AddComponent<engine::Button>();
    const std::string label = name;
    button->onClick.Add(engine::Callback<>::Keyed(go, [label] { EventLog().push_back(label + ".onClick"); }));
    go->AddComponent<EventProbe>();
    return go;
  }

  static engine::EventSystem& Dispatcher() {
    if (engine::EventSystem* es = engine::EventSystem::current()) return *es;
    return *engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }

  // The object whose handlers got the click of a tap at `p` ("" for none).
  std::string ClickedAt(glm::vec2 p) {
    EventLog().clear();
    Dispatcher().ProcessTap(p);
    const auto clicks = EventsOf("Click");
    return clicks.empty() ? "" : clicks.front().substr(0, clicks.front().size() - 6);
  }
};

}  // namespace platform_test
