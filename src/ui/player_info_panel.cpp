/*
 * Runs the player's settings panel: leaving the game or a fight, exporting and importing the save,
 * and the music, sound and vibration switches. Buttons and toggles arrive by name and are bound by
 * the start of that name. An import goes from the file through PlayerManager's checks into the
 * stored settings, and the record's holders are then written again so that open screens follow.
 * Quitting takes two taps, with quitAskedAt_ holding the time of the first and Update taking the
 * question back when it runs out.
 */
#include "ui/player_info_panel.h"

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "core/record_limits.h"
#include "platform/device_files.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "ui/base_button.h"
#include "ui/base_toggle.h"
#include "ui/extra_controls.h"
#include "ui/panel.h"

using Marrowfield::AudioManager;

// The names are matched by prefix and the tests are independent, so a button with a suffix after
// "ExportSave" is bound as well.
void PlayerInfoPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (name.starts_with("GameExit")) {
    gameExitButton_ = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::GameExit));
#if defined(__EMSCRIPTEN__) || defined(JIACHU_WEB)
    btn->gameObject().SetActive(false);  // a page is closed by its browser, not by the game
#endif
  }
  if (name.starts_with("ExitFight")) {
    exitFightButton_ = btn;
    btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ExitFight));
    // The exit action may have been set before this button was bound, so its visibility is settled
    // here as well as in ExitActionAdd.
    ShowExitFight();
  }
  if (name.starts_with("ExportSave")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ExportSave));
  if (name.starts_with("ImportSave")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ImportSave));
}

void PlayerInfoPanel::ExportSave() {
  PlayerManager* player = Player();
  // Success is narrowed step by step: no player or a failed write skips the download, and where
  // downloads exist the offer must succeed too.
  bool done = player != nullptr && player->SaveDataToJson();
  // The page's data folder is in its memory: the file reaches the player as a download.
  if (done && engine::DeviceFiles::Available())
    done = engine::DeviceFiles::Offer(PlayerManager::ExportPath(), "PlayerData.json");
  Panel::ShowTip(done ? "存档已导出到 PlayerData.json" : "导出失败");
}

void PlayerInfoPanel::ImportSave() {
  if (Player() == nullptr) return;
  // When Pick returns true the import waits for the chosen file and runs through the callback;
  // otherwise the file already at the export path is read right away.
  if (engine::DeviceFiles::Pick(PlayerManager::ExportPath(), &PlayerInfoPanel::ImportExportFile)) return;
  ImportExportFile();
}

// Called back without a panel object, so it uses no members of one and fetches the player again,
// who may be gone by then.
void PlayerInfoPanel::ImportExportFile() {
  PlayerManager* player = Player();
  if (player == nullptr) return;
  std::string error;
  const auto text = PlayerManager::LoadJson(PlayerManager::ExportPath().string(), &error);
  if (!text) {
    engine::Log::Warning("import: " + error);
    Panel::ShowTip("没有找到 PlayerData.json");
    return;
  }
  CfgManager* cfg = Cfg();
  // Without a config the default limits are used, so the record is still checked by Read.
  const RecordLimits limits = cfg != nullptr ? RecordLimits::FromDesign(*cfg) : RecordLimits();
  // A null result ends the import before any holder is written again, so the screens get no change
  // notice.
  if (PlayerManager::Read(*text, limits, &error) == nullptr) {
    Panel::ShowTip("存档有误，未导入");
    return;
  }
  // The import wrote the stored settings; the record's own holders tell the screens that follow them.
  ::PlayerData& record = player->PlayerData();
  for (SaveData* value :
       {&record.playerLevel, &record.playerExp, &record.playerGold, &record.playerDiamond, &record.playerCoupon,
        &record.playerHitPowerLevel, &record.playerPowerCritRateLevel, &record.playerPowerCritNumLevel,
        &record.playerAutoClickLevel, &record.playerChangeKnifeLevel, &record.playerChangeGatherLevel})
    value->Data(value->Data());
  // A text setting with nothing stored gives no value and is skipped, so no empty text is written
  // in its place.
  for (SaveDataStr* value : {&record.playerSkillStr, &record.playerFoodBag, &record.playerFoodEnumBag})
    if (auto stored = value->Data()) value->Data(std::move(*stored));
  // Raised after the holders are written, so listeners that read the record find the imported
  // values.
  if (!player->PlayerPowerChange.Empty()) player->PlayerPowerChange.Raise();
  Panel::ShowTip("存档已导入");
}

// Replaces the earlier action despite its name; passing an empty function hides the exit button
// again.
void PlayerInfoPanel::ExitActionAdd(std::function<void()> action) {
  ExitAction = std::move(action);
  ShowExitFight();
}

void PlayerInfoPanel::ShowExitFight() {
  if (BaseButton* btn = exitFightButton_.Get()) btn->gameObject().SetActive(static_cast<bool>(ExitAction));
}

void PlayerInfoPanel::ExitFight() {
  if (ExitAction) ExitAction();
}

// Does nothing if the button, its "Label" child or the text on it is missing, so it can be called
// before the buttons are bound.
void PlayerInfoPanel::SetQuitLabel(std::string_view text) {
  BaseButton* btn = gameExitButton_.Get();
  engine::GameObject* label = btn != nullptr ? btn->gameObject().FindChild("Label") : nullptr;
  if (auto* t = label != nullptr ? label->GetComponent<engine::Text>() : nullptr) t->text(std::string(text));
}

void PlayerInfoPanel::GameExit() {
  if (QuitAsked()) {
    engine::Application::Quit();
    return;
  }
  // A stray tap must not end the game: ask first, on the button itself.
  quitAskedAt_ = engine::Time::unscaledTime();
  SetQuitLabel(QuitQuestion);
  Panel::ShowTip("再点一次退出游戏");
}

void PlayerInfoPanel::OnEnable() {
  BasePanel::OnEnable();
  // A panel closed with the question open must not take the first tap after reopening as the
  // second.
  quitAskedAt_ = -1;
  SetQuitLabel(QuitLabel);
}

void PlayerInfoPanel::Update() {
  // Asked at 20.0, the question is withdrawn in the first frame at or after 20.0 + QuitAskSeconds;
  // a tap after that asks anew.
  if (QuitAsked() && engine::Time::unscaledTime() - quitAskedAt_ >= QuitAskSeconds) {
    quitAskedAt_ = -1;
    SetQuitLabel(QuitLabel);
  }
}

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

// Binds the handler for the first matching key and then shows the stored setting, so the switch
// starts out in step with AudioManager. A name that matches no key is left alone.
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
