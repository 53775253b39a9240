/*
 * Switches the main screen between five panels through toggles found by name. Init lists the
 * children, FindChild turns them into buttons and tabs, and SetCanvas then sets which canvases
 * start enabled. Each tab's list holds the animation trigger and one change method, which receives
 * the tab's new on or off value and applies it to its screen. OpenScene clicks the same toggle
 * instead of touching the screens, so a switch asked for by code takes the path of a tap.
 */
#include "kitchen/mian_controller.h"

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "kitchen/main_click_animation.h"
#include "kitchen/main_click_panel.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/base_button.h"
#include "ui/base_toggle.h"
#include "ui/panel.h"

namespace {

// Keeps a component already on the object, with its settings, and adds one only when there is
// none, so a repeated call does not stack a second.
template <typename T>
T* Take(engine::GameObject& go) {
  if (T* found = go.GetComponent<T>()) return found;
  return go.AddComponent<T>();
}

constexpr std::string_view kNotOpen = "暂未开放";

// The screen comes to the front of its siblings when switched on, and follows the state.
void FrontAndShow(BasePanel& screen, bool value) {
  // Later siblings are drawn over earlier ones, so the last place puts this screen on top. A
  // screen being switched off keeps its place.
  if (value) screen.gameObject().SetAsLastSibling();
  screen.IsShow(value);
}

void CanvasEnabled(BasePanel& screen, bool value) {
  if (auto* canvas = screen.GetComponent<engine::Canvas>()) canvas->enabled(value);
}

}  // namespace

std::string EnumName(MianController::SceneTtpe type) {
  switch (type) {
    case MianController::SceneTtpe::Main: return "Main";
    case MianController::SceneTtpe::Equip: return "Equip";
    case MianController::SceneTtpe::Shop: return "Shop";
    case MianController::SceneTtpe::Amusement: return "Amusement";
    case MianController::SceneTtpe::Family: return "Family";
  }
  // Reached only by a value outside the enumerators: 7 gives "7", which keeps the error line in
  // OpenScene readable.
  return std::to_string(static_cast<int32_t>(type));
}

// The five tabs are left out of this list because ToggleBindAction fills them from the children's
// names.
void MianController::Describe(engine::FieldList<MianController>& f) {
  f.Field("MainScene", &MianController::MainScene)
      .Field("TwoScene", &MianController::TwoScene)
      .Field("AScene", &MianController::AScene)
      .Field("BScene", &MianController::BScene)
      .Field("CScene", &MianController::CScene)
      .Field("Table", &MianController::Table)
      .Field("clickAnim", &MianController::clickAnim);
}

void MianController::Init() {
  // Cleared first, or a second Init would list each child twice and bind it twice in FindChild.
  AllChild.clear();
  gameObject().Walk([this](engine::GameObject& go) {
    AllChild.emplace_back(&go);
    return true;
  });
  FindChild();
  // Comes after the binding, which may already show a screen: whatever that switched on, the other
  // four screens' own canvases end up disabled.
  SetCanvas();
}

void MianController::FindChild() {
  PlayerManager* player = Player();
  const int32_t level = player != nullptr ? player->PlayerLevel() : 1;
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    const std::string name = go->name();
    if (name.ends_with("Button")) Take<BaseButton>(*go);
    if (name.ends_with("Toggle")) {
      BaseToggle* toggle = Take<BaseToggle>(*go);
      ToggleBindAction(name, toggle);
      InitToggleEnable(name, toggle, level);
    }
  }
}

// The kitchen has every canvas below it enabled, those on inactive children included; for the
// other screens only the canvas on the panel itself is touched.
void MianController::SetCanvas() {
  if (BasePanel* kitchen = MainScene.Get())
    for (engine::Canvas* canvas : kitchen->GetComponentsInChildren<engine::Canvas>(true)) canvas->enabled(true);
  for (const auto& screen : {TwoScene, AScene, BScene, CScene})
    if (BasePanel* panel = screen.Get()) CanvasEnabled(*panel, false);
}

// Tabs are told apart by the start of the name, case included: "A_Toggle" becomes the Shop tab and
// drives AChange on AScene. The five prefixes exclude one another, so a toggle gets one change
// method at most. Any other toggle below this object whose name starts with a capital A, B or C
// would also be taken for a tab and replace the one bound before it.
void MianController::ToggleBindAction(const std::string& name, BaseToggle* tog) {
  if (tog == nullptr) return;
  tog->ToggleActionAdd(engine::Callback<engine::Animator*, bool>::Bind(this, &MianController::MainControllerChange));
  // Each tab's action goes on the look list too, so the tab that starts on shows its screen at once.
  auto bind = [this, tog](void (MianController::*change)(bool)) {
    tog->ToggleActionAdd(engine::Callback<engine::Animator*, bool>::Keyed(
        tog, [this, change](engine::Animator*, bool value) { (this->*change)(value); }, this));
  };
  auto notOpen = [this, tog] { tog->NotOpen.Add(engine::Callback<>::Keyed(tog, &MianController::NotOpenTip, this)); };
  if (name.starts_with("Main")) {
    Main = tog;
    bind(&MianController::MainChange);
  }
  if (name.starts_with("Two")) {
    Equip = tog;
    bind(&MianController::TwoChange);
    notOpen();
  }
  if (name.starts_with("A")) {
    Shop = tog;
    bind(&MianController::AChange);
    notOpen();
  }
  if (name.starts_with("B")) {
    Amusement = tog;
    bind(&MianController::BChange);
    notOpen();
  }
  if (name.starts_with("C")) {
    engine::Log::Info("Bind to C");
    Family = tog;
    bind(&MianController::CChange);
    notOpen();
  }
}

// Only "Main" and "A" are left interactable. A toggle matching none of the prefixes keeps the
// state it had.
void MianController::InitToggleEnable(const std::string& name, BaseToggle* tog, int32_t) {
  if (tog == nullptr) return;
  constexpr std::string_view kTodo = "TODO:根据等级开放 / 或者根据其他开放";
  if (name.starts_with("Main")) tog->Interactable(true);
  if (name.starts_with("Two")) {
    engine::Log::Warning(std::string(kTodo));
    tog->Interactable(false);
  }
  if (name.starts_with("A")) {
    engine::Log::Warning(std::string(kTodo));
    tog->Interactable(true);
  }
  if (name.starts_with("B")) {
    engine::Log::Warning(std::string(kTodo));
    tog->Interactable(false);
  }
  if (name.starts_with("C")) {
    engine::Log::Warning(std::string(kTodo));
    tog->Interactable(false);
  }
}

void MianController::MainControllerChange(engine::Animator* ani, bool value) {
  if (ani != nullptr) ani->SetTrigger(value ? "Selected" : "Normal");
}

void MianController::SetTableGOActive() {
  engine::GameObject* table = Table.Get();
  if (table == nullptr) return;
  // Starts at 1 to leave the first child alone: of four children, 1, 2 and 3 are hidden. With one
  // child or none the loop does not run.
  for (std::size_t i = 1; i < table->childCount(); ++i) table->GetChild(i)->SetActive(false);
}

// The sound plays before the tab is looked up, so it is heard even when no tab is bound and only
// the error is logged.
void MianController::OpenScene(SceneTtpe type) {
  Marrowfield::AudioManager::Instance()->PlayAudio("ShiftEnum");
  engine::Ref<BaseToggle> tab;
  switch (type) {
    case SceneTtpe::Main: tab = Main; break;
    case SceneTtpe::Equip: tab = Equip; break;
    case SceneTtpe::Shop: tab = Shop; break;
    case SceneTtpe::Amusement: tab = Amusement; break;
    case SceneTtpe::Family: tab = Family; break;
  }
  if (BaseToggle* toggle = tab.Get()) {
    toggle->OnClick();
  } else {
    engine::Log::Error("MianController: no tab bound for " + EnumName(type));
  }
}

void MianController::MainChange(bool value) {
  BasePanel* screen = MainScene.Get();
  if (screen != nullptr) {
    FrontAndShow(*screen, value);
    // Ingredients won meanwhile in a challenge start the cooking again.
    if (auto* kitchen = dynamic_cast<MainClickPanel*>(screen)) kitchen->TryContinueCooking();
  }
  if (MainClickAnimation* cook = clickAnim.Get()) cook->SetActive(value);
  SetTableGOActive();
}

void MianController::TwoChange(bool value) {
  if (BasePanel* screen = TwoScene.Get()) {
    FrontAndShow(*screen, value);
    CanvasEnabled(*screen, value);
    screen->gameObject().SetActive(value);
  }
}

void MianController::AChange(bool value) {
  if (BasePanel* screen = AScene.Get()) {
    // Shown before its refresh: the menu may start tweens and sequences, which need it active.
    if (value) {
      screen->gameObject().SetAsLastSibling();
      screen->gameObject().SetActive(true);
      screen->UpData();
    }
    // When leaving, IsShow(false) still runs on an active object, as the object is switched off
    // only afterwards.
    screen->IsShow(value);
    CanvasEnabled(*screen, value);
    screen->gameObject().SetActive(value);
    // Set after IsShow and for both values, so the group accepts input whatever IsShow did to it.
    if (auto* group = screen->GetComponent<engine::CanvasGroup>()) {
      group->interactable(true);
      group->blocksRaycasts(true);
    }
  }
  SetTableGOActive();
}

// Only the canvas is switched here; unlike TwoChange and AChange, the game object's active state
// is not set.
void MianController::BChange(bool value) {
  if (BasePanel* screen = BScene.Get()) {
    FrontAndShow(*screen, value);
    CanvasEnabled(*screen, value);
  }
  SetTableGOActive();
}

void MianController::CChange(bool value) {
  if (BasePanel* screen = CScene.Get()) {
    FrontAndShow(*screen, value);
    CanvasEnabled(*screen, value);
  }
  SetTableGOActive();
}

void MianController::NotOpenTip() {
  engine::Log::Info(std::string(kNotOpen));
  Panel::ShowTip(std::string(kNotOpen));
}
