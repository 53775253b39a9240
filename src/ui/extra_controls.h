// Ready-made behaviours the interface resources attach to objects: a button that works once, a
// button with long press and double click, a button that shows or hides other objects with a
// slide and fade, a toggle group with a cap, the on/off look of a switch, objects that pop in or
// start an effect when shown, a blinking group, and a timer label.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/action.h"
#include "platform/event_system.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "ui/base_button.h"

class BaseToggle;

class OnceButton : public engine::Component {
 public:
  std::string_view TypeName() const override { return "OnceButton"; }

 protected:
  // The first accepted click runs the other actions, then switches the button off.
  void Start() override;
};

class ProButton : public BaseButton, public engine::IPointerClickHandler, public engine::IPointerExitHandler {
 public:
  static void Describe(engine::FieldList<ProButton>& f);
  std::string_view TypeName() const override { return "ProButton"; }

  bool isDoubleClick = false;  // all the timing below runs only when set
  float pressDurationTime = 1;
  bool responseOnceByPress = false;
  float doubleClickIntervalTime = 0.5f;
  engine::Action<> onDoubleClick;
  engine::Action<> onPress;
  // Its own single-click action, apart from the base click list.
  std::function<void()> onClick;
  bool isDown = false;
  bool isPress = false;
  float downTime = 0;
  float clickIntervalTime = 0;
  int32_t clickTimes = 0;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Update() override;
  // The wrapped button's click does nothing here: clicks are counted instead.
  void DebugLog() override {}
};

class SetActiveButton : public BaseButton {
 public:
  static void Describe(engine::FieldList<SetActiveButton>& f);
  std::string_view TypeName() const override { return "SetActiveButton"; }

  std::vector<engine::Ref<engine::GameObject>> ControllerObj;
  bool Yes = false;  // the click shows rather than hides
  bool Enable = true;
  bool IsMove = true;

  void SetObjActiveTrue();
  void SetObjActiveFalse();
  void SetObjActiveTrue(engine::GameObject* go, bool move);
  void SetObjActiveFalse(engine::GameObject* go, bool move);

 protected:
  void Start() override;
  void BindAction() override;
};

class Develop {
 public:
  // The toggles whose state equals `value`, each once.
  static std::vector<engine::Toggle*> GetNumberofBoolean(const std::vector<engine::Toggle*>& toggles, bool value);
};

class ToggleGroupPro : public engine::Component {
 public:
  static void Describe(engine::FieldList<ToggleGroupPro>& f) {
    f.Field("OptionsNumber", &ToggleGroupPro::OptionsNumber);
  }
  std::string_view TypeName() const override { return "ToggleGroupPro"; }

  // How many toggles may be on at once.
  int32_t OptionsNumber = 1;
  std::vector<engine::Ref<engine::Toggle>> m_Toggles;
  std::vector<engine::Ref<engine::Toggle>> m_ActiveToggles;

  // The toggles of the active direct children, in child order; the list only grows.
  std::vector<engine::Toggle*> Toggles();
  std::vector<engine::Toggle*> ActiveToggles();
  // Once the cap is reached only the toggles that are on can change.
  void OnTogglesValueChanged(bool value);

 protected:
  void Awake() override;
  void Start() override;
};

class EnableToggle : public engine::Component {
 public:
  static void Describe(engine::FieldList<EnableToggle>& f) {
    f.Field("images", &EnableToggle::images).Field("Icon", &EnableToggle::Icon);
  }
  std::string_view TypeName() const override { return "EnableToggle"; }

  // Greyed while off.
  std::vector<engine::Ref<engine::Image>> images;
  // The knob: right (+60) when on, left (-60) when off.
  engine::Ref<engine::GameObject> Icon;

  void SetToggle(bool value);
  void Enable(bool value);
  void IconEnable(bool value);

 protected:
  void Start() override;
};

class EnableScale : public engine::Component {
 public:
  static void Describe(engine::FieldList<EnableScale>& f) {
    f.Field("toScale", &EnableScale::toScale).Field("ScaleTime", &EnableScale::ScaleTime);
  }
  std::string_view TypeName() const override { return "EnableScale"; }
  float toScale = 1;
  float ScaleTime = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class EnableEffect : public engine::Component {
 public:
  static void Describe(engine::FieldList<EnableEffect>& f) { f.Field("effect", &EnableEffect::effect); }
  std::string_view TypeName() const override { return "EnableEffect"; }
  engine::Ref<engine::GameObject> effect;

 protected:
  void OnEnable() override;
};

// Blinks its transparency group: 1 s fading in, 1 s fading out, on game time.
class flickering : public engine::Component {
 public:
  std::string_view TypeName() const override { return "flickering"; }
  engine::Ref<engine::CanvasGroup> group;
  bool Active = false;  // fading out

 protected:
  void Awake() override;
  void Update() override;
};

class TimeText : public engine::Component {
 public:
  std::string_view TypeName() const override { return "TimeText"; }
  engine::Ref<engine::Text> UIText;
  engine::Ref<engine::RichText> richTextLabel;

  void SetTimeText(int32_t seconds);
  void SetTimeTextColor(engine::Color color);
  static std::string FormatTime(int32_t seconds);

 protected:
  void Awake() override;
};
