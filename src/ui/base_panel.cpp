/*
 * Binds a panel's controls by the names of its objects. Init runs once, records the object tree in
 * AllChild and then lets FindChild fetch or add the matching component and pass it to a virtual
 * hook. Derived panels override the hooks for the controls they need; closing goes through
 * PushPanel.
 */
#include "ui/base_panel.h"

#include "platform/log.h"
#include "platform/ui_controls.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"
#include "ui/panel.h"

namespace {

template <typename T>
T* Take(engine::GameObject& go) {
  if (T* found = go.GetComponent<T>()) return found;
  return go.AddComponent<T>();
}

}  // namespace

void BasePanel::Init() {
  if (isInit_) {
    engine::Log::Error(gameObject().name() + ":重复初始化");
    return;
  }
  // Set before the binding, so a hook that calls Init again gets the error instead of a second
  // round of callbacks.
  isInit_ = true;
  AllChild.clear();
  gameObject().Walk([this](engine::GameObject& go) {
    AllChild.emplace_back(&go);
    return true;
  });
  // A button on the panel itself (a full-screen backdrop) closes it directly: no sound, no guard.
  if (engine::Button* backdrop = GetComponent<engine::Button>())
    backdrop->onClick.Add(engine::Callback<>::Bind(static_cast<BasePanel*>(this), &BasePanel::PushPanel));
  FindChild();
}

void BasePanel::FindChild() {
  // Walks the recorded list, so objects created by the hooks are not bound. The suffixes exclude
  // each other and are case-sensitive: a name matches one branch at most.
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    const std::string name = go->name();
    if (name.ends_with("Text")) TextSetString(name, Take<BaseText>(*go));
    if (name.ends_with("Button")) ButtonBindAction(name, Take<BaseButton>(*go));
    if (name.ends_with("Icon")) IconSetting(name, Take<engine::Image>(*go));
    if (name.ends_with("Image")) ImageSetting(name, Take<engine::Image>(*go));
    if (name.ends_with("Toggle")) ToggleSetting(name, Take<BaseToggle>(*go));
  }
}

void BasePanel::ToggleSetting(const std::string&, BaseToggle*) {}
void BasePanel::IconSetting(const std::string&, engine::Image*) {}
void BasePanel::ImageSetting(const std::string&, engine::Image*) {}
void BasePanel::TextSetString(const std::string&, BaseText*) {}

// An override that does not call this version loses the Exit and Leave handling for its buttons.
void BasePanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  if (btn == nullptr) return;
  if (name.starts_with("Exit"))
    btn->OnClickAdd(engine::Callback<>::Bind(static_cast<BasePanel*>(this), &BasePanel::PushPanel));
  if (name.starts_with("Leave"))
    btn->OnClickAdd(engine::Callback<>::Bind(static_cast<BasePanel*>(this), &BasePanel::HidePanel));
}

// Only switches the object off, without the Panel::PushPanel call that closing makes.
void BasePanel::HidePanel() { gameObject().SetActive(false); }

void BasePanel::PushPanel() { Panel::PushPanel(&gameObject()); }
