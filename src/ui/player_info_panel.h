// The settings pop-up: music, sound and vibration switches shown from and written to the audio
// manager's stored switches, export and import of the player record ("PlayerData.json" in the
// data folder, where a phone's file manager reaches it; in a browser page a download and a file
// the player picks), a quit button that asks once more before
// it quits (absent in the browser, where a page does not close itself), and a leave-fight button
// shown only while its opener, a fight, has set its action.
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

  // Run by the leave-fight button; one at a time. The button shows while an action is set, so an
  // opener outside a fight passes none (or clears it).
  std::function<void()> ExitAction;
  void ExitActionAdd(std::function<void()> action);
  void ExitFight();
  // The first tap asks (the label turns into the question, for a few seconds); the second quits.
  void GameExit();
  bool QuitAsked() const { return quitAskedAt_ >= 0; }
  static constexpr std::string_view QuitLabel = "退出游戏";
  static constexpr std::string_view QuitQuestion = "确定退出？";
  static constexpr double QuitAskSeconds = 3.0;

  // Write the record to, or read it from, "PlayerData.json" in the data folder; a tip tells how it
  // went. A refused import changes nothing. In a browser page the export is also downloaded, and
  // the import first asks for the file (it reads once the player has picked one).
  void ExportSave();
  void ImportSave();
  // The import of the file in the data folder, without asking.
  static void ImportExportFile();

  void MusicToggle(bool value);
  void AudioToggle(bool value);
  void VibrateToggle(bool value);

 protected:
  void OnEnable() override;
  void Update() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void ToggleSetting(const std::string& name, BaseToggle* toggle) override;

 private:
  engine::Ref<BaseButton> exitFightButton_;
  engine::Ref<BaseButton> gameExitButton_;
  double quitAskedAt_ = -1;  // unscaled time of the first tap on quit, below zero: not asked
  void ShowExitFight();
  void SetQuitLabel(std::string_view text);
};
