// One pot of the kitchen row: its small portion bar fills while the dish for it is cut, then it
// cooks the dish (fire, lid, steam, a countdown) and calls back when the countdown reaches zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/animator.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"

class BaseText;
class MainClickPanel;
class ProgressParent;

class Pot : public engine::Component {
 public:
  static void Describe(engine::FieldList<Pot>& f);
  std::string_view TypeName() const override { return "Pot"; }

  // Set in the scene.
  engine::Ref<engine::Animator> anim;      // states "None", "PotHat", "PotHatSolo"
  engine::Ref<engine::GameObject> steamP;  // the steam puffs, shown one by one while cooking
  engine::Ref<engine::GameObject> fire;
  engine::Ref<ProgressParent> progressParent;  // the portion bar

  int32_t Max = 0;  // portions the coming dish brings
  int32_t now = 0;  // portions dropped in so far
  bool isWork = false;
  engine::Ref<BaseText> thisText;  // the countdown, or the idle word
  // What an idle pot shows instead of a countdown at zero.
  static constexpr std::string_view kIdleText = "空锅";
  std::function<void()> CookOver;
  int32_t waitTime = 0;       // seconds left
  engine::SequenceHandle IE;  // the countdown, invalid when none runs

  // Finds the countdown label and puts the pot out (it then shows the idle word).
  void Init();
  void NotWork();
  void SetProgressMax(int32_t maxFoodNum);
  // The portions a dish cut before the last quit: the bar shows them again.
  void ShowPortions(int32_t done, int32_t maxFoodNum);
  // One portion of the dish being cut drops in.
  void AddProgress();
  // Cooks for `waitTime` seconds (at least one), then runs `CookOver`.
  void StartCooking(int32_t waitTime, std::function<void()> CookOver);

  engine::Sequence Cooking();
  engine::Sequence Work();

 private:
  engine::Sequence Portion();
  // The cooking sequences stop when the pot is put out; the portion bars' own keep running.
  engine::SequenceHandle work_;
};

// The waiting-dishes label beside the pots.
class CookQueue : public engine::Component {
 public:
  std::string_view TypeName() const override { return "CookQueue"; }

  engine::Ref<BaseText> Text;  // the first BaseText below, found on first use
  void SetText(const std::string& text);
};

// Lets the pots' animation play the cooking sound while the kitchen is on screen.
class PotAudio : public engine::Component {
 public:
  static void Describe(engine::FieldList<PotAudio>& f);
  std::string_view TypeName() const override { return "PotAudio"; }

  engine::Ref<MainClickPanel> mainClick;
  void PlayCookingAudio();
};
