#include "app/page_state.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "app/bot.h"
#include "core/check_time.h"
#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/offline_gold.h"
#include "core/player_manager.h"
#include "kitchen/kitchen_stats.h"
#include "meta/guide.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "ui/base_panel.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace app {
namespace {

const Bot* g_pageBot = nullptr;

// Drawn pixels, y down, as a page's touch gives them.
nlohmann::json PixelsOf(const engine::GameObject& go) {
  const glm::vec2 screen = engine::Screen::CanvasToScreen(Bot::CentreOf(go));
  return {std::lround(screen.x), std::lround(static_cast<float>(engine::Screen::height()) - screen.y)};
}

}  // namespace

void SetPageBot(const Bot* bot) { g_pageBot = bot; }

std::string PageState() {
  nlohmann::ordered_json state;
  if (engine::Engine::TryCurrent() == nullptr) return "{}";
  state["scene"] = engine::SceneManager::GetActiveSceneInfo().name;
  // Only looked for: asking GameManager::Instance() in the loading scene would make one there.
  const auto* manager = engine::GameObject::FindObjectOfType<GameManager>();
  if (manager != nullptr && manager->playerManager != nullptr) {
    PlayerData& record = manager->playerManager->PlayerData();
    state["level"] = record.playerLevel.Data();
    state["gold"] = record.playerGold.Data();
  }
  state["taps"] = KitchenStats::Current().taps;
  state["tutorial"] = manager != nullptr ? GuideCanvas::Progress() : "0";
  nlohmann::json popups = nlohmann::json::array();
  for (const char* tag : {"PopCanvas", "OverCanvas"}) {
    engine::GameObject* canvas = engine::GameObject::FindWithTag(tag);
    if (canvas == nullptr) continue;
    for (const auto& child : canvas->children())
      if (child->activeInHierarchy() && !child->IsDestroying() && child->GetComponent<BasePanel>() != nullptr)
        popups.push_back(child->name());
  }
  state["popups"] = popups;
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  if (engine::GameObject* accept = Bot::AgreementButton()) buttons["agreement"] = PixelsOf(*accept);
  const struct {
    const char* name;
    const char* prefix;
    const char* suffix;
  } kButtons[] = {{"tap", "MianClick", "Button"},         {"buy", "BuyFood", "Button"},
                  {"upgrade", "UpPanel", "Button"},       {"challenge_tab", "AToggle", ""},
                  {"settings", "HeadPortrait", "Button"}, {"export", "ExportSave", "Button"},
                  {"import", "ImportSave", "Button"}};
  for (const auto& b : kButtons)
    if (engine::GameObject* go = Bot::FindTappable(b.prefix, b.suffix)) buttons[b.name] = PixelsOf(*go);
  state["buttons"] = buttons;
  // Where some controls are, shown or not, covered or not: a test touches there and sees what the
  // game makes of it (the tutorial's overlay lets a touch through its hole only).
  nlohmann::ordered_json places = nlohmann::ordered_json::object();
  for (const char* name : {"AToggle", "MainToggle"})
    if (engine::GameObject* go = engine::GameObject::Find(name); go != nullptr && go->transform().isRect())
      places[name] = PixelsOf(*go);
  state["places"] = places;
  // The cut-outs the game keeps clear, in drawn pixels at each edge.
  const engine::Rect area = engine::Screen::safeArea();
  const auto w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  state["safe_area"] = {{"top", std::lround(h - area.y - area.height)},
                        {"bottom", std::lround(area.y)},
                        {"left", std::lround(area.x)},
                        {"right", std::lround(w - area.x - area.width)}};
  if (g_pageBot != nullptr) {
    state["fights_won"] = g_pageBot->stats().fightsWon;
    state["fights_lost"] = g_pageBot->stats().fightsLost;
  }
  return state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void PageHidden() {
  // As their OnDestroy hooks do when the scene ends, without ending anything.
  if (OfflineGold* idle = engine::GameObject::FindObjectOfType<OfflineGold>(); idle != nullptr && idle->IsInit())
    idle->offlineTime.Update();
  if (engine::GameObject::FindObjectOfType<HealthRecover>() != nullptr)
    CheckTime::Update(HealthRecover::HealthRecoverLastTime);
  if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->settings().SaveUnsaved();
  engine::Log::Flush();
}

}  // namespace app

#ifdef __EMSCRIPTEN__
// The page's tests call this through Module.ccall; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* jiachu_page_state() {
  static std::string text;
  text = app::PageState();
  return text.c_str();
}

// The page's safe-area insets in CSS pixels, whenever they change (a turn, a resize).
extern "C" EMSCRIPTEN_KEEPALIVE void jiachu_set_safe_area(float top, float bottom, float left, float right) {
  if (engine::Engine::TryCurrent() != nullptr) engine::Screen::SetSafeAreaInsets(top, bottom, left, right);
}

// The page calls this on pagehide and when it turns hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void jiachu_page_hidden() { app::PageHidden(); }
#endif
