// The headless player: it looks at the screen as a person would (which buttons are shown, on
// top and usable) and taps them through the input service and the event dispatcher. It never
// calls the game's logic, so a run with the bot plays the same code a finger does.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/random.h"

namespace app {

struct BotStats {
  int64_t upgrades = 0;  // upgrade buttons pressed
  int64_t popupsClosed = 0;
  int64_t fightsWon = 0;
  int64_t fightsLost = 0;
};

class Bot {
 public:
  explicit Bot(uint64_t seed);

  // Called before every frame; decides on at most one tap, which the frame then routes.
  void BeforeFrame();
  const BotStats& stats() const { return stats_; }

  // What a person sees: a shown object whose button (or toggle) would take a tap at its middle.
  // Name tests: `prefix` must start the name; `suffix` (may be empty) must end it.
  static engine::GameObject* FindTappable(std::string_view prefix, std::string_view suffix = "");
  static engine::GameObject* FindTappableIn(engine::GameObject& root, std::string_view prefix,
                                            std::string_view suffix = "");
  static bool IsTappable(const engine::GameObject& go);
  static glm::vec2 CentreOf(const engine::GameObject& go);
  // The agreement's accept button when the agreement is up and takes a tap.
  static engine::GameObject* AgreementButton();
  // Taps the agreement's accept button if it is there; true when it tapped.
  static bool AcceptAgreement();

 private:
  // The engine's generator, not a standard distribution: those draw differently in each C++
  // library, and the same seed must play the same game natively and in the browser.
  engine::RandomSource random_;
  BotStats stats_;
  int64_t frame_ = 0;
  int64_t nextActionFrame_ = 0;
  double nextUpgradeAt_ = 45.0;      // game seconds
  double nextCoinAt_ = 60.0;         // game seconds: the next look at the online gold coin
  double nextRecipeLookAt_ = 120.0;  // game seconds (unscaled)
  int upgradesLeftInPanel_ = 0;
  // Away from the kitchen to win ingredients: from the buy button to the last result.
  bool outing_ = false;
  bool hungry_ = false;            // the outing is for an ingredient the kitchen waits for
  bool paid_ = false;              // a win of this outing paid it: no more looking for it down the ladder
  int fightsAway_ = 0;             // fights since the bot last tapped the cutting board
  int64_t enterTappedFrame_ = -1;  // when the level's enter button was pressed
  engine::Ref<engine::GameObject> countedResult_;  // the result panel already counted (empty once it is gone)
  bool nextLevelTried_ = false;                    // 下一关 pressed on that panel (it stays at a ladder's end)
  bool autoTappedThisFight_ = false;
  int64_t autoTappedFrame_ = 0;
  // After losses the bot steps back down the ladder before entering, as a player would replay an
  // easier level: one level per loss in a row, one less per win.
  int retreat_ = 0;
  int stepsBackLeft_ = -1;         // -1: not counted yet for this visit of the level detail
  bool steppedDown_ = false;       // the level entered is below the one the detail opened at
  bool toTop_ = false;             // after a replay: back to the menu, which opens the ladder at its open level
  bool tryRecipe_ = false;         // this outing is a look at the recipe ladder
  int browseLeft_ = 0;             // levels the bot may still step down looking for a needed ingredient
  bool onRecipe_ = false;          // this outing fights the recipe ladder
  bool nextLevelPressed_ = false;  // 下一关 tapped on the result now shown (it stays at a ladder's end)
  bool recipeLadderDone_ = false;  // every recipe level won: no more looks for a dish
  std::set<std::string> wanted_;   // pictures of the ingredients the dish row marked missing at the outing's start

  int64_t agreementSeenFrame_ = -1;  // when the agreement was first seen (it is read before accepting)
  // The shown pop-ups as this frame's look found them (the result and the pop-up steps both read them).
  std::vector<engine::GameObject*> popups_;
  int64_t popupsFrame_ = -1;

  bool TapObject(engine::GameObject& go);
  bool TapNamed(engine::GameObject& within, std::string_view prefix, std::string_view suffix = "Button");
  void NoteWanted();
  void StartOuting(bool hungry);
  const std::vector<engine::GameObject*>& Popups();
  bool Guide();
  bool Result();
  bool ClosePopup();
  bool Upgrade();
  bool IdleGold();
  bool Daily();
  bool LookForADish();
  bool Fight();
};

}  // namespace app
