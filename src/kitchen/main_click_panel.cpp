/*
 * Runs the cutting board. Taps and a timed automatic cut both go through CutOnce, which adds
 * points to the progress bar, and a completed piece runs the chain that OverBindFunc bound to that
 * bar. `CookingIE` says whether there is something to cut; StartCooking and the two StopCooking
 * methods set it together with the buttons, the bar and the timer. A face pauses the cutting
 * through PusumCooking without touching `CookingIE`, and the animation calls ContinueCooking when
 * the face ends.
 */
#include "kitchen/main_click_panel.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "kitchen/content.h"
#include "kitchen/enum_panel.h"
#include "kitchen/guset_parent.h"
#include "kitchen/kitchen_stats.h"
#include "platform/log.h"
#include "platform/random.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/canvas_layers.h"
#include "ui/float_text_manager.h"
#include "ui/img_manager.h"
#include "ui/panel.h"
#include "ui/progress.h"

namespace {

void PlaySound(const std::string& name) { Marrowfield::AudioManager::Instance()->PlayAudio(name); }

// Opens a pop-up of the given type and binds it. Init is virtual, so the panel's own runs.
void ShowAndInit(PanelType type) {
  engine::GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), type);
  if (go == nullptr) return;
  if (auto* panel = go->GetComponent<BasePanel>()) panel->Init();
}

void ShowOnly(PanelType type) { Panel::ShowPanel(CanvasLayers::PopCanvas(), type); }

void SetShown(const engine::Ref<BaseButton>& btn, bool shown) {
  if (btn) btn->gameObject().SetActive(shown);
}

}  // namespace

bool MainClickPanel::IsActivate() const { return gameObject().activeSelf(); }

// Null when no particle system is set, so callers must check.
engine::ParticleSystem::RendererModule* MainClickPanel::foodCutRenderer() const {
  return foodCutPS ? &foodCutPS->renderer : nullptr;
}

void MainClickPanel::Init() {
  BasePanel::Init();
  if (enumPanel) {
    enumPanel->Init();
    // What the last run left in the kitchen comes first; the family's orders queue behind it.
    enumPanel->RestoreKitchen();
  }
  if (gusetParent) {
    gusetParent->Init();
    gusetParent->StartEat();
  }
  // This is what ends the pause of a face. Without it the knife would stay grey and the automatic
  // cut stopped until the next StartCooking or StopCooking.
  if (mainClick) mainClick->ExpressionAction = [this] { ContinueCooking(); };
}

void MainClickPanel::FindChild() {
  BasePanel::FindChild();
  // References are filled by object name; when two children share a name, the later one wins.
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    const std::string& name = go->name();
    if (name == Progress_Parent) progressParent = go->GetComponent<ProgressParent>();
    if (name == MianClick_Animation) mainClick = go->GetComponent<MainClickAnimation>();
    if (name == OnClick_Pos) OnClickPos = go;
    if (name == enumPanelName) enumPanel = go->GetComponent<EnumPanel>();
    if (name == gusetParentName) gusetParent = go->GetComponent<GusetParent>();
    if (name.starts_with("Content")) {
      Content* content = go->GetComponent<Content>();
      // An object whose name starts with "Content" need not carry the component; it is added here.
      if (content == nullptr) content = go->AddComponent<Content>();
      ContentFuncBind(*go, content);
    }
  }
}

void MainClickPanel::ContentFuncBind(engine::GameObject& item, Content* content) {
  // Matched by the end of the name, so the two roles can share the "Content" prefix. The plate
  // starts closed and is opened by the cuts.
  if (item.name().ends_with("basket")) basket = content;
  if (item.name().ends_with("plate")) {
    plate = content;
    content->CloseContent();
  }
}

void MainClickPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  if (btn == nullptr) return;
  if (name.starts_with(MianClick_Button)) {
    mainClickBtn = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &MainClickPanel::OnTap));
  }
  if (name.starts_with(Switch_Button)) {
    // Lambdas cannot be compared with each other, so the address of the button's name constant
    // serves as the callback's key.
    btn->OnClickAdd(engine::Callback<>::Keyed(
        &Switch_Button,
        [] {
          engine::Log::Info("Switch");
          ShowAndInit(PanelType::ChooseVegetablePanel);
        },
        this));
  }
  if (name.starts_with(UpPanel_Button)) {
    btn->OnClickAdd(engine::Callback<>::Keyed(
        &UpPanel_Button,
        [] {
          engine::Log::Info("UpPanel");
          ShowAndInit(PanelType::PlayerPowerUpPanel);
        },
        this));
  }
  if (name.starts_with(BuyFood_Button)) {
    buyFood = btn;
    btn->OnClickAdd(engine::Callback<>::Keyed(
        &BuyFood_Button, [] { ShowOnly(PanelType::BuyFoodPanel); }, this));
  }
  if (name.starts_with(WiatFamily_Button)) {
    WiatFamily = btn;
    btn->OnClickAdd(engine::Callback<>::Keyed(
        &WiatFamily_Button, [] { ShowOnly(PanelType::WiatFamilyPanel); }, this));
  }
}

// A zero in `data` means "keep the present value", so a crit rate cannot be turned off this way: a
// rate of 20 followed by 0 stays 20. It also keeps a zero from replacing `clickWithTime`, by which
// the automatic cut divides.
void MainClickPanel::StartSet(const MainClickPanelData& data) {
  if (data.clickValue != 0) clickValue = data.clickValue;
  if (data.clickMaxValue != 0) clickMaxValue = data.clickMaxValue;
  if (data.clickHitNum != 0) clickHitNum = data.clickHitNum;
  if (data.clickWithTime != 0.0f) clickWithTime = data.clickWithTime;
  if (data.clickCritNum != 0) clickCritNum = data.clickCritNum;
  if (data.clickCritRate != 0) clickCritRate = data.clickCritRate;
  engine::Log::Info(
      "clickValue = " + std::to_string(clickValue) + "\n" + "clickMaxValue = " + std::to_string(clickMaxValue) + "\n" +
      "clickHitNum = " + std::to_string(clickHitNum) + "\n" + "clickWithTime = " + GeneralNumber(clickWithTime) + "\n" +
      "clickCritNum = " + std::to_string(clickCritNum) + "\n" + "clickCritRate = " + std::to_string(clickCritRate) +
      "\n");
}

int32_t MainClickPanel::TapValue(bool& crit) const {
  const int r = engine::Random::Range(0, 100);
  crit = r < clickCritRate;
  if (!crit) return clickHitNum;
  // `clickCritNum` is a percentage of the normal hit and the fraction is dropped: 150 with a hit
  // of 5 gives 7.5, so 7 points.
  const int32_t points =
      static_cast<int32_t>(static_cast<float>(clickCritNum) / 100.0f * static_cast<float>(clickHitNum));
  engine::Log::Info("暴击:" + std::to_string(points));
  return points;
}

void MainClickPanel::CutOnce(bool byHand) {
  if (mainClick) mainClick->PlayerAnimation(MainClickAnimation::anim::Cut);
  bool crit = false;
  const int32_t points = TapValue(crit);
  if (progressParent) progressParent->AddProgress(points, true);
  FloatTextManager::Instance()->Swpan(points, OnClickPos ? &OnClickPos->transform() : nullptr,
                                      crit ? FloatTextManager::SwpanType::Crit : FloatTextManager::SwpanType::Normal);
  CfgManager* cfg = Cfg();
  const FoodType foodType = cfg != nullptr && enumPanel ? cfg->GetFoodType(enumPanel->GetNowFoodID()) : FoodType::None;
  // Animation, points and floating number come before this check, so a hidden kitchen still makes
  // progress. Sound, particles and plate are for a visible one only.
  if (!IsShow()) return;
  PlaySound("Cut");
  if (ImgManager* img = ImgManager::Shared(); img != nullptr && foodCutPS) {
    const auto sprite = img->GetFoodTypeCutSprite(foodType);
    // Without a sprite or a material the particles keep the texture they had.
    if (sprite != nullptr && foodCutPS->renderer.material != nullptr)
      foodCutPS->renderer.material->mainTexture(sprite->texture());
  }
  if (foodCutPS) foodCutPS->Emit(1);
  // Only a player's own tap sets off this second burst.
  if (byHand && foodCutPS2) foodCutPS2->Emit(5);
  if (progressParent && progressParent->progess && plate) {
    // The plate opens by what the bar has lost: a progress of 0.25 opens it to 0.75. A result that
    // is not a number, such as 0 divided by 0 gives, counts as closed.
    const float f = progressParent->progess->GetProgress();
    const float open = 1.0f - f;
    plate->OpenContent(foodType, std::isnan(open) ? 0.0f : open);
  }
}

void MainClickPanel::OnTap() {
  ++KitchenStats::Current().taps;
  // The cut comes before the roll, so that a face replaces the cut clip and not the other way
  // round. Automatic cuts skip the roll.
  CutOnce(true);
  // The face roll: both numbers are drawn on every tap.
  const int a = engine::Random::Range(0, 10000);
  const int b = engine::Random::Range(0, 10000);
  int32_t good = 0;
  int32_t bad = 0;
  if (CfgManager* cfg = Cfg()) cfg->GetRate(good, bad);
  // The good face is tried first and the bad one only if it misses. With rates of 500 and 300,
  // draws of 700 and 200 miss the first and give Amazed.
  if (a <= good) {
    if (mainClick) mainClick->PlayerAnimation(MainClickAnimation::anim::Gratified);
    PusumCooking();
  } else if (b <= bad) {
    if (mainClick) mainClick->PlayerAnimation(MainClickAnimation::anim::Amazed);
    PusumCooking();
  }
}

engine::Sequence MainClickPanel::MainClickWithTime(engine::Ref<BaseButton> btn, float time) {
  // A larger setting cuts faster: 50 waits 2 seconds, 200 waits half a second. The time must not
  // be zero.
  co_await engine::Seconds(100.0f / time);
  CutOnce(false);
  // Read after the cut, so if cooking has stopped by then no further wait is started.
  if (!CookingIE) {
    co_await engine::NextFrame();
    co_return;
  }
  // This sequence ends with the others; the next one takes the setting now in force.
  StopAllSequences();
  ie_ = StartSequence(MainClickWithTime(btn, clickWithTime));
}

void MainClickPanel::StartClick() {
  // Two waits running side by side would cut at double the rate, so the old one goes first.
  StopAllSequences();
  ie_ = StartSequence(MainClickWithTime(mainClickBtn, clickWithTime));
}

// Undoes all that PusumCooking did to the knife, even when hiding it, so the button is never shown
// again still grey or deaf from an earlier pause.
void MainClickPanel::SetTapButton(bool shown) {
  paused_ = false;
  if (!mainClickBtn) return;
  if (engine::Button* b = mainClickBtn->button()) b->interactable(true);
  ShadeKnife(false);
  mainClickBtn->Interactable(shown);
  mainClickBtn->gameObject().SetActive(shown);
}

void MainClickPanel::ShadeKnife(bool waiting) {
  if (!mainClickBtn) return;
  // The button's pictures darkened: the knife is there, but it waits.
  const float shade = waiting ? 0.55f : 1.0f;
  for (engine::Image* image : mainClickBtn->GetComponentsInChildren<engine::Image>(true)) {
    const engine::Color c = image->color();
    // Sets fixed values instead of multiplying, so repeated calls do not darken the pictures
    // further. Any tint they had is replaced; the transparency stays.
    image->color({shade, shade, shade, c.a});
  }
}

void MainClickPanel::StartCooking() {
  engine::Log::Error("StartCooking");
  // Set before the timer starts, because the automatic cut goes on only while this is true.
  CookingIE = true;
  SetShown(buyFood, false);
  SetShown(WiatFamily, false);
  if (cutFood) cutFood->SetActive(true);
  if (progressParent) progressParent->SetProgress(clickValue, clickMaxValue, true, true);
  SetTapButton(true);
  StartClick();
}

// Offers the WiatFamily button and leaves `buyFood` as it is; the version without a reason shows
// `buyFood` and hides WiatFamily. Otherwise both do the same, so a change to one usually belongs
// in the other too.
void MainClickPanel::StopCooking(const std::string& type) {
  engine::Log::Error("StopCooking for " + type);
  CookingIE = false;
  SetTapButton(false);
  SetShown(WiatFamily, true);
  if (cutFood) cutFood->SetActive(false);
  // Empties and hides nothing of the dish itself; the next StartCooking sets the bar from
  // `clickValue` and `clickMaxValue` again.
  if (progressParent) progressParent->SetProgress(0, 0, false, true);
  StopAllSequences();
  if (plate) plate->CloseContent();
  ie_ = {};
}

void MainClickPanel::StopCooking() {
  engine::Log::Error("StopCooking");
  CookingIE = false;
  SetTapButton(false);
  SetShown(buyFood, true);
  SetShown(WiatFamily, false);
  if (cutFood) cutFood->SetActive(false);
  if (progressParent) progressParent->SetProgress(0, 0, false, true);
  StopAllSequences();
  if (plate) plate->CloseContent();
  ie_ = {};
}

void MainClickPanel::PusumCooking() {
  engine::Log::Error("Pusum");
  // The knife stays in its place through the cook's face, greyed and deaf to taps, so the player
  // sees it will be back rather than an empty slot.
  paused_ = true;
  if (mainClickBtn) {
    mainClickBtn->Interactable(false);
    if (engine::Button* b = mainClickBtn->button()) b->interactable(false);
    ShadeKnife(true);
  }
  // Stops the automatic cut as well. `CookingIE` is left alone, as ContinueCooking reads it to
  // decide whether to resume.
  StopAllSequences();
}

void MainClickPanel::ContinueCooking() {
  engine::Log::Error("Continue");
  // A face that ends while there is nothing to cut (no dish, or no ingredient) must not bring
  // back a tap button that cuts nothing.
  SetTapButton(CookingIE);
  // The wait interrupted by the face is not carried over; a full interval begins again.
  StopAllSequences();
  if (CookingIE) ie_ = StartSequence(MainClickWithTime(mainClickBtn, clickWithTime));
}

void MainClickPanel::TryContinueCooking() {
  engine::Log::Error("ContinueCooking");
  // Leaves the decision to the dish panel, whereas ContinueCooking above resumes the board
  // directly.
  if (enumPanel) enumPanel->ContinueCooking();
}

void MainClickPanel::OverBindFunc(std::function<void(int32_t)> action) {
  if (!progressParent) return;
  // Each binding replaces the chain. Without this, the previous dish's action would run again and
  // every piece would pay its experience twice.
  progressParent->onCompleteCreal();
  // The order matters. Experience is paid first, while GetNowFoodID still names the finished
  // piece; the bar is refilled next; the action comes last, so if it stops the cooking, the refill
  // cannot undo the emptied bar.
  progressParent->onCompleteFunAdd(engine::Callback<int32_t>::Bind(this, &MainClickPanel::ProgressOnComplete));
  progressParent->onCompleteFunAdd(engine::Callback<int32_t>::Keyed(
      &clickMaxValue, [this](int32_t) { progressParent->SetProgress(clickValue, clickMaxValue, true, true); }, this));
  // The list runs a copy of itself, so the action may bind the next dish's chain while it runs.
  progressParent->onCompleteFunAdd(engine::Callback<int32_t>::Keyed(
      &nextAction_,
      [next = std::move(action)](int32_t num) {
        if (next) next(num);
      },
      this));
  // A new dish bound during a face leaves the knife greyed until the face ends.
  if (mainClickBtn) mainClickBtn->Interactable(!paused_);
}

void MainClickPanel::ProgressOnComplete(int32_t) {
  // A piece the automatic taps finish while the player is away (in the fights) uses up its
  // ingredient like any other, so it pays the same experience; only the word and the sound wait
  // for a visible kitchen.
  if (IsShow()) {
    FloatTextManager::Instance()->Swpan(OnFoodComplete_Text, OnCompletePos ? &OnCompletePos->transform() : nullptr,
                                        FloatTextManager::SwpanType::Compolete);
    PlaySound("CutOver");
  }
  CfgManager* cfg = Cfg();
  PlayerManager* player = Player();
  // With the settings, the dish panel or the player missing, the piece pays no experience, but the
  // rest of the chain still runs.
  if (cfg == nullptr || !enumPanel || player == nullptr) return;
  player->PlayerExpAdd(cfg->GetFoodExp(enumPanel->GetNowFoodID()));
}

void MainClickPanel::PlayAnim(MainClickAnimation::anim anim) {
  if (mainClick) mainClick->PlayerAnimation(anim);
}

void MainClickPanel::OnDestroy() {
  // The bound callbacks hold this panel's pointer, so the bar must not be left able to call them
  // once the panel is gone.
  if (progressParent) progressParent->onCompleteCreal();
}
