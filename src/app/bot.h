// The headless player: it looks at the screen as a person would (which buttons are shown, on
// top and usable) and taps them through the input service and the event dispatcher. It never
// calls the game's logic, so a run with the bot plays the same code a finger does.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace app {

struct BotStats {
  int64_t taps = 0;          // taps on the kitchen's tap button
  int64_t upgrades = 0;      // upgrade buttons pressed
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
  static bool IsTappable(const engine::GameObject& go);
  static glm::vec2 CentreOf(const engine::GameObject& go);

 private:
  std::mt19937_64 random_;
  BotStats stats_;
  int64_t frame_ = 0;
  int64_t nextActionFrame_ = 0;
  double nextUpgradeAt_ = 45.0;  // game seconds
  int upgradesLeftInPanel_ = 0;
  std::string lastResult_;

  bool TapObject(engine::GameObject& go);
  bool ClosePopup();
  bool Upgrade();
  bool Fight();
};

}  // namespace app
