// The dish queue: the dishes the family ordered, the current one split into its ingredients, and
// the walk through them piece by piece. Each piece takes one ingredient from the bag and sets the
// points the cutting bar needs; each finished piece drops a portion into the free pot, and a
// finished dish goes to the pots with the guest's reaction rolled.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/design_types.h"
#include "kitchen/kitchen_record.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "ui/base_panel.h"
#include "ui/food_icon.h"

class BaseText;
class BaseButton;
class Content;
class MainClickPanel;
class PotParent;
class Pot;

// The family member of an order (`GusetAnim::FamilyType`, defined with the guests).
enum class FamilyType : int32_t;

class EnumPanel : public BasePanel {
 public:
  static void Describe(engine::FieldList<EnumPanel>& f);
  std::string_view TypeName() const override { return "EnumPanel"; }

  static constexpr std::string_view ShowEnum = "ShowEnum";
  static constexpr std::string_view Foods = "Foods";

  engine::Ref<MainClickPanel> mianClickPanel;
  engine::Ref<engine::Image> CutFood;
  engine::Ref<Content> basket;
  engine::Ref<Content> plate;
  // The current dish (absent while waiting for one).
  std::shared_ptr<const FoodEnumData> thisEnumData;
  FamilyType thisEnumFoodFamily{};
  // The current dish's ingredients still to cut, head first (copies: the dish record is shared).
  std::deque<NeedFood> foods;
  engine::Ref<engine::GameObject> FoodItemParent;
  engine::Ref<BaseText> ShowEnumText;
  std::vector<FoodIcon> icons;
  // The dishes waiting, first ordered first.
  std::deque<std::shared_ptr<const FoodEnumData>> foodEnumDatas;
  int32_t NowFoodIndex = 0;
  engine::Ref<PotParent> potParent;

  // Queues a dish the family ordered; with no dish current it becomes current at once.
  void FoodEnumDataAdd(std::shared_ptr<const FoodEnumData> data, FamilyType type);
  // Makes the next queued dish current (or shows "暂无" and waits).
  void UpdateFoodEnum();
  void DeQueueEnum() { UpdateFoodEnum(); }
  // Presents the ingredient at the head of `foods`.
  void UpdateFood();
  // A piece is finished: the next piece the dish needs, or the dish goes to the pots.
  void NextFood(int32_t maxValue);
  // Restarts cutting after a stop; false while the kitchen is cooking or paused, or the bag is empty.
  bool ContinueCooking();
  bool ConitnueFood();
  void ResetFoodsIcon();
  void OpenChangeFoodEnumPanel();
  EatType GetEatType(int32_t id);

  // Puts back what the last run left in the kitchen: the dish being cut with its piece on the
  // board, the dishes in and waiting for the pots, the gold not yet paid. Called once at start,
  // before the family orders; from then on the kitchen keeps its record at every change.
  void RestoreKitchen();
  // Stores the kitchen's record when it differs from the one stored.
  void Keep();
  // What the kitchen holds now, as stored.
  KitchenRecord Snapshot() const;
  // The same into `record`, whose room is reused: the frame's check allocates nothing.
  void Snapshot(KitchenRecord& record) const;
  void LateUpdate() override;

  int32_t GetNowFoodID() const;
  // The ingredient the kitchen waits for (the bag had none when the dish asked), 0 while it cuts.
  // Its icon in the dish row is tinted and its count turns red until a piece is taken again.
  int32_t MissingFoodID() const { return missing_; }
  static constexpr engine::Color kMissingTint{1.0f, 0.42f, 0.42f, 1.0f};
  static constexpr engine::Color kMissingCount{0.85f, 0.08f, 0.08f, 1.0f};
  ShowParticleType GetNowFoodType() const;
  int32_t GetNowEnumCookData() const;
  engine::GameObject* GetNowPot() const;

 protected:
  void FindChild() override;
  void TextSetString(const std::string& name, BaseText* btx) override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  // Takes one piece of the head ingredient from the bag; the basket and the kitchen follow.
  bool TakeHeadPiece();
  // One piece from the bag onto the board, noted in the record before and after the bag write.
  bool TakePiece(int32_t foodID);
  // The gold of a served dish, noted the same way.
  void PayGold(int32_t gold);
  // A stored dish that cannot be cut on goes back into the bag, piece for piece.
  void Refund();
  // Makes `dish` current: its ingredients, icons and the bar's points; nothing leaves the bag.
  void PresentDish(std::shared_ptr<const FoodEnumData> dish);
  // The rest of making a dish current: the cutting bar's chain, the logs and the pot's portions.
  void BindDish();
  // Whether a stored dish can be cut on with the design as it is now.
  bool Restorable(const KitchenRecord::Dish& dish) const;
  void RestoreDish(const KitchenRecord::Dish& dish);
  void QueueCooking(int32_t seconds, int32_t gold, EatType eat);
  // The serving of a cooked dish: gold 1.5 s later and the guest's reaction.
  void Serve(int32_t gold, EatType eat);
  engine::Sequence GoodFoodFace(float wait);

  // Shows (or, with 0, clears) the missing ingredient in the dish row.
  void MarkMissing(int32_t foodID);

  int32_t missing_ = 0;
  std::vector<engine::Color> countColours_;  // the counts' own colours, given back when the mark goes
  int32_t held_ = 0;                         // ingredient of the piece on the board (taken from the bag), 0: none
  std::vector<int32_t> unpaid_;              // gold of served dishes, paid 1.5 s after serving
  // Gold of bad dishes served while their pop-up is up: paid when it closes, so the coins do not
  // fly over it (still in `unpaid_` until then, so a quit keeps them).
  std::vector<int32_t> heldPays_;
  void PayServed(int32_t gold);
  std::optional<KitchenRecord::Pending> pending_;
  std::optional<KitchenRecord::Dish> orphan_;  // a stored dish not yet refunded
  bool keeping_ = false;                       // from the restore on
  std::string kept_;                           // the record as last stored
  std::optional<KitchenRecord> keptRecord_;    // the record `kept_` was made from
  KitchenRecord now_;                          // Keep's reading of the kitchen, kept for its room
};
