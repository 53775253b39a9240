#include "ui/player_info_panel.h"

#include "audio/audio_manager.h"
#include "platform/engine.h"
#include "ui/base_button.h"
#include "ui/base_toggle.h"
#include "ui/extra_controls.h"

using Marrowfield::AudioManager;

void PlayerInfoPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (name.starts_with("GameExit")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::GameExit));
  if (name.starts_with("ExitFight")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ExitFight));
}

void PlayerInfoPanel::ExitFight() {
  if (ExitAction) ExitAction();
}

void PlayerInfoPanel::GameExit() { engine::Application::Quit(); }

namespace {

// The switch shows the stored state through its look when it has one.
void ShowSwitch(BaseToggle& toggle, bool value) {
  if (auto* look = toggle.GetComponent<EnableToggle>()) {
    look->SetToggle(value);
  } else if (engine::Toggle* t = toggle.toggle()) {
    t->isOn(value);
  }
}

}  // namespace

void PlayerInfoPanel::ToggleSetting(const std::string& name, BaseToggle* toggle) {
  if (toggle == nullptr) return;
  if (name.starts_with(MusicKey)) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &PlayerInfoPanel::MusicToggle));
    ShowSwitch(*toggle, AudioManager::GetMusicSet());
  } else if (name.starts_with(AudioKey)) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &PlayerInfoPanel::AudioToggle));
    ShowSwitch(*toggle, AudioManager::GetAudioSet());
  } else if (name.starts_with(VibrateKey)) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &PlayerInfoPanel::VibrateToggle));
    ShowSwitch(*toggle, AudioManager::GetVibrateSet());
  }
}

void PlayerInfoPanel::MusicToggle(bool value) { AudioManager::Instance()->ChangeMusic(value); }
void PlayerInfoPanel::AudioToggle(bool value) { AudioManager::Instance()->ChangeAudio(value); }
void PlayerInfoPanel::VibrateToggle(bool value) { AudioManager::Instance()->ChangeViberate(value); }
