/*
 * Reacts to clicks, toggle changes, activation and frame ticks with small separate behaviours.
 * Pointer handlers in ProButton only record state, which its Update later turns into press, click
 * or double-click events. The switch and group behaviours subscribe in Start, then restyle or lock
 * toggles when a change arrives. Button and fade callbacks that outlive the call hold a Ref and
 * look the object up again, since it may be destroyed before they run.
 */
#include "ui/extra_controls.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/particles.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui_effects.h"
#include "platform/ui_tweens.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"

// ---- OnceButton ------------------------------------------------------------------------------

void OnceButton::Start() {
  auto* button = GetComponent<BaseButton>();
  if (button == nullptr) return;
  engine::Ref<BaseButton> ref(button);
  button->OnClickAdd(engine::Callback<>::Keyed(
      this,
      [ref] {
        if (BaseButton* b = ref.Get()) b->Interactable(false);
      },
      this));
}

// ---- ProButton -------------------------------------------------------------------------------

void ProButton::Describe(engine::FieldList<ProButton>& f) {
  DescribeButton(f);
  f.Field("isDoubleClick", &ProButton::isDoubleClick)
      .Field("pressDurationTime", &ProButton::pressDurationTime)
      .Field("responseOnceByPress", &ProButton::responseOnceByPress)
      .Field("doubleClickIntervalTime", &ProButton::doubleClickIntervalTime);
}

void ProButton::OnPointerDown(engine::PointerEventData& eventData) {
  BaseButton::OnPointerDown(eventData);
  isDown = true;
  downTime = 0;
}

void ProButton::OnPointerUp(engine::PointerEventData& eventData) {
  BaseButton::OnPointerUp(eventData);
  // isPress is left set so that the click following the release of a long press can be recognised
  // and dropped in OnPointerClick.
  isDown = false;
}

// Sliding off cancels the hold, so downTime stops growing; clicks already counted still wait for
// their verdict in Update.
void ProButton::OnPointerExit(engine::PointerEventData&) {
  isDown = false;
  isPress = false;
}

void ProButton::OnPointerClick(engine::PointerEventData&) {
  // A long press is not also a click.
  if (isPress) {
    isPress = false;
  } else {
    ++clickTimes;
  }
}

void ProButton::Update() {
  if (!isDoubleClick) return;
  const float dt = engine::Time::deltaTime();
  // downTime is not reset when the threshold passes, so with the default 1 s a held button raises
  // onPress on every later frame, or just once per hold if responseOnceByPress is set.
  if (isDown && !(responseOnceByPress && isPress)) {
    downTime += dt;
    if (downTime > pressDurationTime) {
      isPress = true;
      onPress.Raise();
    }
  }
  // The window opens with the first click and later ones do not extend it. With the default 0.5 s,
  // one click runs onClick about half a second late, while two or three raise onDoubleClick once.
  if (clickTimes > 0) {
    clickIntervalTime += dt;
    if (clickIntervalTime >= doubleClickIntervalTime) {
      if (clickTimes > 1) {
        onDoubleClick.Raise();
      } else if (onClick) {
        onClick();
      }
      clickIntervalTime = 0;
      clickTimes = 0;
    }
  }
}

// ---- SetActiveButton -------------------------------------------------------------------------

void SetActiveButton::Describe(engine::FieldList<SetActiveButton>& f) {
  DescribeButton(f);
  f.Field("ControllerObj", &SetActiveButton::ControllerObj)
      .Field("Yes", &SetActiveButton::Yes)
      .Field("Enable", &SetActiveButton::Enable)
      .Field("IsMove", &SetActiveButton::IsMove);
}

void SetActiveButton::Start() {
  if (Enable && ControllerObj.empty())
    engine::Log::Error("名为" + gameObject().name() + "的UI组件没有设置可被激活的对象");
}

void SetActiveButton::BindAction() {
  BaseButton::BindAction();
  // Yes is read when binding, not on each click. The casts pick the overloads without arguments.
  if (Yes) {
    OnClickAdd(
        engine::Callback<>::Bind(this, static_cast<void (SetActiveButton::*)()>(&SetActiveButton::SetObjActiveTrue)));
  } else {
    OnClickAdd(
        engine::Callback<>::Bind(this, static_cast<void (SetActiveButton::*)()>(&SetActiveButton::SetObjActiveFalse)));
  }
}

void SetActiveButton::SetObjActiveTrue() {
  for (const auto& ref : ControllerObj) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    engine::Log::Info("名为" + gameObject().name() + "的UI组件正在激活" + go->name() + "对象");
    SetObjActiveTrue(go, IsMove);
  }
}

void SetActiveButton::SetObjActiveFalse() {
  for (const auto& ref : ControllerObj) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    engine::Log::Info("名为" + gameObject().name() + "的UI组件正在取消激活" + go->name() + "对象");
    SetObjActiveFalse(go, IsMove);
  }
}

void SetActiveButton::SetObjActiveTrue(engine::GameObject* go, bool move) {
  engine::Log::Info("正在激活" + go->name() + "对象");
  go->SetActive(true);
  if (move) {
    engine::Transform& t = go->transform();
    glm::vec3 p = t.localPosition();
    p.y = 250;
    t.localPosition(p);
    engine::DOLocalMoveY(t, 0.0f, 0.25f).SetUpdate(true);
  }
  if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
    // The group takes no taps until the 0.35 s fade ends, so a half-visible control cannot be
    // pressed.
    group->blocksRaycasts(false);
    group->alpha(0);
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::DOFade(*group, 1.0f, 0.35f).SetUpdate(true).OnComplete([ref] {
      if (engine::CanvasGroup* g = ref.Get()) g->blocksRaycasts(true);
    });
  }
}

void SetActiveButton::SetObjActiveFalse(engine::GameObject* go, bool move) {
  engine::Log::Info("正在取消激活" + go->name() + "对象");
  if (auto* group = go->GetComponent<engine::CanvasGroup>()) engine::DOFade(*group, 0.0f, 0.25f).SetUpdate(true);
  // The slide needs the object active, so switching it off waits for the slide's end; without a
  // move it goes inactive at once.
  if (move) {
    engine::Ref<engine::GameObject> ref(go);
    engine::DOLocalMoveY(go->transform(), 250.0f, 0.25f).SetUpdate(true).OnComplete([ref] {
      if (engine::GameObject* g = ref.Get()) g->SetActive(false);
    });
  } else {
    go->SetActive(false);
  }
}

// ---- ToggleGroupPro --------------------------------------------------------------------------

std::vector<engine::Toggle*> Develop::GetNumberofBoolean(const std::vector<engine::Toggle*>& toggles, bool value) {
  std::vector<engine::Toggle*> out;
  for (engine::Toggle* t : toggles)
    if (t != nullptr && t->isOn() == value && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

// Adds newly found toggles to m_Toggles and never removes one, so a toggle whose child was hidden
// later still counts. Entries whose toggle is gone are left out of the result.
std::vector<engine::Toggle*> ToggleGroupPro::Toggles() {
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    engine::Toggle* t = child->GetComponent<engine::Toggle>();
    if (t == nullptr) continue;
    if (std::none_of(m_Toggles.begin(), m_Toggles.end(), [t](const auto& r) { return r.Get() == t; }))
      m_Toggles.emplace_back(t);
  }
  std::vector<engine::Toggle*> out;
  for (const auto& r : m_Toggles)
    if (engine::Toggle* t = r.Get()) out.push_back(t);
  return out;
}

std::vector<engine::Toggle*> ToggleGroupPro::ActiveToggles() {
  const std::vector<engine::Toggle*> on = Develop::GetNumberofBoolean(Toggles(), true);
  m_ActiveToggles.assign(on.begin(), on.end());
  return on;
}

// Lowers the limit to the toggles present now: 5 with three toggles becomes 3, and with none it
// becomes 0.
void ToggleGroupPro::Awake() { OptionsNumber = std::min(OptionsNumber, static_cast<int32_t>(Toggles().size())); }

void ToggleGroupPro::Start() {
  for (engine::Toggle* t : Toggles())
    t->onValueChanged.Add(engine::Callback<bool>::Bind(this, &ToggleGroupPro::OnTogglesValueChanged));
}

void ToggleGroupPro::OnTogglesValueChanged(bool) {
  const std::vector<engine::Toggle*> all = Toggles();
  const int32_t on = static_cast<int32_t>(ActiveToggles().size());
  // With a limit of 2 and two on, the off toggles lock while the two stay usable; turning one off
  // raises this handler again and unlocks the rest.
  for (engine::Toggle* t : all) t->interactable(on < OptionsNumber || t->isOn());
}

// ---- EnableToggle ----------------------------------------------------------------------------

void EnableToggle::Start() {
  // Adding plain listeners runs nothing at once, so the look first changes on the next toggle
  // change or through SetToggle.
  if (auto* toggle = GetComponent<BaseToggle>()) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &EnableToggle::Enable));
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &EnableToggle::IconEnable));
  }
}

void EnableToggle::SetToggle(bool value) {
  // The look is applied directly so that it does not depend on the toggle raising a change.
  Enable(value);
  IconEnable(value);
  if (auto* toggle = GetComponent<BaseToggle>()) {
    if (engine::Toggle* t = toggle->toggle()) t->isOn(value);
  } else if (auto* t = GetComponent<engine::Toggle>()) {
    t->isOn(value);
  }
}

void EnableToggle::Enable(bool value) {
  for (const auto& ref : images) {
    engine::Image* image = ref.Get();
    if (image == nullptr) continue;
    auto* grey = image->GetComponent<engine::UIGreyscale>();
    if (grey == nullptr) grey = image->gameObject().AddComponent<engine::UIGreyscale>();
    grey->FadeTo(value ? 0.0f : 1.0f, 1.0f);
  }
}

void EnableToggle::IconEnable(bool value) {
  engine::GameObject* knob = Icon.Get();
  if (knob == nullptr) return;
  engine::Transform& t = knob->transform();
  // The knob is first put at the opposite end, so the slide covers the full 120 units: on jumps to
  // -60, then moves to 60. Local y is forced to 0.
  t.localPosition({value ? -60.0f : 60.0f, 0.0f, t.localPosition().z});
  engine::DOLocalMoveX(t, value ? 60.0f : -60.0f, 0.5f);
}

// ---- EnableScale, EnableEffect, flickering, TimeText -----------------------------------------

void EnableScale::OnEnable() {
  // Zero first, so the object grows from nothing each time it is shown.
  transform().localScale(glm::vec3(0.0f));
  engine::DOScale(transform(), toScale, ScaleTime);
}

void EnableScale::OnDisable() { engine::DOScale(transform(), 0.0f, 0.0f); }

void EnableEffect::OnEnable() {
  engine::GameObject* go = effect.Get();
  if (go == nullptr) return;
  go->SetActive(true);
  if (auto* particles = go->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void flickering::Awake() { group = GetComponent<engine::CanvasGroup>(); }

void flickering::Update() {
  engine::CanvasGroup* g = group.Get();
  if (g == nullptr) return;
  const float dt = engine::Time::deltaTime();
  float alpha = std::clamp(g->alpha(), 0.0f, 1.0f);
  // On reaching 1 the fade turns within the same frame: 0.99 with a 0.02 s frame is clamped to 1,
  // then written as 0.98. At the bottom 0 is written and the rise starts next frame.
  if (!Active) {
    alpha = std::min(alpha + dt, 1.0f);
    if (alpha >= 1.0f) {
      Active = true;
      alpha = std::max(alpha - dt, 0.0f);
    }
  } else {
    alpha = std::max(alpha - dt, 0.0f);
    if (alpha <= 0.0f) Active = false;
  }
  g->alpha(alpha);
}

// Either label may be absent; the setters write to whichever were found here.
void TimeText::Awake() {
  UIText = GetComponent<engine::Text>();
  richTextLabel = GetComponent<engine::RichText>();
}

std::string TimeText::FormatTime(int32_t seconds) { return BaseText::FormatTime(seconds); }

void TimeText::SetTimeText(int32_t seconds) {
  const std::string text = FormatTime(seconds);
  if (engine::Text* t = UIText.Get()) t->text(text);
  if (engine::RichText* r = richTextLabel.Get()) r->text(text);
}

void TimeText::SetTimeTextColor(engine::Color color) {
  if (engine::Text* t = UIText.Get()) t->color(color);
  if (engine::RichText* r = richTextLabel.Get()) r->color(color);
}
