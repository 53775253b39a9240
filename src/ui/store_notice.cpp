/*
 * Shows a notice at start if a damaged save was moved aside, then follows the store's count of
 * unsaved changes. Start registers the listener and OnDestroy removes it by the id in listener_.
 */
#include "ui/store_notice.h"

#include "platform/engine.h"
#include "ui/panel.h"
#include "ui/tip_panel.h"

std::string StoreNotice::DamagedText(std::string_view keptAs) {
  return "存档文件已损坏，已另存为 " + std::string(keptAs) + "，游戏将从头开始。";
}

void StoreNotice::Start() {
  engine::Engine& game = engine::Engine::Current();
  if (!game.settingsMovedAside().empty())
    Panel::ShowNotice(DamagedText(game.settingsMovedAside().filename().string()), kDamagedSeconds);
  engine::Ref<StoreNotice> self(this);
  listener_ = engine::Settings::Store().AddUnsavedListener([self](std::size_t unsaved) {
    if (StoreNotice* notice = self.Get()) notice->Follow(unsaved);
  });
  // Covers changes that were already unsaved before the listener was added.
  Follow(engine::Settings::Store().Unsaved());
}

void StoreNotice::OnDestroy() {
  if (engine::Engine* game = engine::Engine::TryCurrent()) game->settings().RemoveUnsavedListener(listener_);
}

// told_ lets only the edges through: counts of 3, 5 and 0 give one notice, then one tip.
void StoreNotice::Follow(std::size_t unsaved) {
  if (unsaved > 0) {
    if (told_) return;
    told_ = true;
    notice_ = Panel::ShowNotice(std::string(kUnsaved), -1.0f);
    return;
  }
  if (!told_) return;
  told_ = false;
  if (TipPanel* notice = notice_.Get()) notice->Close();
  notice_ = {};
  Panel::ShowTip(std::string(kSaved));
}
