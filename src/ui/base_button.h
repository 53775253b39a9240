// The button wrapper every panel binds by name: a press-and-release scale, the click sound, and
// the global guard against double taps. It sits beside the engine button it wraps.
#pragma once

#include "platform/action.h"
#include "platform/event_system.h"
#include "platform/fields.h"
#include "platform/transform.h"
#include "platform/ui_controls.h"

class BaseButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static void Describe(engine::FieldList<BaseButton>& f) { DescribeButton(f); }
  std::string_view TypeName() const override { return "BaseButton"; }

  // Per-button settings (the interface resources may set them).
  bool _depensOnInteactability = true;
  engine::Ref<engine::Button> _buttonCached;
  float _animationDurationIn = 0.05f;
  float _animationDurationOut = 0.15f;
  float _toScaleIn = 0.9f;
  float _amplitude = 1;
  engine::Ref<engine::RectTransform> _rectTransform;
  // The game's click actions, in the order they were added (the click sound first, normally).
  engine::Action<> onClick;
  bool EnableClickConnection = true;  // apply the double-tap guard
  bool Audio = true;                  // play the click sound

  // The engine button on the same object.
  engine::Button* button();

  // Runs the click actions when the button is interactable.
  virtual void OnClick();
  void OnClickAdd(engine::Callback<> action) { onClick.Add(std::move(action)); }
  void OnClickRemove(const engine::Callback<>& action) { onClick.Remove(action); }
  // Empties the list, the click sound included.
  void OnClickClear() { onClick.Clear(); }

  // The wrapped button's interactable flag; writing switches the wrapped button itself on or off
  // (the flag read back stays as it was).
  bool Interactable();
  void Interactable(bool value);

  // Every press and release on the object, also while the button is off or not interactable.
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void PlayScaleIn();
  void PlayScaleOut();

 protected:
  // The seven per-button settings, for the field lists of this type and its subclasses.
  template <typename T>
  static void DescribeButton(engine::FieldList<T>& f) {
    f.Field("_depensOnInteactability", static_cast<bool T::*>(&BaseButton::_depensOnInteactability))
        .Field("_animationDurationIn", static_cast<float T::*>(&BaseButton::_animationDurationIn))
        .Field("_animationDurationOut", static_cast<float T::*>(&BaseButton::_animationDurationOut))
        .Field("_toScaleIn", static_cast<float T::*>(&BaseButton::_toScaleIn))
        .Field("_amplitude", static_cast<float T::*>(&BaseButton::_amplitude))
        .Field("EnableClickConnection", static_cast<bool T::*>(&BaseButton::EnableClickConnection))
        .Field("Audio", static_cast<bool T::*>(&BaseButton::Audio));
  }

  void Awake() override;
  // The handler of the wrapped button's click: the guard, then OnClick.
  virtual void DebugLog();
  // Binds the button's own actions; subclasses call the base first.
  virtual void BindAction();
  virtual void buttonAudio();

 private:
  engine::Ref<engine::Button> _button;
};
