#include "ui/player_info_panel.h"

#include "audio/audio_manager.h"
#include "platform/engine.h"
#include "ui/base_button.h"
#include "ui/base_toggle.h"
#include "ui/extra_controls.h"

using Marrowfield::AudioManager;

void PlayerInfoPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (name.rfind("GameExit", 0) == 0) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::GameExit));
  if (name.rfind("ExitFight", 0) == 0) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ExitFight));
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
  if (name.rfind(MusicKey, 0) == 0) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &PlayerInfoPanel::MusicToggle));
    ShowSwitch(*toggle, AudioManager::GetMusicSet());
  } else if (name.rfind(AudioKey, 0) == 0) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &PlayerInfoPanel::AudioToggle));
    ShowSwitch(*toggle, AudioManager::GetAudioSet());
  } else if (name.rfind(VibrateKey, 0) == 0) {
    toggle->ToggleActionAdd(engine::Callback<bool>::Bind(this, &PlayerInfoPanel::VibrateToggle));
    ShowSwitch(*toggle, AudioManager::GetVibrateSet());
  }
}

void PlayerInfoPanel::MusicToggle(bool value) { AudioManager::Instance()->ChangeMusic(value); }
void PlayerInfoPanel::AudioToggle(bool value) { AudioManager::Instance()->ChangeAudio(value); }
void PlayerInfoPanel::VibrateToggle(bool value) { AudioManager::Instance()->ChangeViberate(value); }
