/*
 * Drives the fight screen and joins the player's taps to the fight manager that runs the rounds.
 * Init sets up each fight from scratch: it stops the old sequences, replaces the manager, copies
 * the arena from its template, binds the skill buttons and walks the manager to its waiting state;
 * UpData then resets the labels. After that, control goes back and forth: the manager opens the
 * choice through ChangeSkillFunc, a tap returns through Choose and ChooseSkillFunc, and FightFunc
 * closes the choice while units act. The action ChooseSkill is the gate, since a tap counts as a
 * choice only while it holds an entry. Victory and Defeat open the result panel, and Victory also
 * hands out the prizes.
 */
#include "fight/fight_canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/actor_parent.h"
#include "fight/award_roll.h"
#include "fight/button_state.h"
#include "fight/change_over_panel.h"
#include "fight/figth_manager.h"
#include "fight/skill_button.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/random.h"
#include "platform/sequence.h"
#include "platform/time.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/canvas_layers.h"
#include "ui/img_manager.h"
#include "ui/panel.h"
#include "ui/player_info_panel.h"
#include "util/delay_action.h"

using FigthStateEnum = FigthManager::FigthStateEnum;
using SkillNotarize = Monster::SkillNotarize;

void FightCanvas::Describe(engine::FieldList<FightCanvas>& f) { f.Field("actorParent", &FightCanvas::actorParent); }

bool ChangeHasMonsters(ChangeType type, int32_t level) {
  CfgManager* cfg = Cfg();
  if (cfg == nullptr) return false;
  const std::optional<MonsterList> monsters = cfg->GetMonsterData(type, level);
  // A level missing from the tables and a level with an empty list are treated alike: there is
  // nothing to fight.
  return monsters.has_value() && !monsters->empty();
}

namespace {

// Holds a Ref and not a pointer, because the screen may be destroyed during the wait. The number
// passed along lets HideSkillInfo tell whether this timer's card is still the one on show.
engine::Sequence HideInfoLater(engine::Ref<FightCanvas> screen, uint64_t shown) {
  co_await engine::RealSeconds(FightCanvas::InfoSeconds);
  if (FightCanvas* s = screen.Get()) s->HideSkillInfo(shown);
}

// Returns null, after logging, when the layer, the panel or its component is missing, so callers
// must cope without a panel.
ChangeOverPanel* OpenResult() {
  engine::RectTransform* layer = CanvasLayers::OverCanvas();
  engine::GameObject* go = layer != nullptr ? Panel::ShowPanel(layer, PanelType::ChangeOverPanel) : nullptr;
  ChangeOverPanel* panel = go != nullptr ? go->GetComponent<ChangeOverPanel>() : nullptr;
  if (panel == nullptr) {
    engine::Log::Error("ChangeOverPanel: the result panel could not be opened");
    return nullptr;
  }
  panel->Init();
  return panel;
}

}  // namespace

FightCanvas::FightCanvas() = default;
FightCanvas::~FightCanvas() = default;

// Built on first use, because the binding of the speed text and that of the speed button both ask
// for it, in whichever order they come.
SaveData& FightCanvas::Speed() {
  if (!_Speed) _Speed = std::make_unique<SaveData>(std::string(SpeedKey), 1);
  // The button only cycles 1, 2, 3: any other stored speed (0 would freeze every fight) is 1.
  if (const int32_t stored = _Speed->Data(); stored < 1 || stored > 3) {
    engine::Log::WarningF("{0}: the stored speed {1} is not 1, 2 or 3; 1 is kept", SpeedKey, stored);
    _Speed->Data(1);
  }
  return *_Speed;
}

// ---- binding ---------------------------------------------------------------------------------

void FightCanvas::TextSetString(const std::string& name, BaseText* btx) {
  if (btx == nullptr) return;
  if (name.starts_with(SpeedString)) {
    speedText = btx;
    // The button may have been bound earlier, when StartGameSpeed had no text to write to, so the
    // label is written here as well.
    btx->SetText(SpeedLabel(Speed().Data()));
  } else if (name.starts_with(LevelString)) {
    levelText = btx;
  } else if (name.starts_with(BasedString)) {
    basedText = btx;
  }
}

// Names are matched by prefix and the first match wins. The four action buttons are only stored
// here; their clicks are bound for each fight in SkillFuncBind, because the number of skills
// depends on the unit.
void FightCanvas::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn == nullptr) return;
  if (name.starts_with(SettingString)) {
    btn->OnClickAdd(engine::Callback<>::Bind(this, &FightCanvas::SettingFunc));
  } else if (name.starts_with(SkipString)) {
    skipBtn = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &FightCanvas::SkipFunc));
  } else if (name.starts_with("NormalAttack")) {
    normalAttack = btn;
  } else if (name.starts_with("ASkill")) {
    ASkill = btn;
  } else if (name.starts_with("BSkill")) {
    BSkill = btn;
  } else if (name.starts_with("CSkill")) {
    CSkill = btn;
  } else if (name.starts_with(SpeedString)) {
    btn->OnClickAdd(engine::Callback<>::Bind(this, &FightCanvas::GameSpeed));
    StartGameSpeed();
  } else if (name.starts_with(AutoString)) {
    autoBtn = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &FightCanvas::AutoToggle));
  } else if (name.starts_with("Info")) {
    // The info mark on a skill button tells what that skill does.
    const engine::GameObject* owner = btn->gameObject().parent();
    const std::string skill = owner != nullptr ? owner->name() : "";
    // A is 0 and B is 1; a mark under any other parent, or under none, counts as 2.
    const std::size_t index = skill.starts_with("ASkill") ? 0 : skill.starts_with("BSkill") ? 1 : 2;
    btn->OnClickAdd(engine::Callback<>::Keyed(
        btn, [this, index] { ShowSkillInfo(index); }, this));
  }
}

// ---- a fight ---------------------------------------------------------------------------------

void FightCanvas::DestroyActor() {
  if (ActorParent* old = actor.Get()) {
    // Hidden at once so that nothing of the old fight is seen or hit before it is gone.
    old->gameObject().SetActive(false);
    engine::Destroy(&old->gameObject());
  }
  // With the reference cleared, a second call finds nothing to do. That matters because ReStart
  // and NextLevel call this and then Init calls it again.
  actor.Reset();
}

// Returns false when the arena cannot be copied or filled; the callbacks and state changes at the
// end are reached only once the units are placed. ReStart and NextLevel follow it with UpData,
// which resets the cool-downs, the round label and the look of the auto toggle.
bool FightCanvas::Init(std::shared_ptr<ChangeItemData> data) {
  // This comes before the manager is replaced, since the old fight's rounds run as sequences of
  // this screen and work on the old manager.
  StopAllSequences();
  SetPressable(skipBtn.Get(), true);
  ChooseSkill.Clear();
  playerChose_ = false;
  HideSkillInfo(0);

  figthManager = std::make_unique<::FigthManager>();
  // The manager finds the arena and runs its sequences through this screen, so it has to know the
  // screen before any state is set.
  figthManager->Init(this);
  ::FigthManager* manager = figthManager.get();
  // The death callback below keeps this number by value. A unit of fight 4 that dies after fight 5
  // is set up compares 4 with 5 and is ignored.
  const uint64_t fight = ++fightSerial_;

  changeItemData = std::move(data);
  // A null record becomes a default one, so the code below can use it without checks. Otherwise
  // the object stays shared with the caller.
  if (!changeItemData) changeItemData = std::make_shared<ChangeItemData>();
  ChangeItemData& record = *changeItemData;
  engine::Log::Warning(fmt::format("打开挑战：{0},等级：{1}", EnumName(record.changeType), record.Level));
  if (BaseText* t = levelText.Get()) t->SetText(record.Detile.value_or("关卡") + std::to_string(record.Level));
  StartGameSpeed();
  StartSequence(Marrowfield::DelayAction::DelayFunc(StartDelay, [this] { StartFunc(); }));

  // A fight never shares its arena with the one before.
  DestroyActor();
  ActorParent* templ = actorParent.Get();
  if (templ == nullptr) {
    engine::Log::Error("InitMonster:False");
    return false;
  }
  // The copy goes under the template's own parent, and the template itself stays untouched for the
  // next fight.
  engine::GameObject* copy = engine::Instantiate(templ->gameObject(), templ->gameObject().parent());
  actor = copy != nullptr ? copy->GetComponent<ActorParent>() : nullptr;
  ActorParent* arena = actor.Get();
  if (arena == nullptr) {
    engine::Log::Error("InitMonster:False");
    return false;
  }
  copy->name(templ->gameObject().name() + "(Clone)");
  arena->Show();
  arena->Init();
  const bool placed = arena->Init(record.changeType, record.Level, [this, fight] {
    engine::Log::Warning("怪物死亡回调");
    // A unit of an earlier fight has no say in this one.
    if (fight == fightSerial_ && figthManager) figthManager->MonsterDeath();
  });
  // Bound before the result is checked, so the buttons match the new arena even when placing
  // failed. With no player unit, the skill buttons are left locked.
  SkillFuncBind(arena->playerMonster.Get());
  if (!placed) {
    engine::Log::Error("InitMonster:False");
    return false;
  }

  // These callbacks hold the screen as a bare pointer. That works because the screen owns the
  // manager, so the manager does not outlive it.
  manager->ChangeSkillFuncAdd([this] { ChangeSkillFunc(); });
  manager->FightFuncAdd([this] { FightFunc(); });
  manager->NextBorntFuncAdd([this](int32_t based) { NewMethod(based); });
  manager->VictoryFuncAdd([this] { Victory(); });
  manager->DefeatFuncAdd([this] { Defeat(); });
  manager->ChangeType = record.changeType;

  // The order matters: None is accepted from any state, ReStart clears the queue, auto play and
  // the round count, and WiatStart builds the turn queue from the arena, which must be filled by
  // now.
  manager->FigthState(FigthStateEnum::None);
  manager->FigthState(FigthStateEnum::ReStart);
  manager->FigthState(FigthStateEnum::WiatStart);
  // Empties ChooseSkill, so that a first tap takes the WiatStart branch in Choose. It also dims
  // the action row, which is why the row is lit again right after.
  FightFunc();
  // Until auto play comes on, a tap on an action or on the toggle starts the fight the player's way.
  ShowTurn(true);
  StartSequence(Marrowfield::DelayAction::DelayFunc(AutoDelay, [this] {
    // The player got there first: the scheduled press must not undo their choice.
    if (playerChose_) return;
    FightFunc();
    if (BaseButton* btn = autoBtn.Get()) {
      // The flag surrounds the press so that AutoToggle, reached through the click, does not take
      // it for the player's own. The press flips the toggle, so it turns auto on only from the off
      // look that UpData sets.
      scheduledPress_ = true;
      btn->OnClick();
      scheduledPress_ = false;
    }
  }));
  return true;
}

// The fallback start at 2.5 seconds. Normally the scheduled auto press at 1 second, or a tap by
// the player, has already moved the manager past WiatStart, and then this does nothing.
void FightCanvas::StartFunc() {
  if (figthManager && figthManager->FigthState() == FigthStateEnum::WiatStart)
    figthManager->FigthState(FigthStateEnum::WaitChooseSkill);
}

void FightCanvas::DataInit() {
  if (BaseText* t = levelText.Get(); t != nullptr && changeItemData)
    t->SetText(changeItemData->Detile.value_or("") + std::to_string(changeItemData->Level));
  SetAutoLook(false);
  UpData();
}

void FightCanvas::UpData() {
  UpdataSkill();
  // Round 1 is written by hand because the manager announces a round only after one has closed,
  // starting with 2.
  if (BaseText* t = basedText.Get()) t->SetText("回合1");
  SetAutoLook(false);
}

// ---- action buttons --------------------------------------------------------------------------

void FightCanvas::SkillRemove() {
  engine::Log::Warning("技能清除");
  if (BaseButton* btn = normalAttack.Get())
    btn->OnClickRemove(engine::Callback<>::Bind(this, &FightCanvas::NormalAttackFunc));
  if (BaseButton* btn = ASkill.Get()) btn->OnClickRemove(engine::Callback<>::Bind(this, &FightCanvas::ASkillFunc));
  if (BaseButton* btn = BSkill.Get()) btn->OnClickRemove(engine::Callback<>::Bind(this, &FightCanvas::BSkillFunc));
  if (BaseButton* btn = CSkill.Get()) btn->OnClickRemove(engine::Callback<>::Bind(this, &FightCanvas::CSkillFunc));
}

void FightCanvas::SkillFuncBind(Monster* data) {
  SkillRemove();
  engine::Log::Warning("技能绑定");
  // The cast gives null for a missing button or one that is not a SkillButton; such places are
  // skipped below.
  a = dynamic_cast<SkillButton*>(ASkill.Get());
  b = dynamic_cast<SkillButton*>(BSkill.Get());
  c = dynamic_cast<SkillButton*>(CSkill.Get());
  if (BaseButton* btn = normalAttack.Get())
    btn->OnClickAdd(engine::Callback<>::Bind(this, &FightCanvas::NormalAttackFunc));
  // All three are locked first and only those the unit has a skill for are opened again. A unit
  // with two skills opens A and B and leaves C locked.
  for (const engine::Ref<SkillButton>* view : {&a, &b, &c})
    if (SkillButton* s = view->Get()) s->Lock();
  if (data == nullptr) return;
  const std::array<engine::Ref<SkillButton>*, 3> views{&a, &b, &c};
  const std::array<void (FightCanvas::*)(), 3> presses{&FightCanvas::ASkillFunc, &FightCanvas::BSkillFunc,
                                                       &FightCanvas::CSkillFunc};
  const std::size_t count = std::min<std::size_t>(3, data->skills.size());
  for (std::size_t i = 0; i < count; ++i) {
    SkillButton* view = views[i]->Get();
    if (view == nullptr) continue;
    view->UnLock();
    // The full cool-down comes from the unit's design data, a separate list that may be absent or
    // shorter than its live skills; 0 then stands in. The turns still to wait are set by
    // UpdataSkill.
    int32_t design = 0;
    if (data->thisMonsterData != nullptr && i < data->thisMonsterData->skills.size())
      design = data->thisMonsterData->skills[i].SkillCD;
    view->SetMaxCd(design);
    view->gameObject().SetActive(true);
    // The button wears the picture of the skill it fires.
    if (engine::GameObject* icon = view->gameObject().FindChild("Icon"))
      if (auto* image = icon->GetComponent<engine::Image>(); image != nullptr && ImgManager::Shared() != nullptr)
        if (auto sprite = ImgManager::Shared()->GetSkillSprite(data->skills[i].SkillID)) image->sprite(sprite);
    view->OnClickAdd(engine::Callback<>::Bind(this, presses[i]));
    if (engine::GameObject* key = view->gameObject().FindChild("Key"))
      if (auto* label = key->GetComponent<engine::Text>()) label->text(data->skills[i].Name);
  }
}

std::string FightCanvas::SkillStats(const Monster& unit, std::size_t index) {
  if (index >= unit.skills.size()) return "";
  const SkillData& skill = unit.skills[index];
  int32_t cd = 0;
  if (unit.thisMonsterData != nullptr && index < unit.thisMonsterData->skills.size())
    cd = unit.thisMonsterData->skills[index].SkillCD;
  std::string text;
  if (const CfgManager* cfg = Cfg()) {
    // Asking for the damage at an attack of 100 gives the percentage directly: a result of 150 is
    // printed as 150%. The second call uses the unit's real attack, so an attack of 30 would show
    // 45 beside it.
    const int32_t percent = cfg->GetSkillDamage(skill.SkillID, skill.SkillLevel, 100);
    const int32_t damage = cfg->GetSkillDamage(skill.SkillID, skill.SkillLevel, unit.AttackNum);
    text = fmt::format("伤害 {}（攻击力的{}%）", damage, percent);
  }
  // Without the tables the damage part is missing, and the text then starts with the cool-down and
  // no leading gap.
  if (!text.empty()) text += "   ";
  text += cd > 0 ? fmt::format("冷却 {}回合", cd) : std::string("无冷却");
  return text;
}

void FightCanvas::ShowSkillInfo(std::size_t index) {
  engine::GameObject* card = gameObject().FindDescendant("SkillInfo");
  ActorParent* arena = actor.Get();
  const Monster* unit = arena != nullptr ? arena->playerMonster.Get() : nullptr;
  // The card reads the live unit of the current arena, so a tap between fights, or on a button
  // without a skill, shows nothing.
  if (card == nullptr || unit == nullptr || index >= unit->skills.size()) return;
  // A second tap on the same mark puts the card away.
  if (card->activeSelf() && shownInfo_ == index) {
    card->SetActive(false);
    return;
  }
  const SkillData& skill = unit->skills[index];
  const auto set = [card](const char* name, const std::string& text) {
    if (engine::GameObject* go = card->FindDescendant(name))
      if (auto* label = go->GetComponent<engine::Text>()) label->text(text);
  };
  set("InfoName", skill.Name);
  set("InfoDetail", skill.Description);
  set("InfoStats", SkillStats(*unit, index));
  card->SetActive(true);
  card->SetAsLastSibling();
  shownInfo_ = index;
  // Put away after a while in real time; the fight's own sequences may be stopped by a skip.
  Marrowfield::DelayAction::Instance()->StartSequence(HideInfoLater(engine::Ref<FightCanvas>(this), ++infoSerial_));
}

void FightCanvas::HideSkillInfo(uint64_t shown) {
  // Suppose card 7 opens and card 8 follows three seconds later. The timer of 7 ends one second
  // after that, finds 8 as the latest number and leaves the card up. Numbers start at 1, which
  // keeps 0 free to mean any card.
  if (shown != 0 && shown != infoSerial_) return;
  if (engine::GameObject* card = gameObject().FindDescendant("SkillInfo")) card->SetActive(false);
}

// Copies the cool-downs left on the live skills to the buttons; without a player unit the buttons
// keep what they show.
void FightCanvas::UpdataSkill() {
  ActorParent* arena = actor.Get();
  Monster* player = arena != nullptr ? arena->playerMonster.Get() : nullptr;
  if (player == nullptr) return;
  const auto& skills = player->skills;
  engine::Log::Warning(std::to_string(skills.size()));
  const std::size_t count = std::min<std::size_t>(3, skills.size());
  for (std::size_t i = 0; i < count; ++i) engine::Log::Info(skills[i].ToString());
  // The log line names three skills whatever the unit has, so a missing one reads as 0 instead of
  // reaching past the end of the list.
  const auto cd = [&](std::size_t i) { return i < skills.size() ? skills[i].SkillCD : 0; };
  engine::Log::Info(fmt::format("更新技能CD如下：\n技能A：CD:{0},技能B：CD{1}，技能C：CD{2}", cd(0), cd(1), cd(2)));
  const std::array<engine::Ref<SkillButton>*, 3> views{&a, &b, &c};
  for (std::size_t i = 0; i < count; ++i)
    if (SkillButton* view = views[i]->Get()) view->SetCD(skills[i].SkillCD);
}

void FightCanvas::Choose(SkillNotarize id) {
  // Stored before anything is raised, because ChooseSkillFunc takes the choice from this field and
  // not from an argument.
  chooseSkillID_ = id;
  if (ChooseSkillEnabled()) {
    // The press reaches ChooseSkillFunc, which starts the round; FightFunc then empties this
    // action, so one opening of the choice takes one tap and a further tap gets the tip.
    ChooseSkill.Raise();
    return;
  }
  // Before the first round a tap starts it by hand, and auto play stays off.
  if (figthManager && figthManager->FigthState() == FigthStateEnum::WiatStart) {
    playerChose_ = true;
    FightFunc();
    // Called directly, because before the first round ChooseSkill is empty and raising it would do
    // nothing.
    ChooseSkillFunc();
    return;
  }
  Panel::ShowTip(std::string(NotYourTurnTip()));
}

std::string_view FightCanvas::NotYourTurnTip() const {
  if (figthManager && figthManager->Auto) return AutoOnTip;
  return WaitTurnTip;
}

// The action row is lit while a tap on it acts, and dimmed while the fight plays on its own.
void FightCanvas::ShowTurn(bool playersChoice) {
  BaseButton* attack = normalAttack.Get();
  engine::GameObject* row = attack != nullptr ? attack->gameObject().parent() : nullptr;
  if (row == nullptr) return;
  // The group is added on first need, so the row does not have to be prepared with one.
  auto* group = row->GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = row->AddComponent<engine::CanvasGroup>();
  group->alpha(playersChoice ? 1.0f : DimAlpha);
  if (engine::GameObject* hint = gameObject().FindDescendant("TurnHint")) hint->SetActive(playersChoice);
}

// The row's alpha is itself the record of whose turn it is. ShowTurn writes exactly 1 or DimAlpha,
// so comparing for equality works; a row that has no group yet counts as not lit.
bool FightCanvas::TurnShown() const {
  BaseButton* attack = normalAttack.Get();
  engine::GameObject* row = attack != nullptr ? attack->gameObject().parent() : nullptr;
  auto* group = row != nullptr ? row->GetComponent<engine::CanvasGroup>() : nullptr;
  return group != nullptr && group->alpha() == 1.0f;
}

void FightCanvas::NormalAttackFunc() { Choose(SkillNotarize::NormalAttack); }
void FightCanvas::ASkillFunc() { Choose(SkillNotarize::ASkill); }
void FightCanvas::BSkillFunc() { Choose(SkillNotarize::BSkill); }
void FightCanvas::CSkillFunc() { Choose(SkillNotarize::CSkill); }

void FightCanvas::ChooseSkillFunc() {
  engine::Log::Warning(fmt::format("选择了技能：{0}", EnumName(chooseSkillID_)));
  if (!figthManager) return;
  // The skill is handed over before the state changes, since StartFight begins the round within
  // the same call and the round reads it.
  figthManager->PlayerChooseSkillID(chooseSkillID_);
  figthManager->FigthState(FigthStateEnum::StartFight);
}

// ---- the manager's callbacks -----------------------------------------------------------------

void FightCanvas::ChangeSkillFunc() {
  engine::Log::Warning("UI限制取消");
  // Clearing before adding keeps a single entry however often the choice is opened; two entries
  // would start the fight twice for one tap.
  ChooseSkill.Clear();
  ChooseSkill.Add(engine::Callback<>::Bind(this, &FightCanvas::ChooseSkillFunc));
  // A skipped fight plays its rounds out at once: nothing to choose there.
  ShowTurn(IsPressable(skipBtn.Get()) || skipBtn.Get() == nullptr);
}

void FightCanvas::FightFunc() {
  engine::Log::Warning("UI限制");
  // An empty action makes ChooseSkillEnabled false, so taps during the round end in the tip.
  ChooseSkill.Clear();
  ShowTurn(false);
}

void FightCanvas::NewMethod(int32_t based) {
  if (BaseText* t = basedText.Get()) t->SetText("回合" + std::to_string(based));
  engine::Log::Warning("回合数：" + std::to_string(based));
}

// ---- controls --------------------------------------------------------------------------------

// The toggle's first child shows "on", its second "off".
void FightCanvas::SetAutoLook(bool on) {
  BaseButton* btn = autoBtn.Get();
  if (btn == nullptr) return;
  engine::GameObject& go = btn->gameObject();
  if (engine::GameObject* first = go.GetChild(0)) first->SetActive(on);
  if (engine::GameObject* second = go.GetChild(1)) second->SetActive(!on);
}

bool FightCanvas::AutoLookOn() const {
  BaseButton* btn = autoBtn.Get();
  engine::GameObject* first = btn != nullptr ? btn->gameObject().GetChild(0) : nullptr;
  return first != nullptr && first->activeSelf();
}

// Flips each child from its own current state, so the two must be opposite beforehand, as
// SetAutoLook leaves them.
void FightCanvas::AutoToggle() {
  BaseButton* btn = autoBtn.Get();
  if (btn == nullptr) return;
  engine::GameObject& go = btn->gameObject();
  engine::GameObject* first = go.GetChild(0);
  engine::GameObject* second = go.GetChild(1);
  if (first != nullptr) first->SetActive(!first->activeSelf());
  if (second != nullptr) second->SetActive(!second->activeSelf());
  if (!scheduledPress_) playerChose_ = true;
  // The look has just been flipped, so it now shows the mode being asked for.
  if (AutoLookOn()) {
    AutoFunc();
  } else {
    OffAuto();
  }
}

void FightCanvas::AutoFunc() {
  if (figthManager) figthManager->FigthState(FigthStateEnum::AutoFight);
}

void FightCanvas::OffAuto() {
  if (figthManager) figthManager->FigthState(FigthStateEnum::OffAuto);
}

void FightCanvas::SkipFunc() {
  // Done before the manager moves, because ChangeSkillFunc reads this to keep the action row dim
  // between skipped rounds. Init makes the button pressable again for the next fight.
  SetPressable(skipBtn.Get(), false);
  ShowTurn(false);
  if (!figthManager) return;
  // Auto goes off first, so that the skipped rounds are driven by the manager's skip loop alone.
  // The player's unit then fights with the skill last chosen, or the normal attack if none was.
  figthManager->FigthState(FigthStateEnum::OffAuto);
  figthManager->FigthState(FigthStateEnum::SkipFiaght);
}

void FightCanvas::GameSpeed() {
  int32_t speed = Speed().Data();
  if (speed == 1) {
    speed = 2;
  } else if (speed == 2) {
    speed = 3;
  } else if (speed == 3) {
    speed = 1;
  }
  // Stored before StartGameSpeed, which reads the speed back from the store.
  Speed().Data(speed);
  StartGameSpeed();
}

// The label says how fast the fight plays, not which step of the cycle it is on.
std::string FightCanvas::SpeedLabel(int32_t speed) {
  // A whole scale is printed without decimals: step 2 gives 2 and reads 2×, while step 3 gives
  // 2.5, which differs from its whole part 2 and reads 2.5×.
  const float scale = TimeScaleOf(speed);
  return scale == static_cast<float>(static_cast<int32_t>(scale)) ? fmt::format("{}×", static_cast<int32_t>(scale))
                                                                  : fmt::format("{:.1f}×", scale);
}

void FightCanvas::StartGameSpeed() {
  const int32_t speed = Speed().Data();
  // The time scale is global and reaches beyond this screen, which is why both Exit and OnDisable
  // set it back to 1.
  engine::Time::timeScale(TimeScaleOf(speed));
  if (BaseText* t = speedText.Get()) t->SetText(SpeedLabel(speed));
}

void FightCanvas::SettingFunc() {
  engine::RectTransform* layer = CanvasLayers::OverCanvas();
  engine::GameObject* go = layer != nullptr ? Panel::ShowPanel(layer, PanelType::PlayerInfoPanel) : nullptr;
  PlayerInfoPanel* settings = go != nullptr ? go->GetComponent<PlayerInfoPanel>() : nullptr;
  if (settings == nullptr) return;
  settings->Init();
  // The settings panel keeps this callback and may outlast the screen, so it holds a Ref and
  // checks it when called.
  engine::Ref<FightCanvas> self(this);
  settings->ExitActionAdd([self] {
    if (FightCanvas* screen = self.Get()) screen->Exit();
  });
}

// ---- leaving and going on --------------------------------------------------------------------

void FightCanvas::Exit() {
  DestroyActor();
  // Put back before OnExit, so whatever that callback opens already runs at normal speed.
  engine::Time::timeScale(1);
  if (OnExit) OnExit();
  StopAllSequences();
  gameObject().SetActive(false);
}

void FightCanvas::OnDisable() {
  BasePanel::OnDisable();
  // However the screen goes away, the game outside it runs at normal speed.
  engine::Time::timeScale(1);
}

void FightCanvas::ReStart() {
  DestroyActor();
  // Passes the same record again, so the fight restarts at the level that record holds now.
  Init(changeItemData);
  UpData();
}

bool FightCanvas::NextLevel() {
  if (!changeItemData) return false;
  ChangeItemData& record = *changeItemData;
  // Raised on the shared record, because Init reads the level from there. If level 13 has no
  // monsters, the player gets the tip and the record goes back to 12.
  record.Level += 1;
  if (ChangeHasMonsters(record.changeType, record.Level)) {
    DestroyActor();
    if (Init(changeItemData)) {
      UpData();
      return true;
    }
    return false;
  }
  Panel::ShowTip("暂未开放");
  record.Level -= 1;
  return false;
}

// ---- the end of a fight ----------------------------------------------------------------------

namespace {

// A prize's counts: each drawn from minNum up to maxNum (not included), then grown by `scale`
// percent (the kitchen's speed), so a faster kitchen gets as much cutting out of a win.
std::vector<AwardFood> RollPrize(const AwardList& awards, int32_t scale) {
  std::vector<AwardFood> rolled;
  for (const AwardFood& award : awards) {
    AwardFood got;
    got.FoodID = award.FoodID;
    // The drawn count is carried in minNum, and the log line in Victory reads it from there; in a
    // rolled prize this field is a final number and no longer a lower bound.
    got.minNum = ScaledPrize(RollAward(award), scale);
    rolled.push_back(got);
  }
  return rolled;
}

}  // namespace

void FightCanvas::Defeat() {
  if (ChangeOverPanel* panel = OpenResult()) panel->PanelSet(false, 0);
}

// A missing result panel does not cost the player the prize: each use of the panel is checked, and
// the rewards are given either way.
void FightCanvas::Victory() {
  ChangeOverPanel* panel = OpenResult();
  // The stars tell how much health the player's unit kept.
  if (ActorParent* arena = actor.Get(); arena != nullptr && panel != nullptr)
    if (const Monster* unit = arena->playerMonster.Get())
      panel->ShowHealthStars(unit->heath,
                             unit->thisMonsterData != nullptr ? unit->thisMonsterData->heath : unit->heath);
  CfgManager* cfg = Cfg();
  PlayerManager* player = Player();
  if (!changeItemData || cfg == nullptr || player == nullptr) return;
  // Counted before the kinds of level part ways, so a win of either kind counts towards the task.
  player->TaskCount(CfgReader::TargetWinAny, 1);
  const int32_t level = changeItemData->Level;
  const int32_t scale = cfg->GetPrizeScale(player->PlayerHitPowerLevel());
  switch (changeItemData->changeType) {
    case ChangeType::FoodEnum: {
      const int32_t unlock = cfg->GetGatherAward(level);
      const std::vector<AwardFood> rolled = RollPrize(*cfg->GetGatherFoodAward(level), scale);
      if (panel != nullptr) {
        panel->PanelSet(true, unlock);
        panel->ShowFoodsBesideDish(rolled);
      }
      engine::Log::Error("通关奖励：解锁菜谱：" + std::to_string(unlock));
      player->FoodEnumAdd(unlock);
      if (!rolled.empty()) player->BagFoodAdd(rolled);
      player->PlayerGoldAdd(cfg->GetGatherGold(level));
      player->PlayerGatherLevelUp(level);
      break;
    }
    case ChangeType::Food: {
      const std::shared_ptr<const AwardList> awards = cfg->GetKnifeAward(level);
      // With no award list for the level the win ends here: no food, gold or level-up follows,
      // only the task count made above.
      if (awards == nullptr) {
        engine::Log::Error("lockData==null");
        return;
      }
      const std::vector<AwardFood> rolled = RollPrize(*awards, scale);
      std::string text = "AwardFood:\n";
      for (const AwardFood& got : rolled) text += fmt::format("FoodID:{0}, NUM: {1}\n", got.FoodID, got.minNum);
      engine::Log::Error("通关奖励：" + text);
      if (panel != nullptr) panel->PanelSet(true, rolled);
      player->BagFoodAdd(rolled);
      player->PlayerGoldAdd(cfg->GetKnifeGold(level));
      player->PlayerKnifeLevelUp(level);
      break;
    }
  }
}
