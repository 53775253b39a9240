// The toggle wrapper every panel binds by name: the toggle sound, change lists with and without
// the object's animation controller, and a message hook for taps on a toggle that is not open.
#pragma once

#include "platform/action.h"
#include "platform/animator.h"
#include "platform/event_system.h"
#include "platform/ui_controls.h"

class BaseToggle : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  std::string_view TypeName() const override { return "BaseToggle"; }

  // Told of every change with the animation controller on the toggle's object (may be absent).
  engine::Action<engine::Animator*, bool> OnToggleChange;
  engine::Action<bool> OnToggleChangeAction;
  // Run when a press lands on the toggle while it is not interactable.
  engine::Action<> NotOpen;

  engine::Toggle* toggle() const { return GetComponent<engine::Toggle>(); }
  bool IsOn() const;
  bool Interactable() const;
  void Interactable(bool value);
  engine::Animator* ani() const { return GetComponent<engine::Animator>(); }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  // Flips the toggle, which raises its ordinary change.
  void OnClick();

  void ToggleActionAdd(engine::Callback<bool> action) { OnToggleChangeAction.Add(std::move(action)); }
  void ToggleActionRemove(const engine::Callback<bool>& action) { OnToggleChangeAction.Remove(action); }
  // A newly bound look runs the whole look list at once when the toggle is on.
  void ToggleActionAdd(engine::Callback<engine::Animator*, bool> action);
  void ToggleActionRemove(const engine::Callback<engine::Animator*, bool>& action) { OnToggleChange.Remove(action); }
  void Selected();

 protected:
  void Awake() override;
  void Start() override;
  // Subclasses bind their own work here, before the change is subscribed.
  virtual void BingAction() {}
  virtual void OnToggleChangeFunc(bool Change);
};
