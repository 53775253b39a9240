#include "app/bot.h"

#include <vector>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"

namespace app {
namespace {

// A person taps about four times a second at most; the kitchen's click guard allows no more.
constexpr int64_t kFramesBetweenTaps = 15;
// Looking at a new screen takes a moment.
constexpr int64_t kFramesToLook = 30;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

bool IsInside(const engine::GameObject* hit, const engine::GameObject& go) {
  for (const engine::GameObject* at = hit; at != nullptr; at = at->parent())
    if (at == &go) return true;
  return false;
}

// The top-level objects of the pop-up and overlay layers that are shown, topmost last.
std::vector<engine::GameObject*> ShownPopups() {
  std::vector<engine::GameObject*> shown;
  for (const char* tag : {"PopCanvas", "OverCanvas"}) {
    engine::GameObject* canvas = engine::GameObject::FindWithTag(tag);
    if (canvas == nullptr) continue;
    for (const auto& child : canvas->children())
      if (child->activeInHierarchy() && !child->IsDestroying()) shown.push_back(child.get());
  }
  return shown;
}

}  // namespace

Bot::Bot(uint64_t seed) : random_(seed ^ 0x9E3779B97F4A7C15ULL) {}

glm::vec2 Bot::CentreOf(const engine::GameObject& go) {
  engine::Canvas::ForceUpdateCanvases();
  const engine::Rect r = go.transform().rect();
  const glm::vec3 c = go.transform().TransformPoint({r.center(), 0.0f});
  return {c.x, c.y};
}

bool Bot::IsTappable(const engine::GameObject& go) {
  if (!go.activeInHierarchy() || go.IsDestroying() || !go.transform().isRect()) return false;
  auto* control = go.GetComponent<engine::Selectable>();
  if (control == nullptr || !control->enabled() || !control->IsInteractable()) return false;
  const engine::RaycastResult top = engine::EventSystem::Raycast(CentreOf(go));
  return top.isValid() && IsInside(top.gameObject.Get(), go);
}

engine::GameObject* Bot::FindTappable(std::string_view prefix, std::string_view suffix) {
  engine::GameObject* found = nullptr;
  for (engine::GameObject* root : engine::LoadedRootObjects()) {
    root->Walk(
        [&](engine::GameObject& go) {
          if (StartsWith(go.name(), prefix) && EndsWith(go.name(), suffix) && IsTappable(go)) {
            found = &go;
            return false;
          }
          return true;
        },
        false);
    if (found != nullptr) break;
  }
  return found;
}

bool Bot::TapObject(engine::GameObject& go) {
  engine::Input::TapCanvas(CentreOf(go));
  nextActionFrame_ = frame_ + kFramesBetweenTaps;
  return true;
}

void Bot::BeforeFrame() {
  ++frame_;
  if (frame_ < nextActionFrame_) return;
  // A dispatcher switched off by the click guard would swallow the tap.
  engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr || !events->enabled()) return;
  if (ClosePopup()) return;
  if (Fight()) return;
  if (Upgrade()) return;
  if (engine::GameObject* tap = FindTappable("MianClick", "Button"); tap != nullptr) {
    ++stats_.taps;
    TapObject(*tap);
  }
}

// Pop-ups: in the upgrade panel raise a level or two, anything else is read and closed.
bool Bot::ClosePopup() {
  const auto shown = ShownPopups();
  if (shown.empty()) return false;
  engine::GameObject& top = *shown.back();
  if (StartsWith(top.name(), "PlayerPowerUpPanel") && upgradesLeftInPanel_ > 0) {
    static constexpr std::string_view kUpgrades[] = {"A", "B", "C"};
    const std::string_view which = kUpgrades[std::uniform_int_distribution<int>(0, 2)(random_)];
    engine::GameObject* button = nullptr;
    top.Walk(
        [&](engine::GameObject& go) {
          if (StartsWith(go.name(), which) && EndsWith(go.name(), "Button") && IsTappable(go)) {
            button = &go;
            return false;
          }
          return true;
        },
        false);
    if (button != nullptr) {
      --upgradesLeftInPanel_;
      ++stats_.upgrades;
      return TapObject(*button);
    }
  }
  engine::GameObject* close = nullptr;
  top.Walk(
      [&](engine::GameObject& go) {
        if ((StartsWith(go.name(), "Exit") || StartsWith(go.name(), "Leave")) && IsTappable(go)) {
          close = &go;
          return false;
        }
        return true;
      },
      false);
  if (close == nullptr) return false;  // a pop-up that closes itself (a tip): wait for it
  ++stats_.popupsClosed;
  TapObject(*close);
  nextActionFrame_ = frame_ + kFramesToLook;
  return true;
}

// Now and then the upgrade pop-up: open it, press one or two upgrades, close it.
bool Bot::Upgrade() {
  if (engine::Time::time() < nextUpgradeAt_) return false;
  engine::GameObject* open = FindTappable("UpPanel", "Button");
  if (open == nullptr) return false;
  nextUpgradeAt_ = engine::Time::time() + 60.0 + std::uniform_real_distribution<double>(0.0, 30.0)(random_);
  upgradesLeftInPanel_ = std::uniform_int_distribution<int>(1, 2)(random_);
  TapObject(*open);
  nextActionFrame_ = frame_ + kFramesToLook;
  return true;
}

bool Bot::Fight() { return false; }

}  // namespace app
