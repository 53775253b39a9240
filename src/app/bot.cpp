#include "app/bot.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fight/fight_canvas.h"
#include "kitchen/enum_panel.h"
#include "meta/guide.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "ui/base_panel.h"

namespace app {
namespace {

// A person taps about four times a second at most; the kitchen's click guard allows no more.
constexpr int64_t kFramesBetweenTaps = 15;
// Looking at a new screen takes a moment.
constexpr int64_t kFramesToLook = 30;
// How often the bot looks whether the next dish can be won (game seconds).
constexpr double kSecondsBetweenRecipeLooks = 240;
// Fights away from the cutting board, won or lost, before going back to it: a couple of wins fill
// the bag, and a cook whose kitchen stands still goes back after a while even when the luck was bad.
// Counted from the last cut, not per outing: back from a look at the recipe ladder to a kitchen
// that ran dry meanwhile, one more fight is enough.
constexpr int kFightsAway = 2;

bool IsInside(const engine::GameObject* hit, const engine::GameObject& go) {
  for (const engine::GameObject* at = hit; at != nullptr; at = at->parent())
    if (at == &go) return true;
  return false;
}

// The objects of the loaded scenes whose name fits (`exact`: is `prefix`; otherwise starts with
// `prefix` and ends with `suffix`), in the order a walk meets them, hidden ones included. The bot
// asks the same questions every frame; the answer is walked again only when the tree's names
// changed, and put in order again when only places did.
const std::vector<engine::Ref<engine::GameObject>>& Named(std::string_view prefix, std::string_view suffix,
                                                          bool exact) {
  static std::map<std::string, engine::RememberedWalk, std::less<>> remembered;
  std::string key(exact ? "=" : "~");
  key.append(prefix).append(1, '\0').append(suffix);
  return remembered[key].Objects([&](const engine::GameObject& go) {
    const std::string& name = go.name();
    return exact ? name == prefix : name.starts_with(prefix) && name.ends_with(suffix);
  });
}

// Met by a walk of the shown objects: shown, as is every object above it.
bool MetByShownWalk(const engine::GameObject& go) {
  for (const engine::GameObject* at = &go; at != nullptr; at = at->parent())
    if (!at->activeInHierarchy()) return false;
  return true;
}

// The top-level objects of the pop-up and overlay layers that are shown, topmost last.
std::vector<engine::GameObject*> ShownPopups() {
  std::vector<engine::GameObject*> shown;
  for (const char* tag : {"PopCanvas", "OverCanvas"}) {
    engine::GameObject* canvas = engine::GameObject::FindWithTag(tag);
    if (canvas == nullptr) continue;
    for (const auto& child : canvas->children())
      if (child->activeInHierarchy() && !child->IsDestroying() && child->GetComponent<BasePanel>() != nullptr)
        shown.push_back(child.get());
  }
  return shown;
}

}  // namespace

Bot::Bot(uint64_t seed) : random_(seed ^ 0x9E3779B97F4A7C15ULL) {}

glm::vec2 Bot::CentreOf(const engine::GameObject& go) {
  return engine::RectTransformUtility::CanvasCentre(go.transform());
}

bool Bot::IsTappable(const engine::GameObject& go) {
  if (!go.activeInHierarchy() || go.IsDestroying() || !go.transform().isRect()) return false;
  auto* control = go.GetComponent<engine::Selectable>();
  if (control == nullptr || !control->enabled() || !control->IsInteractable()) return false;
  const engine::RaycastResult top = engine::EventSystem::Raycast(CentreOf(go));
  return top.isValid() && IsInside(top.gameObject.Get(), go);
}

engine::GameObject* Bot::FindTappableIn(engine::GameObject& root, std::string_view prefix, std::string_view suffix) {
  engine::GameObject* found = nullptr;
  root.Walk(
      [&](engine::GameObject& go) {
        if (go.name().starts_with(prefix) && go.name().ends_with(suffix) && IsTappable(go)) {
          found = &go;
          return false;
        }
        return true;
      },
      false);
  return found;
}

engine::GameObject* Bot::FindTappable(std::string_view prefix, std::string_view suffix) {
  for (const auto& ref : Named(prefix, suffix, false))
    if (engine::GameObject* go = ref.Get(); go != nullptr && MetByShownWalk(*go) && IsTappable(*go)) return go;
  return nullptr;
}

engine::GameObject* Bot::AgreementButton() {
  // Only the first scene of the build list shows the agreement; past it the search would walk every
  // object for nothing, every frame.
  if (engine::SceneManager::GetActiveSceneInfo().buildIndex > 0) return nullptr;
  engine::GameObject* agreement = engine::GameObject::Find("AgreementPanel");
  if (agreement == nullptr || agreement->IsDestroying()) return nullptr;
  return FindTappableIn(*agreement, "Accept", "Button");
}

bool Bot::AcceptAgreement() {
  engine::GameObject* accept = AgreementButton();
  if (accept == nullptr) return false;
  engine::Input::TapCanvas(CentreOf(*accept));
  return true;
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
  // A first start asks for the agreement: read it a moment, then accept.
  if (engine::GameObject* accept = AgreementButton(); accept != nullptr) {
    if (agreementSeenFrame_ < 0) agreementSeenFrame_ = frame_;
    if (frame_ - agreementSeenFrame_ >= kFramesToLook) TapObject(*accept);
    return;
  }
  if (Guide()) return;
  if (Result()) return;
  if (ClosePopup()) return;
  if (Fight()) return;
  if (Daily()) return;
  if (Upgrade()) return;
  if (IdleGold()) return;
  if (LookForADish()) return;
  // Out of ingredients: off to the challenges to win some.
  if (engine::GameObject* buy = FindTappable("BuyFood", "Button"); buy != nullptr) {
    StartOuting(true);
    TapObject(*buy);
    nextActionFrame_ = frame_ + kFramesToLook;
    return;
  }
  if (engine::GameObject* tap = FindTappable("MianClick", "Button"); tap != nullptr) {
    fightsAway_ = 0;
    TapObject(*tap);
  }
}

// `hungry`: the kitchen stands still for an ingredient, which the dish row marks.
void Bot::StartOuting(bool hungry) {
  outing_ = true;
  hungry_ = hungry;
  paid_ = false;
  if (hungry) {
    NoteWanted();
  } else {
    wanted_.clear();
  }
}

bool Bot::TapNamed(engine::GameObject& within, std::string_view prefix, std::string_view suffix) {
  engine::GameObject* found = FindTappableIn(within, prefix, suffix);
  return found != nullptr && TapObject(*found);
}

// The tutorial: read each line, then tap the panel or the button it points at. While the guide
// is out of the way (its button covered by a fight or a pop-up) the bot plays on as it would.
bool Bot::Guide() {
  engine::GameObject* shown = engine::GameObject::Find("StartGuidePanel");
  if (shown == nullptr || shown->IsDestroying()) return false;
  const auto* panel = shown->GetComponent<GuidePanel>();
  const GuideMask* mask = GuideMask::Instance();
  if (panel == nullptr || (mask != nullptr && mask->SteppedAside())) return false;
  if (panel->TapMovesOn()) {
    if (!IsTappable(*shown)) return false;
    TapObject(*shown);
    nextActionFrame_ = frame_ + kFramesToLook;
    return true;
  }
  if (engine::GameObject* pointed = panel->PointedAt(); pointed != nullptr && IsTappable(*pointed)) {
    TapObject(*pointed);
    nextActionFrame_ = frame_ + kFramesToLook;
  }
  return true;  // the spotlight is still closing in, or the panel's tap is not open yet
}

// Nothing the bot does before its first tap of a frame changes what is shown: one look a frame.
const std::vector<engine::GameObject*>& Bot::Popups() {
  if (popupsFrame_ != frame_) {
    popups_ = ShownPopups();
    popupsFrame_ = frame_;
  }
  return popups_;
}

// Pop-ups: in the upgrade panel raise a level or two, anything else is read and closed.
bool Bot::ClosePopup() {
  const auto& shown = Popups();
  if (shown.empty()) return false;
  engine::GameObject& top = *shown.back();
  if (top.name().starts_with("BuyFoodPanel") && TapNamed(top, "GoBuy")) {
    StartOuting(true);
    nextActionFrame_ = frame_ + kFramesToLook;
    return true;
  }
  // Gold waiting from the time away is taken, not waved off.
  if (top.name().starts_with("OffLinePanel") && TapNamed(top, "GetAward")) {
    nextActionFrame_ = frame_ + kFramesToLook;
    return true;
  }
  // The daily pop-ups: claim what there is, then close.
  if (top.name().starts_with("SignInPanel") && TapNamed(top, "SignIn")) return true;
  if (top.name().starts_with("DayTaskPanel") && (TapNamed(top, "Claim") || TapNamed(top, "Chest"))) return true;
  if (top.name().starts_with("PlayerPowerUpPanel") && upgradesLeftInPanel_ > 0) {
    static constexpr std::string_view kUpgrades[] = {"A", "B", "C"};
    const std::string_view which = kUpgrades[random_.Range(0, 3)];
    engine::GameObject* button = FindTappableIn(top, which, "Button");
    if (button != nullptr) {
      --upgradesLeftInPanel_;
      ++stats_.upgrades;
      return TapObject(*button);
    }
  }
  engine::GameObject* close = FindTappableIn(top, "Exit");
  if (close == nullptr) close = FindTappableIn(top, "Leave");
  if (close == nullptr) return false;  // a pop-up that closes itself (a tip): wait for it
  ++stats_.popupsClosed;
  TapObject(*close);
  nextActionFrame_ = frame_ + kFramesToLook;
  return true;
}

// Now and then, between taps, the coin of gold earned online, as a player glances at it.
bool Bot::IdleGold() {
  if (engine::Time::time() < nextCoinAt_) return false;
  engine::GameObject* coin = FindTappable("OffLineGold", "Button");
  if (coin == nullptr) return false;
  nextCoinAt_ = engine::Time::time() + 60.0 + random_.Range(0.0f, 60.0f);
  TapObject(*coin);
  nextActionFrame_ = frame_ + kFramesToLook;
  return true;
}

// An entry on the main screen with a red badge has something to claim: open it.
bool Bot::Daily() {
  for (const char* entry : {"SignIn_Button", "DayTask_Button"}) {
    // Which entry counts needs a hit test at its middle; without a red badge on any entry of that
    // name there is nothing to open whichever it is.
    const auto& named = Named(entry, "", false);
    if (std::none_of(named.begin(), named.end(), [](const engine::Ref<engine::GameObject>& ref) {
          const engine::GameObject* go = ref.Get();
          const engine::GameObject* badge = go != nullptr ? go->FindChild("RedPoint") : nullptr;
          return badge != nullptr && badge->activeInHierarchy();
        }))
      continue;
    engine::GameObject* button = FindTappable(entry);
    const engine::GameObject* badge = button != nullptr ? button->FindChild("RedPoint") : nullptr;
    if (badge == nullptr || !badge->activeInHierarchy()) continue;
    TapObject(*button);
    nextActionFrame_ = frame_ + kFramesToLook;
    return true;
  }
  return false;
}

// Every few minutes, while the kitchen cooks, a look at the recipe ladder: a player wants the next
// dish as soon as it can be won, not only when the bag runs dry. A kitchen that stands still comes
// first: a new dish joins the queue behind the one that waits, so it would not start it again.
bool Bot::LookForADish() {
  if (recipeLadderDone_ || engine::Time::unscaledTime() < nextRecipeLookAt_) return false;
  if (FindTappable("BuyFood", "Button") != nullptr) return false;
  engine::GameObject* tab = FindTappable("Challenge", "Button");
  if (tab == nullptr) return false;
  nextRecipeLookAt_ = engine::Time::unscaledTime() + kSecondsBetweenRecipeLooks;
  StartOuting(false);
  tryRecipe_ = true;
  TapObject(*tab);
  nextActionFrame_ = frame_ + kFramesToLook;
  return true;
}

// Now and then the upgrade pop-up: open it, press one or two upgrades, close it.
bool Bot::Upgrade() {
  if (engine::Time::time() < nextUpgradeAt_) return false;
  engine::GameObject* open = FindTappable("UpPanel", "Button");
  if (open == nullptr) return false;
  nextUpgradeAt_ = engine::Time::time() + 60.0 + random_.Range(0.0f, 30.0f);
  upgradesLeftInPanel_ = random_.Range(1, 3);
  TapObject(*open);
  nextActionFrame_ = frame_ + kFramesToLook;
  return true;
}

namespace {

// Shown on screen: active, and no canvas on the way up switched off (screens behind the tabs
// stay active with their canvas off).
bool OnScreen(const engine::GameObject& go) {
  if (!go.activeInHierarchy() || go.IsDestroying()) return false;
  for (const engine::GameObject* at = &go; at != nullptr; at = at->parent())
    if (const auto* canvas = at->GetComponent<engine::Canvas>(); canvas != nullptr && !canvas->enabled()) return false;
  return true;
}

engine::GameObject* FindShown(std::string_view name) {
  for (const auto& ref : Named(name, "", true))
    if (engine::GameObject* go = ref.Get(); go != nullptr && MetByShownWalk(*go) && OnScreen(*go)) return go;
  return nullptr;
}

// The pictures shown under `root` (active images with a sprite).
std::set<std::string> PicturesUnder(const engine::GameObject* root) {
  std::set<std::string> pictures;
  if (root == nullptr) return pictures;
  const_cast<engine::GameObject*>(root)->Walk(
      [&](engine::GameObject& go) {
        if (const auto* image = go.GetComponent<engine::Image>();
            image != nullptr && image->enabled() && image->sprite())
          pictures.insert(image->sprite()->resourcePath());
        return true;
      },
      false);
  return pictures;
}

// The ingredients the dish row marks as missing (their icons tinted), as pictures.
std::set<std::string> MissingPictures() {
  std::set<std::string> pictures;
  engine::GameObject* row = FindShown(EnumPanel::Foods);
  if (row == nullptr) return pictures;
  row->Walk(
      [&](engine::GameObject& go) {
        if (const auto* image = go.GetComponent<engine::Image>();
            image != nullptr && image->enabled() && image->sprite() && image->color() == EnumPanel::kMissingTint)
          pictures.insert(image->sprite()->resourcePath());
        return true;
      },
      false);
  return pictures;
}

bool Shares(const std::set<std::string>& a, const std::set<std::string>& b) {
  for (const auto& x : a)
    if (b.contains(x)) return true;
  return false;
}

}  // namespace

// Before going out for ingredients: which one the kitchen stopped for, as the dish row shows it.
void Bot::NoteWanted() { wanted_ = MissingPictures(); }

// The result of a fight: count it once, then on to the next level while winning, back otherwise.
bool Bot::Result() {
  const auto& shown = Popups();
  if (shown.empty() || !shown.back()->name().starts_with("ChangeOverPanel")) return false;
  engine::GameObject& panel = *shown.back();
  const engine::GameObject* victory = panel.FindDescendant("Victory");
  const bool won = victory != nullptr && victory->activeInHierarchy();
  // A panel is counted once however long it stays: at a ladder's last level 下一关 only shows a tip
  // and the same panel stays up.
  if (countedResult_.Get() != &panel) {
    countedResult_ = engine::Ref<engine::GameObject>(&panel);
    nextLevelTried_ = false;
    nextLevelPressed_ = false;
    won ? ++stats_.fightsWon : ++stats_.fightsLost;
    ++fightsAway_;
    if (!onRecipe_) retreat_ = won ? std::max(retreat_ - 1, 0) : std::min(retreat_ + 1, 10);
    // The level was chosen for its prize: the missing ingredient is in the bag now.
    if (won && !onRecipe_) {
      wanted_.clear();
      paid_ = true;
    }
    autoTappedThisFight_ = false;
    nextActionFrame_ = frame_ + 2 * kFramesToLook;  // watch the result figure a moment
    return true;
  }
  // Two fights, then home to cook. A loss sends the bot home too, unless the kitchen stands still
  // for an ingredient: then it steps down a level and tries again at once, as a hungry player would.
  if (fightsAway_ >= kFightsAway || (!won && !(hungry_ && !onRecipe_))) outing_ = false;
  // 下一关 pressed and the result still up: the ladder has no next level. Its last level is not
  // played again for nothing, and a finished recipe ladder is not looked at any more.
  if (nextLevelPressed_) {
    nextLevelPressed_ = false;
    if (onRecipe_) recipeLadderDone_ = true;
    outing_ = false;
  }
  // A level below the open one was replayed for its prize: the next fight is at the open level, to
  // get on up the ladder, not at the one above the replay.
  if (outing_ && steppedDown_ && !onRecipe_) {
    toTop_ = true;
    nextLevelTried_ = true;
  }
  if (outing_ && !nextLevelTried_ && TapNamed(panel, "NextLevel")) {
    nextLevelTried_ = true;
    nextLevelPressed_ = true;
    enterTappedFrame_ = frame_;
    return true;
  }
  if (TapNamed(panel, "Back")) {
    nextActionFrame_ = frame_ + kFramesToLook;
    return true;
  }
  return true;  // the buttons are still coming in
}

// The challenge screens: menu, level detail, fight.
bool Bot::Fight() {
  if (engine::GameObject* fight = FindShown("FightCanvas"); fight != nullptr) {
    enterTappedFrame_ = -1;
    stepsBackLeft_ = -1;
    // Let automatic play fight: switch it on if it is not.
    engine::GameObject* autoButton = fight->FindDescendant("AutoButton");
    const engine::GameObject* on = autoButton != nullptr ? autoButton->FindChild("On") : nullptr;
    // The fight's start switches automatic play off once more, sooner than the bot looks again at a
    // higher speed: a tap that did not hold is tried again after a moment.
    if (autoTappedThisFight_ && frame_ - autoTappedFrame_ > kFramesToLook) autoTappedThisFight_ = false;
    if (autoButton != nullptr && on != nullptr && !on->activeInHierarchy() && !autoTappedThisFight_ &&
        IsTappable(*autoButton)) {
      autoTappedThisFight_ = true;
      autoTappedFrame_ = frame_;
      return TapObject(*autoButton);
    }
    if (on != nullptr && on->activeInHierarchy()) autoTappedThisFight_ = false;
    // Having watched one fight at normal speed, a player turns the rest up to the fastest (the
    // choice is stored, so once is enough); the fights themselves are watched, never skipped.
    if (stats_.fightsWon + stats_.fightsLost > 0) {
      engine::GameObject* speed = fight->FindDescendant("SpeedButton");
      const engine::GameObject* label = speed != nullptr ? speed->FindDescendant("SpeedText") : nullptr;
      const auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
      static const std::string fastest = FightCanvas::SpeedLabel(3);
      if (text != nullptr && text->text() != fastest && IsTappable(*speed)) return TapObject(*speed);
    }
    return true;  // watch the fight
  }
  if (engine::GameObject* detail = FindShown("NormalChange"); detail != nullptr) {
    // Pressed enter and no fight came: give up the outing.
    if (enterTappedFrame_ >= 0 && frame_ - enterTappedFrame_ > 4 * kFramesToLook) {
      enterTappedFrame_ = -1;
      outing_ = false;
    }
    // Back from a replay: leave for the menu, which opens the ladder at its open level.
    if (outing_ && toTop_ && TapNamed(*detail, "Leave")) {
      toTop_ = false;
      nextActionFrame_ = frame_ + kFramesToLook;
      return true;
    }
    if (stepsBackLeft_ < 0) {
      steppedDown_ = false;
      stepsBackLeft_ = outing_ && !onRecipe_ ? retreat_ : 0;
      browseLeft_ = outing_ && !onRecipe_ ? 12 : 0;
    }
    if (outing_ && enterTappedFrame_ < 0 && stepsBackLeft_ > 0) {
      --stepsBackLeft_;
      if (TapNamed(*detail, "PrevCell")) {
        steppedDown_ = true;
        return true;
      }
    }
    // The kitchen waits for an ingredient the dish row shows: step down to a level whose prize
    // shows it, as far as the ladder goes.
    if (outing_ && enterTappedFrame_ < 0 && browseLeft_ > 0 && !paid_) {
      const auto needed = wanted_.empty() ? PicturesUnder(FindShown(EnumPanel::Foods)) : wanted_;
      const auto prize = PicturesUnder(detail->FindDescendant("Rewards"));
      if (!needed.empty() && !Shares(needed, prize)) {
        --browseLeft_;
        if (TapNamed(*detail, "PrevCell")) {
          steppedDown_ = true;
          return true;
        }
      }
      browseLeft_ = 0;
    }
    if (outing_ && enterTappedFrame_ < 0 && TapNamed(*detail, "Change_")) {
      enterTappedFrame_ = frame_;
      autoTappedThisFight_ = false;
      return true;
    }
    if (!outing_ && TapNamed(*detail, "Leave")) {
      nextActionFrame_ = frame_ + kFramesToLook;
      return true;
    }
    return outing_;
  }
  stepsBackLeft_ = -1;
  if (engine::GameObject* menu = FindShown("ChangePanel"); menu != nullptr) {
    if (outing_) {
      const bool recipe = tryRecipe_;
      if (TapNamed(*menu, recipe ? "BChange" : "AChange", "")) {
        onRecipe_ = recipe;
        tryRecipe_ = false;
        nextActionFrame_ = frame_ + kFramesToLook;
        return true;
      }
    }
    // Home to the kitchen, whose tab wakes the cooking.
    if (engine::GameObject* kitchenTab = FindTappable("MainToggle"); kitchenTab != nullptr) {
      outing_ = false;
      nextActionFrame_ = frame_ + kFramesToLook;
      return TapObject(*kitchenTab);
    }
    return true;
  }
  return false;
}

}  // namespace app
