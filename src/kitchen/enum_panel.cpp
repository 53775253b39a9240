#include "kitchen/enum_panel.h"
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
  UpdateFoodEnum();
  if (potParent) potParent->Init();
}

void EnumPanel::TextSetString(const std::string& name, BaseText* btx) {
  if (name.starts_with(ShowEnum)) ShowEnumText = btx;
}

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
  const std::string name = data->EnumName;
  foodEnumDatas.push_back(std::move(data));
  thisEnumFoodFamily = type;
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

bool EnumPanel::TakeHeadPiece() {
  PlayerManager* player = Player();
  const bool taken = !foods.empty() && player != nullptr && player->BagFoodRemove(foods.front().foodData.FoodID, 1);
  return taken;
}

void EnumPanel::UpdateFoodEnum() {
  if (foodEnumDatas.empty() || foodEnumDatas.front() == nullptr || foodEnumDatas.front()->EnumName.empty()) {
    if (mianClickPanel) mianClickPanel->StopCooking("foodEnumDatas");
    if (ShowEnumText) ShowEnumText->SetText("暂无");
    ResetFoodsIcon();
    thisEnumData = nullptr;
    return;
  }
  thisEnumData = foodEnumDatas.front();
  foodEnumDatas.pop_front();
  if (ShowEnumText) ShowEnumText->SetText(thisEnumData->EnumName);

  icons.clear();
  foods.clear();
  NowFoodIndex = 0;
  ResetFoodsIcon();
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
    icons.push_back(icon);
  }

  if (TakeHeadPiece()) {
    if (mianClickPanel) mianClickPanel->StartCooking();
    if (basket) basket->OpenContent(FoodType::None, 1);
  } else {
    if (basket) basket->CloseContent();
    if (mianClickPanel) mianClickPanel->StopCooking();
  }
  UpdateFood();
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

void EnumPanel::NextFood(int32_t) {
  if (foods.empty()) return;
  NeedFood& head = foods.front();
  if (head.NeedNum <= 0) return;
  head.NeedNum -= 1;
  ++KitchenStats::Current().piecesCut;
  engine::Log::Warning("当前食材" + head.foodData.FoodName + "进度" + std::to_string(head.NeedNum));
  if (potParent) potParent->AddFood();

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
  const bool nextIngredient = !more && foods.size() > 1;
  if (more || nextIngredient) {
    PlayerManager* player = Player();
    const int32_t id = more ? head.foodData.FoodID : foods[1].foodData.FoodID;
    if (player != nullptr && player->BagFoodRemove(id, 1)) {
      if (basket) basket->OpenContent(FoodType::None, 1);
    } else {
      if (mianClickPanel) mianClickPanel->StopCooking();
      if (basket) basket->CloseContent();
    }
  } else if (basket) {
    basket->CloseContent();  // nothing taken for after the last piece: the basket is empty
  }

  if (NowFoodIndex >= 0 && static_cast<std::size_t>(NowFoodIndex) < icons.size() && icons[NowFoodIndex].text)
    icons[NowFoodIndex].text->SetText(std::to_string(head.NeedNum));
  if (head.NeedNum != 0) return;
  engine::Log::Warning("当前食材处理完成");

  if (foods.size() == 1) {
    engine::Log::Warning("当前菜品处理完成");
    engine::Log::Error("Loop Now Enum");
    if (thisEnumData != nullptr && thisEnumData->EnumID != 0) {
      const int32_t enumID = thisEnumData->EnumID;
      const EatType eat = GetEatType(enumID);
      CfgManager* cfg = Cfg();
      std::shared_ptr<CookingData> data = cfg != nullptr ? cfg->GEtCookingData(enumID) : nullptr;
      if (data != nullptr) {
        const int32_t gold = data->EnumGold;
        data->eatAc = [self = engine::Ref<EnumPanel>(this), gold](EatType reaction) {
          if (self) self->Serve(gold, reaction);
        };
        if (potParent) potParent->EnQueueCooking(data, eat);
      }
      UpdateFoodEnum();
    }
    return;
  }
  foods.pop_front();
  if (foods.empty()) return;
  engine::Log::Warning("当前菜品 剩余" + std::to_string(foods.size()) + "个食材待处理");
  NowFoodIndex += 1;
  UpdateFood();
}

engine::Sequence EnumPanel::GoodFoodFace(float wait) {
  co_await engine::Seconds(wait);
  if (mianClickPanel && mianClickPanel->mainClick)
    mianClickPanel->mainClick->PlayerAnimation(MainClickAnimation::anim::Gratified);
}

void EnumPanel::Serve(int32_t gold, EatType eat) {
  Marrowfield::DelayAction::Instance()->StartDelayFunc(1.5f, [gold] {
    if (PlayerManager* player = Player()) player->PlayerGoldAdd(gold);
    ++KitchenStats::Current().dishesServed;
  });
  engine::Log::Error("菜品金币奖励结算:" + std::to_string(gold));
  const bool shown = mianClickPanel && mianClickPanel->IsShow();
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
      if (over == nullptr) break;
      over->Init();
      over->action = [kitchen = mianClickPanel] {
        if (!kitchen) return;
        kitchen->PusumCooking();
        if (kitchen->mainClick) kitchen->mainClick->PlayerAnimation(MainClickAnimation::anim::Amazed);
      };
      break;
    }
  }
}

EatType EnumPanel::GetEatType(int32_t id) {
  CfgManager* cfg = Cfg();
  const auto dish = cfg != nullptr ? cfg->GetFoodEnumData(id) : nullptr;
  const int32_t good = dish != nullptr ? dish->GoodProb : 0;
  const int32_t bad = dish != nullptr ? dish->BadProb : 0;
  if (engine::Random::Range(0, 10000) < good) return EatType::Good;
  if (engine::Random::Range(0, 10000) < bad) return EatType::Bad;
  return EatType::Normal;
}

bool EnumPanel::ContinueCooking() {
  if (mianClickPanel && mianClickPanel->ie().Valid()) return false;
  return ConitnueFood();
}

bool EnumPanel::ConitnueFood() {
  // Waiting for a dish: the finished one's last ingredient may still sit at the head, and
  // nothing is to be cut from it.
  if (thisEnumData == nullptr) return false;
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
