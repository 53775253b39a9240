// The settings pop-up: music, sound and vibration switches shown from and written to the audio
// manager's stored switches, export and import of the player record ("PlayerData.json" in the
// data folder, where a phone's file manager reaches it), a quit button, and a leave-fight button
// whose action the opener sets.
#pragma once

#include <functional>
#include <string_view>

#include "ui/base_panel.h"

class PlayerInfoPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "PlayerInfoPanel"; }

  // Name beginnings of the three switches.
  static constexpr std::string_view MusicKey = "Music";
  static constexpr std::string_view AudioKey = "Audio";
  static constexpr std::string_view VibrateKey = "Vibrate";

  // Run by the leave-fight button; one at a time.
  std::function<void()> ExitAction;
  void ExitActionAdd(std::function<void()> action) { ExitAction = std::move(action); }
  void ExitFight();
  // Quits the application.
  void GameExit();

  // Write the record to, or read it from, "PlayerData.json" in the data folder; a tip tells how it
  // went. A refused import changes nothing.
  void ExportSave();
  void ImportSave();

  void MusicToggle(bool value);
  void AudioToggle(bool value);
  void VibrateToggle(bool value);

 protected:
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void ToggleSetting(const std::string& name, BaseToggle* toggle) override;
};
