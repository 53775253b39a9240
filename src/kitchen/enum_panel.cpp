/*
 * Takes dishes from a queue, has them cut piece by piece out of the player's bag, sends them to
 * the pots and pays for them. FoodEnumDataAdd queues a dish, UpdateFoodEnum makes the front one
 * current, and the click panel calls NextFood for a cut piece, which takes the following one. The
 * pots report back through Serve, which starts the payment. Alongside, Keep stores a KitchenRecord
 * of this state whenever it changes. RestoreKitchen must run first: it reads the stored record
 * back, and until then Keep writes nothing.
 */
#include "kitchen/enum_panel.h"

#include <algorithm>
#include <cstdint>

#include "kitchen/kitchen_stats.h"

#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "kitchen/content.h"
#include "kitchen/enum_over_panel.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/pot.h"
#include "kitchen/pot_parent.h"
#include "kitchen/show_particle.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/canvas_layers.h"
#include "ui/img_manager.h"
#include "ui/panel.h"
#include "ui/progress.h"
#include "util/delay_action.h"

namespace {

std::string FoodName(int32_t foodID) {
  CfgManager* cfg = Cfg();
  const auto food = cfg != nullptr ? cfg->GetFoodData(foodID) : nullptr;
  return food != nullptr ? food->FoodName : std::string();
}

}  // namespace

void EnumPanel::Describe(engine::FieldList<EnumPanel>& f) {
  f.Field("mianClickPanel", &EnumPanel::mianClickPanel)
      .Field("CutFood", &EnumPanel::CutFood)
      .Field("basket", &EnumPanel::basket)
      .Field("plate", &EnumPanel::plate)
      .Field("potParent", &EnumPanel::potParent);
}

void EnumPanel::FindChild() {
  BasePanel::FindChild();
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go != nullptr && go->name() == Foods) {
      FoodItemParent = go;
      break;
    }
  }
  // Comes after the search for the icon parent, since with no dish queued it hides the icons under
  // that parent.
  UpdateFoodEnum();
  if (potParent) potParent->Init();
}

void EnumPanel::TextSetString(const std::string& name, BaseText* btx) {
  if (name.starts_with(ShowEnum)) ShowEnumText = btx;
}

// Matches the same ShowEnum prefix as the dish label in TextSetString, so both depend on that one
// name.
void EnumPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn != nullptr && name.starts_with(ShowEnum))
    btn->OnClickAdd(engine::Callback<>::Bind(this, &EnumPanel::OpenChangeFoodEnumPanel));
}

void EnumPanel::OpenChangeFoodEnumPanel() {
  engine::GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::ChooseVegetablePanel);
  // Init is virtual: the choice panel's own runs.
  if (go != nullptr)
    if (auto* panel = go->GetComponent<BasePanel>()) panel->Init();
}

void EnumPanel::FoodEnumDataAdd(std::shared_ptr<const FoodEnumData> data, FamilyType type) {
  if (data == nullptr) {
    engine::Log::Error("FoodEnumDataAdd: no dish");
    return;
  }
  // Copied before the move below, which leaves `data` empty while the log line still needs the
  // name.
  const std::string name = data->EnumName;
  foodEnumDatas.push_back(std::move(data));
  thisEnumFoodFamily = type;
  // An idle panel starts the dish at once; otherwise it waits until NextFood has finished the
  // current one.
  if (thisEnumData == nullptr) {
    engine::Log::Info("准备处理");
    UpdateFoodEnum();
  } else {
    engine::Log::Info(name + "已排队:" + std::to_string(foodEnumDatas.size()));
  }
}

void EnumPanel::ResetFoodsIcon() {
  if (!FoodItemParent) return;
  for (const auto& child : FoodItemParent->children()) child->SetActive(false);
}

// False both for an empty list and for a bag without the ingredient; callers treat either as a
// reason to stop.
bool EnumPanel::TakeHeadPiece() { return !foods.empty() && TakePiece(foods.front().foodData.FoodID); }

// Makes the next queued dish current, or puts the panel in its idle state. In that state `foods`
// and `icons` keep their old entries, so a null thisEnumData, not an empty list, is the sign that
// nothing is being cut.
void EnumPanel::UpdateFoodEnum() {
  if (foodEnumDatas.empty() || foodEnumDatas.front() == nullptr || foodEnumDatas.front()->EnumName.empty()) {
    if (mianClickPanel) mianClickPanel->StopCooking("foodEnumDatas");
    if (ShowEnumText) ShowEnumText->SetText("暂无");
    ResetFoodsIcon();
    thisEnumData = nullptr;
    Keep();
    return;
  }
  std::shared_ptr<const FoodEnumData> dish = foodEnumDatas.front();
  foodEnumDatas.pop_front();
  PresentDish(std::move(dish));

  // The piece comes from the list PresentDish has just filled. If the bag has none, the dish stays
  // on show and ConitnueFood can try again later.
  if (TakeHeadPiece()) {
    if (mianClickPanel) mianClickPanel->StartCooking();
    if (basket) basket->OpenContent(FoodType::None, 1);
  } else {
    if (basket) basket->CloseContent();
    if (mianClickPanel) mianClickPanel->StopCooking();
  }
  UpdateFood();
  BindDish();
  Keep();
}

// Builds the work list and the icons without touching the bag, so it serves a new dish and a
// restored one alike; taking a piece is left to the caller.
void EnumPanel::PresentDish(std::shared_ptr<const FoodEnumData> dish) {
  thisEnumData = std::move(dish);
  if (ShowEnumText) ShowEnumText->SetText(thisEnumData->EnumName);

  // Must run before `icons` is cleared, because it gives the marked slot its own colours back
  // through that list, and the slots are used again for this dish.
  MarkMissing(0);
  icons.clear();
  foods.clear();
  NowFoodIndex = 0;
  ResetFoodsIcon();
  // `foods` gets its own counts, which go down as pieces are cut, while thisEnumData keeps the
  // full needs for Snapshot and BindDish.
  for (const NeedFood& need : thisEnumData->NeedFoodData) {
    FoodData food;
    food.FoodID = need.foodData.FoodID;
    foods.emplace_back(need.NeedNum, std::move(food));
  }
  CfgManager* cfg = Cfg();
  for (std::size_t i = 0; i < foods.size(); ++i) {
    FoodIcon icon;
    icon.foodID = foods[i].foodData.FoodID;
    icon.showParticleType = cfg != nullptr ? cfg->GetFoodParticleType(icon.foodID) : ShowParticleType{};
    engine::GameObject* child = FoodItemParent ? FoodItemParent->GetChild(i) : nullptr;
    if (child != nullptr) {
      child->SetActive(true);
      icon.trans = child;
      icon.text = child->GetComponentInChildren<BaseText>(true);
      if (icon.text) icon.text->SetText(std::to_string(foods[i].NeedNum));
      if (auto* img = ImgManager::Shared())
        if (auto* picture = child->GetComponent<engine::Image>())
          if (auto sprite = img->GetFoodSprite(icon.foodID)) picture->sprite(sprite);
    } else {
      engine::Log::Error("菜品的食材比图标多:" + thisEnumData->EnumName);
    }
    // An ingredient without a slot gets an entry too, so icons[i] stays the icon of ingredient i
    // and NowFoodIndex can be used on it.
    icons.push_back(icon);
  }
}

// Reads thisEnumData untested, so PresentDish has to come first. The total is the dish's whole
// need, also for a restored dish that is partly cut: needs of 3 and 2 give 5.
void EnumPanel::BindDish() {
  if (mianClickPanel)
    mianClickPanel->OverBindFunc([self = engine::Ref<EnumPanel>(this)](int32_t maxValue) {
      if (self) self->NextFood(maxValue);
    });

  int32_t total = 0;
  engine::Log::Warning("切换到下一菜品");
  engine::Log::Info("新的菜品是:" + thisEnumData->EnumName);
  for (const NeedFood& need : thisEnumData->NeedFoodData) {
    engine::Log::Info("需要:" + std::to_string(need.NeedNum) + "个" + FoodName(need.foodData.FoodID));
    total += need.NeedNum;
  }
  engine::Log::Info("当前的处理序列数是:" + std::to_string(NowFoodIndex));
  engine::Log::Info("当前的待处理的食材总数是:" + std::to_string(total));
  if (potParent) potParent->SetFood(total);
}

// Puts the head ingredient on the board and hands its health to the click panel as the cutting
// limit. It takes nothing from the bag, so calling it again costs the player nothing.
void EnumPanel::UpdateFood() {
  if (foods.empty()) return;
  const NeedFood& head = foods.front();
  const int32_t id = head.foodData.FoodID;
  if (CutFood) {
    if (auto* img = ImgManager::Shared()) CutFood->sprite(img->GetFoodSprite(id));
    CutFood->SetNativeSize();
    engine::Transform& t = CutFood->transform();
    t.localEulerAngles(id == 4 ? glm::vec3(0.0f) : glm::vec3(0.0f, 0.0f, 270.0f));
    const glm::vec3 e = t.localEulerAngles();
    engine::Log::ErrorF("({:.1f}, {:.1f}, {:.1f})", e.x, e.y, e.z);
  }
  engine::Log::Warning("切换到下一个食材:" + head.foodData.FoodName + ",ID:" + std::to_string(id));
  CfgManager* cfg = Cfg();
  MainClickPanelData data;
  data.clickMaxValue = cfg != nullptr ? cfg->GetFoodHealth(id) : 0;
  if (!mianClickPanel) return;
  // The bar keeps the finished ingredient's maximum until its next refill.
  mianClickPanel->StartSet(data);
}

// Handles one cut piece. The head's count drops first, because the choice of the next piece, the
// icon's number and the step to the next ingredient or dish all read it.
void EnumPanel::NextFood(int32_t) {
  if (foods.empty()) return;
  NeedFood& head = foods.front();
  // The last ingredient of a finished dish can stay at the head with 0; a further call would
  // otherwise push it below zero and add to the pot again.
  if (head.NeedNum <= 0) return;
  head.NeedNum -= 1;
  held_ = 0;  // the piece on the board is the one just cut
  ++KitchenStats::Current().piecesCut;
  if (PlayerManager* player = Player()) player->TaskCount(CfgReader::TargetCutFood, 1);
  engine::Log::Warning("当前食材" + head.foodData.FoodName + "进度" + std::to_string(head.NeedNum));
  if (potParent) potParent->AddFood();

  // These are effects for a visible panel; the piece counts just the same when it is hidden.
  // NowFoodIndex has not moved yet, so the sprite is that of the ingredient just cut.
  if (mianClickPanel && mianClickPanel->IsShow()) {
    CfgManager* cfg = Cfg();
    ImgManager* img = ImgManager::Shared();
    const auto record = cfg != nullptr ? cfg->GetFoodData(GetNowFoodID()) : nullptr;
    if (record != nullptr && img != nullptr) {
      auto material = img->GetMatariel(ImgManager::MatarielType::Food);
      const auto sprite = img->GetFoodTypeSprite(record->foodType);
      if (material != nullptr && sprite != nullptr) material->mainTexture(sprite->texture());
      GameManager* gm = GameManager::Instance();
      engine::GameObject* pot = GetNowPot();
      if (pot != nullptr && gm->particle)
        gm->particle->ShowParticle(5, material, &pot->transform(), CutFood ? &CutFood->transform() : nullptr);
    }
  }
  if (plate) plate->CloseContent();

  // The piece the dish needs next: more of this ingredient, else the first of the next one,
  // nothing after the dish's last piece.
  const bool more = head.NeedNum > 0;
  // With counts of 2 and 3 the head drops to 1 and the same ingredient is taken again. With 1 and
  // 3 it drops to 0 and foods[1] supplies the next piece. With a single entry at 0 nothing is
  // taken.
  const bool nextIngredient = !more && foods.size() > 1;
  if (more || nextIngredient) {
    const int32_t id = more ? head.foodData.FoodID : foods[1].foodData.FoodID;
    // When the ingredient changes, the new piece is taken while the finished one is still at the
    // head. A record kept in between shows 0 left there and the next id as held, which Restorable
    // accepts, since it looks for the first ingredient with something left.
    if (TakePiece(id)) {
      if (basket) basket->OpenContent(FoodType::None, 1);
    } else {
      if (mianClickPanel) mianClickPanel->StopCooking();
      if (basket) basket->CloseContent();
    }
  } else if (basket) {
    basket->CloseContent();  // nothing taken for after the last piece: the basket is empty
  }

  // The index counts from the dish's first ingredient, while `foods` starts at the current one;
  // hence the icon is found by index and the count by the head.
  if (NowFoodIndex >= 0 && static_cast<std::size_t>(NowFoodIndex) < icons.size() && icons[NowFoodIndex].text)
    icons[NowFoodIndex].text->SetText(std::to_string(head.NeedNum));
  if (head.NeedNum != 0) return;
  engine::Log::Warning("当前食材处理完成");

  // The spent entry is not popped here: PresentDish clears the list if another dish follows,
  // otherwise it stays.
  if (foods.size() == 1) {
    engine::Log::Warning("当前菜品处理完成");
    engine::Log::Error("Loop Now Enum");
    if (thisEnumData != nullptr && thisEnumData->EnumID != 0) {
      const int32_t enumID = thisEnumData->EnumID;
      // The reaction is rolled when the cutting ends and travels with the dish. The record carries
      // it along, so a restart brings back the same outcome instead of rolling anew.
      const EatType eat = GetEatType(enumID);
      CfgManager* cfg = Cfg();
      std::shared_ptr<CookingData> data = cfg != nullptr ? cfg->GEtCookingData(enumID) : nullptr;
      if (data != nullptr) {
        // The callback captures the number rather than `data`: a shared pointer stored inside the
        // object it owns would keep that object alive for good.
        const int32_t gold = data->EnumGold;
        data->eatAc = [self = engine::Ref<EnumPanel>(this), gold](EatType reaction) {
          if (self) self->Serve(gold, reaction);
        };
        if (potParent) potParent->EnQueueCooking(data, eat);
      }
      // Replaces thisEnumData, so it has to wait until the finished dish has been handed to the
      // pots.
      UpdateFoodEnum();
    }
    Keep();
    return;
  }
  // Destroys the element `head` refers to, so `head` must not be used from here on. The index
  // below goes up in step, which keeps it on the icon of the new front.
  foods.pop_front();
  if (!foods.empty()) {
    engine::Log::Warning("当前菜品 剩余" + std::to_string(foods.size()) + "个食材待处理");
    NowFoodIndex += 1;
    UpdateFood();
  }
  Keep();
}

// The click panel is tested after the wait, since it may be gone by then.
engine::Sequence EnumPanel::GoodFoodFace(float wait) {
  co_await engine::Seconds(wait);
  if (mianClickPanel && mianClickPanel->mainClick)
    mianClickPanel->mainClick->PlayerAnimation(MainClickAnimation::anim::Gratified);
}

void EnumPanel::PayServed(int32_t gold) {
  PayGold(gold);
  ++KitchenStats::Current().dishesServed;
  if (PlayerManager* player = Player()) player->TaskCount(CfgReader::TargetServeDish, 1);
}

// Books the gold as unpaid and stores that before anything else, so a run that ends before the
// payment still owes it at the next start. A bad dish on a visible panel is paid when its pop-up
// closes, or at once if the pop-up cannot be opened; the others are paid after 1.5 seconds.
void EnumPanel::Serve(int32_t gold, EatType eat) {
  unpaid_.push_back(gold);
  Keep();
  const bool shown = mianClickPanel && mianClickPanel->IsShow();
  if (eat != EatType::Bad || !shown) {
    Marrowfield::DelayAction::Instance()->StartDelayFunc(1.5f, [self = engine::Ref<EnumPanel>(this), gold] {
      if (self) {
        self->PayServed(gold);
      } else if (PlayerManager* player = Player()) {
        player->PlayerGoldAdd(gold);
        ++KitchenStats::Current().dishesServed;
        player->TaskCount(CfgReader::TargetServeDish, 1);
      }
    });
  }
  engine::Log::Error("菜品金币奖励结算:" + std::to_string(gold));
  switch (eat) {
    case EatType::Normal: engine::Log::Error("Normal Food"); break;
    case EatType::Good:
      if (!shown) break;
      engine::Log::Error("Good Food!");
      mianClickPanel->PusumCooking();
      if (CfgManager* cfg = Cfg()) StartSequence(GoodFoodFace(cfg->GetAwaitTime()));
      break;
    case EatType::Bad: {
      if (!shown) break;
      engine::Log::Error("Bad Food!");
      engine::GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::EnumOverPanel);
      auto* over = go != nullptr ? go->GetComponent<EnumOverPanel>() : nullptr;
      if (over == nullptr) {
        PayServed(gold);
        break;
      }
      heldPays_.push_back(gold);
      over->Init();
      // One pop-up stands for every bad dish served while it is up; closing it pays them all.
      over->action = [self = engine::Ref<EnumPanel>(this), kitchen = mianClickPanel] {
        if (self) {
          // Emptied before the payments start, so running the action a second time finds nothing
          // left to pay.
          const std::vector<int32_t> held = std::move(self->heldPays_);
          self->heldPays_.clear();
          for (int32_t pay : held) self->PayServed(pay);
        }
        if (!kitchen) return;
        kitchen->PusumCooking();
        if (kitchen->mainClick) kitchen->mainClick->PlayerAnimation(MainClickAnimation::anim::Amazed);
      };
      break;
    }
  }
}

// Two separate rolls, the second made only when the first fails, so a bad outcome is rarer than
// BadProb suggests. With GoodProb 3000 and BadProb 2000, good comes up in about 30% of cases, bad
// in 70% × 20% = 14%, normal in the remaining 56%. An unknown dish has 0 for both and comes out
// Normal.
EatType EnumPanel::GetEatType(int32_t id) {
  CfgManager* cfg = Cfg();
  const auto dish = cfg != nullptr ? cfg->GetFoodEnumData(id) : nullptr;
  const int32_t good = dish != nullptr ? dish->GoodProb : 0;
  const int32_t bad = dish != nullptr ? dish->BadProb : 0;
  if (engine::Random::Range(0, 10000) < good) return EatType::Good;
  if (engine::Random::Range(0, 10000) < bad) return EatType::Bad;
  return EatType::Normal;
}

// Returns before ConitnueFood while the click panel's ie() is valid, so no further piece leaves
// the bag in that state.
bool EnumPanel::ContinueCooking() {
  if (mianClickPanel && mianClickPanel->ie().Valid()) return false;
  return ConitnueFood();
}

bool EnumPanel::ConitnueFood() {
  // Waiting for a dish: the finished one's last ingredient may still sit at the head, and
  // nothing is to be cut from it.
  if (thisEnumData == nullptr) return false;
  // The piece is taken before the board is set up, so a failed take does not change the
  // ingredient's picture.
  if (!TakeHeadPiece()) {
    if (mianClickPanel) mianClickPanel->StopCooking();
    if (basket) basket->CloseContent();
    return false;
  }
  if (basket) basket->OpenContent(FoodType::None, 1);
  UpdateFood();
  if (mianClickPanel) mianClickPanel->StartCooking();
  return true;
}

// Marks the icons of one ingredient, or clears the mark for 0. An unchanged id returns at once, so
// repeated failed takes neither repaint nor log again.
void EnumPanel::MarkMissing(int32_t foodID) {
  if (foodID == missing_) return;
  missing_ = foodID;
  // Only grows: the slots are shared by successive dishes, and entry i belongs to slot i whatever
  // the dish.
  if (countColours_.size() < icons.size()) countColours_.resize(icons.size(), engine::colors::white);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const FoodIcon& icon = icons[i];
    const bool marked = foodID != 0 && icon.foodID == foodID;
    if (engine::GameObject* slot = icon.trans.Get())
      if (auto* picture = slot->GetComponent<engine::Image>())
        picture->color(marked ? kMissingTint : engine::colors::white);
    if (BaseText* count = icon.text.Get()) {
      engine::TextBase* label = count->label();
      if (label == nullptr) continue;
      if (marked) {
        // A label already in the mark's colour is not saved, or the mark would be remembered as
        // the label's own colour and clearing it would change nothing.
        if (label->color() != kMissingCount) countColours_[i] = label->color();
        label->color(kMissingCount);
      } else if (label->color() == kMissingCount) {
        label->color(countColours_[i]);
      }
    }
  }
  if (foodID != 0) engine::Log::Info("缺少食材:" + FoodName(foodID));
}

int32_t EnumPanel::GetNowFoodID() const {
  if (NowFoodIndex < 0 || static_cast<std::size_t>(NowFoodIndex) >= icons.size()) return 0;
  return icons[NowFoodIndex].foodID;
}

ShowParticleType EnumPanel::GetNowFoodType() const {
  if (NowFoodIndex < 0 || static_cast<std::size_t>(NowFoodIndex) >= icons.size()) return ShowParticleType{};
  return icons[NowFoodIndex].showParticleType;
}

int32_t EnumPanel::GetNowEnumCookData() const { return thisEnumData != nullptr ? thisEnumData->EnumID : 0; }

engine::GameObject* EnumPanel::GetNowPot() const {
  if (!potParent) return nullptr;
  Pot* pot = potParent->GetNonePot();
  return pot != nullptr ? &pot->gameObject() : nullptr;
}

// ---- The kitchen's record ------------------------------------------------------------------

namespace {

// A missing bag and a missing entry both count as 0, so amounts before and after a write compare
// without special cases.
int32_t BagCount(PlayerManager& player, int32_t foodID) {
  const auto bag = player.BagFood();
  const PlayerManager::bagFood* entry = bag ? bag->Find(foodID) : nullptr;
  return entry != nullptr ? entry->FoodNum : 0;
}

// Whether the write a stored note announced reached its key before the run ended.
bool Landed(PlayerManager& player, const KitchenRecord::Pending& pending) {
  // A changed amount means the write went through. For a payment the key is ignored and the
  // player's gold is compared. One changed key is enough, because Refund writes its keys together.
  for (const auto& [key, before] : pending.before) {
    const int32_t now = pending.kind == KitchenRecord::Pending::Kind::Pay ? player.PlayerGold() : BagCount(player, key);
    if (now != before) return true;
  }
  return false;
}

}  // namespace

KitchenRecord EnumPanel::Snapshot() const {
  KitchenRecord record;
  Snapshot(record);
  return record;
}

// Fills a record passed in, so Keep can reuse now_ from frame to frame. A dish awaiting its refund
// comes before the current one, since its pieces are lost to the player if it drops out of the
// record too soon.
void EnumPanel::Snapshot(KitchenRecord& record) const {
  if (orphan_) {
    record.dish = orphan_;
  } else if (thisEnumData != nullptr && thisEnumData->EnumID > 0) {
    const auto& needs = thisEnumData->NeedFoodData;
    if (!record.dish) record.dish = KitchenRecord::Dish{};
    KitchenRecord::Dish& dish = *record.dish;
    dish.enumID = thisEnumData->EnumID;
    dish.held = held_;
    dish.points = 0;
    dish.foods.clear();
    // `foods` is the tail of the dish's list: the ingredients before it are done.
    const std::size_t done = needs.size() - std::min(needs.size(), foods.size());
    // If the dish needs three ingredients and `foods` holds two, done is 3 - 2 = 1: the first is
    // written with 0 left, the others take foods[0] and foods[1]. The std::min above keeps the
    // unsigned subtraction from wrapping.
    int32_t left = 0;
    for (std::size_t i = 0; i < needs.size(); ++i) {
      const int32_t need = std::max(needs[i].NeedNum, 0);
      const int32_t remaining = i < done ? 0 : std::clamp(foods[i - done].NeedNum, 0, need);
      dish.foods.push_back({needs[i].foodData.FoodID, need, remaining});
      left += remaining;
    }
    const ProgressParent* bar = mianClickPanel ? mianClickPanel->progressParent.Get() : nullptr;
    // Points are stored for a piece on the board that is partly cut; an untouched bar, a full one,
    // or a bar without a piece leaves them at 0.
    if (held_ != 0 && bar != nullptr && bar->Value > 0 && bar->Value < bar->MaxValue) dish.points = bar->Value;
    // A dish with nothing left to cut and nothing on the board holds nothing of the player's.
    if (left == 0 && held_ == 0) record.dish.reset();
  } else {
    record.dish.reset();
  }
  if (potParent) {
    potParent->InFlight(record.cooking);
  } else {
    record.cooking.clear();
  }
  record.gold = unpaid_;
  record.pending = pending_;
}

// Does nothing until RestoreKitchen sets keeping_. Earlier calls, such as the one FindChild sets
// off, would otherwise replace the stored record with an empty kitchen before it is read.
void EnumPanel::Keep() {
  if (!keeping_) return;
  // Called every frame: the record is compared before it is written out as text.
  Snapshot(now_);
  if (keptRecord_ && *keptRecord_ == now_) return;
  std::string text = now_.Encode();
  keptRecord_ = now_;
  if (text == kept_) return;
  engine::Settings::SetString(KitchenRecord::Key, text);
  kept_ = std::move(text);
}

void EnumPanel::LateUpdate() {
  // The bar's points and the pots' countdowns change without a bag write; once a frame is often
  // enough for them.
  Keep();
}

// Takes a piece in three steps: store a note with the count before, write the bag, then store the
// record with the note gone and the piece held. If the run ends in between, the count decides: a
// note of 5 with 4 in the bag means the piece was taken, and RestoreKitchen marks it as held; 5
// still there means it was not.
bool EnumPanel::TakePiece(int32_t foodID) {
  PlayerManager* player = Player();
  if (player == nullptr) return false;
  // Cleared first, so the note is not stored next to a piece that is already used up.
  held_ = 0;
  const int32_t before = BagCount(*player, foodID);
  if (before <= 0) {
    MarkMissing(foodID);
    Keep();
    return player->BagFoodRemove(foodID, 1);  // fails, and logs why; nothing is written
  }
  MarkMissing(0);
  pending_ = KitchenRecord::Pending{KitchenRecord::Pending::Kind::Take, foodID, 1, {{foodID, before}}};
  Keep();
  const bool taken = player->BagFoodRemove(foodID, 1);
  pending_.reset();
  if (taken) held_ = foodID;
  Keep();
  return taken;
}

void EnumPanel::PayGold(int32_t gold) {
  PlayerManager* player = Player();
  if (player != nullptr) {
    // The same note as in TakePiece, with the gold held before as the amount to compare.
    pending_ = KitchenRecord::Pending{KitchenRecord::Pending::Kind::Pay, 0, gold, {{0, player->PlayerGold()}}};
    Keep();
    player->PlayerGoldAdd(gold);
  }
  // Removes one entry of this amount, so two dishes worth 50 each are paid one by one. Entry and
  // note vanish in the same write; apart, a restart could find gold still owed that was already
  // paid. As this shrinks unpaid_, RestoreKitchen loops over a copy.
  if (const auto it = std::find(unpaid_.begin(), unpaid_.end(), gold); it != unpaid_.end()) unpaid_.erase(it);
  pending_.reset();
  Keep();
}

// Gives back the pieces of a stored dish that could not be rebuilt, as counted by PiecesOut. The
// note holds the old count of each ingredient, so a restart can tell whether the bag was written.
void EnumPanel::Refund() {
  PlayerManager* player = Player();
  if (!orphan_ || player == nullptr) return;
  const KitchenRecord record{orphan_, {}, {}, {}};
  const auto pieces = record.PiecesOut();
  // An empty bag is stored as no text at all.
  PlayerManager::FoodBag bag = player->BagFood().value_or(PlayerManager::FoodBag{});
  KitchenRecord::Pending note{KitchenRecord::Pending::Kind::Refund, orphan_->enumID, 0, {}};
  for (const auto& [id, count] : pieces) {
    const PlayerManager::bagFood* entry = bag.Find(id);
    const int32_t before = entry != nullptr ? entry->FoodNum : 0;
    note.before.emplace_back(id, before);
    // Added in 64 bits and capped, so a count near the 32-bit limit does not wrap to a negative
    // one.
    const auto after = std::min<int64_t>(static_cast<int64_t>(before) + count, INT32_MAX);
    bag.Set(id, PlayerManager::bagFood(id, static_cast<int32_t>(after)));
    engine::Log::Warning("returned to the bag from the last dish: " + std::to_string(count) + " x " +
                         std::to_string(id));
  }
  pending_ = std::move(note);
  Keep();
  // One write for all of them, so that they land together or not at all.
  if (!pieces.empty()) player->BagFood(bag);
  // Dropped after the bag write, together with the note, so the next stored record has nothing
  // left to return.
  orphan_.reset();
  pending_.reset();
  Keep();
}

// A dish can be rebuilt only while the config still lists the same ingredients in the same order
// with the same counts. If a need has gone from 3 to 4, the stored progress no longer fits, and
// RestoreKitchen refunds the pieces instead.
bool EnumPanel::Restorable(const KitchenRecord::Dish& dish) const {
  CfgManager* cfg = Cfg();
  const auto design = cfg != nullptr ? cfg->GetFoodEnumData(dish.enumID) : nullptr;
  if (design == nullptr || design->EnumName.empty() || design->NeedFoodData.size() != dish.foods.size()) return false;
  int32_t firstLeft = 0;
  for (std::size_t i = 0; i < dish.foods.size(); ++i) {
    const NeedFood& need = design->NeedFoodData[i];
    if (need.foodData.FoodID != dish.foods[i].foodID || need.NeedNum != dish.foods[i].need) return false;
    // With 0, 2 and 4 left, this is the id of the second ingredient.
    if (firstLeft == 0 && dish.foods[i].left > 0) firstLeft = dish.foods[i].foodID;
  }
  // Something is left to cut, and the piece on the board, if any, is of the ingredient next in turn.
  return firstLeft != 0 && (dish.held == 0 || dish.held == firstLeft);
}

// Call only after Restorable has agreed: the config, the dish and the equal lengths of the lists
// are taken for granted here.
void EnumPanel::RestoreDish(const KitchenRecord::Dish& dish) {
  PresentDish(Cfg()->GetFoodEnumData(dish.enumID));
  for (std::size_t i = 0; i < foods.size(); ++i) {
    foods[i].NeedNum = dish.foods[i].left;
    if (icons[i].text) icons[i].text->SetText(std::to_string(foods[i].NeedNum));
  }
  // With 0, 2 and 4 left, one entry goes and the index becomes 1, as if NextFood had stepped on.
  // The size test keeps one entry for UpdateFood to show.
  while (foods.size() > 1 && foods.front().NeedNum == 0) {
    foods.pop_front();
    NowFoodIndex += 1;
  }
  UpdateFood();
  // Set without a bag write, because this piece left the bag in the earlier run.
  held_ = dish.held;
  if (held_ != 0) {
    if (mianClickPanel) mianClickPanel->StartCooking();
    if (basket) basket->OpenContent(FoodType::None, 1);
    ProgressParent* bar = mianClickPanel ? mianClickPanel->progressParent.Get() : nullptr;
    // Points that reach the bar's maximum are ignored, so a restored bar does not start out full.
    if (bar != nullptr && dish.points > 0 && dish.points < bar->MaxValue)
      bar->SetProgress(dish.points, bar->MaxValue, false, true);
  }
  BindDish();
  // Needs of 3 and 2 with 1 and 2 left make 2 cut out of 5, which the pot is then shown.
  int32_t total = 0;
  int32_t cut = 0;
  for (const KitchenRecord::Ingredient& food : dish.foods) {
    total += food.need;
    cut += food.need - food.left;
  }
  if (Pot* pot = potParent ? potParent->GetNonePot() : nullptr) pot->ShowPortions(cut, total);
}

// Puts a stored dish back at the pots with its remaining time and the reaction rolled earlier. The
// wait is at least 1 second, even when 0 was stored, and the dish ends in Serve like a fresh one.
void EnumPanel::QueueCooking(int32_t seconds, int32_t gold, EatType eat) {
  if (!potParent) return;
  auto data = std::make_shared<CookingData>();
  data->waitTime = std::max(seconds, 1);
  data->EnumGold = gold;
  data->eatAc = [self = engine::Ref<EnumPanel>(this), gold](EatType reaction) {
    if (self) self->Serve(gold, reaction);
  };
  potParent->EnQueueCooking(data, eat);
}

// Reads the record, settles a write that was under way, rebuilds the pots and the dish, and only
// then turns Keep on and touches gold or bag. keeping_ also bars a second run, which would queue
// the stored dishes and pay the stored gold again.
void EnumPanel::RestoreKitchen() {
  if (keeping_) return;
  KitchenRecord record;
  if (const auto text = engine::Settings::GetString(KitchenRecord::Key)) {
    std::string why;
    if (auto stored = KitchenRecord::Decode(*text, &why)) {
      record = std::move(*stored);
    } else {
      engine::Log::Warning("the kitchen's stored record is damaged and is dropped: " + why);
    }
  }
  PlayerManager* player = Player();
  if (record.pending && player != nullptr && Landed(*player, *record.pending)) {
    // The note was stored with the state before its write; the write is done, so is its effect.
    switch (record.pending->kind) {
      case KitchenRecord::Pending::Kind::Take:
        if (record.dish) record.dish->held = record.pending->id;
        break;
      case KitchenRecord::Pending::Kind::Pay:
        if (const auto it = std::find(record.gold.begin(), record.gold.end(), record.pending->amount);
            it != record.gold.end())
          record.gold.erase(it);
        break;
      case KitchenRecord::Pending::Kind::Refund: record.dish.reset(); break;
    }
  }
  // A note whose write did not land needs no other handling: the piece is still in the bag, the
  // gold still in the list, the dish still there to be refunded.
  record.pending.reset();

  unpaid_ = record.gold;
  for (const KitchenRecord::Cooking& dish : record.cooking) QueueCooking(dish.seconds, dish.gold, dish.eat);
  bool restored = false;
  if (record.dish) {
    if (Restorable(*record.dish)) {
      RestoreDish(*record.dish);
      restored = true;
    } else {
      orphan_ = record.dish;
    }
  }
  keeping_ = true;
  // Both memories are emptied so that the Keep below compares with nothing older and stores the
  // rebuilt state.
  kept_.clear();
  keptRecord_.reset();
  Keep();

  // The writes come after the record says what they are for.
  for (const int32_t gold : std::vector<int32_t>(unpaid_)) PayGold(gold);
  if (orphan_) Refund();
  // The record had no piece on the board, so one is taken now, as for a new dish. It waits until
  // Keep is on, so that the note in TakePiece is really stored.
  if (restored && held_ == 0) {
    if (TakeHeadPiece()) {
      if (mianClickPanel) mianClickPanel->StartCooking();
      if (basket) basket->OpenContent(FoodType::None, 1);
    } else {
      if (basket) basket->CloseContent();
      if (mianClickPanel) mianClickPanel->StopCooking();
    }
  }
  if (!record.Empty())
    engine::Log::Info("kitchen restored: " + std::to_string(record.cooking.size()) + " dishes at the pots, " +
                      (restored ? "the dish being cut" : "no dish being cut"));
}
