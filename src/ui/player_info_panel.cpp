#include "ui/player_info_panel.h"

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "core/record_limits.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/base_button.h"
#include "ui/base_toggle.h"
#include "ui/extra_controls.h"
#include "ui/panel.h"

using Marrowfield::AudioManager;

void PlayerInfoPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (name.starts_with("GameExit")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::GameExit));
  if (name.starts_with("ExitFight")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ExitFight));
  if (name.starts_with("ExportSave")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ExportSave));
  if (name.starts_with("ImportSave")) btn->OnClickAdd(engine::Callback<>::Bind(this, &PlayerInfoPanel::ImportSave));
}

void PlayerInfoPanel::ExportSave() {
  PlayerManager* player = Player();
  const bool done = player != nullptr && player->SaveDataToJson();
  Panel::ShowTip(done ? "存档已导出到 PlayerData.json" : "导出失败");
}

void PlayerInfoPanel::ImportSave() {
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
  const RecordLimits limits = cfg != nullptr ? RecordLimits::FromDesign(*cfg) : RecordLimits();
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
  for (SaveDataStr* value : {&record.playerSkillStr, &record.playerFoodBag, &record.playerFoodEnumBag})
    if (auto stored = value->Data()) value->Data(std::move(*stored));
  if (!player->PlayerPowerChange.Empty()) player->PlayerPowerChange.Raise();
  Panel::ShowTip("存档已导入");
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
