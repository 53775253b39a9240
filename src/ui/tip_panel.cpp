/*
 * Shows a tip, lets it stand, then slides its first child up while fading and gives the panel back
 * with PushPanel. Init undoes the last exit on each opening by resetting alpha, position and
 * leaving_. The timer and Close both end in Leave, where leaving_ turns a second call away.
 */
#include "ui/tip_panel.h"

#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/ui_tweens.h"
#include "ui/base_text.h"
#include "util/delay_action.h"
#include "util/extension.h"

void TipPanel::Init() {
  BasePanel::Init();
  if (auto* group = GetComponentInChildren<engine::CanvasGroup>()) group->alpha(1);
  if (engine::GameObject* first = gameObject().GetChild(0)) Extension::ResetTransform(first->transform());
  leaving_ = false;
  if (standSeconds < 0) return;
  // On the delay holder: the wait must not depend on anything the tip does meanwhile.
  engine::Ref<TipPanel> self(this);
  Marrowfield::DelayAction::Instance()->StartDelayFunc(standSeconds, [self] {
    if (TipPanel* tip = self.Get()) tip->Leave();
  });
}

void TipPanel::Close() { Leave(); }

void TipPanel::Leave() {
  if (leaving_) return;
  leaving_ = true;
  if (engine::GameObject* first = gameObject().GetChild(0)) {
    engine::Ref<TipPanel> self(this);
    engine::DOLocalMoveY(first->transform(), 500.0f, 1.0f).OnComplete([self] {
      if (TipPanel* tip = self.Get()) tip->PushPanel();
    });
  }
  if (auto* group = GetComponentInChildren<engine::CanvasGroup>()) engine::DOFade(*group, 0.0f, 1.0f);
}

void TipPanel::TextSetString(const std::string& name, BaseText* btx) {
  if (!name.starts_with("Tip")) return;
  TipText = btx;
  // SetTips may come before the label is bound; the stored text is applied here. With empty `tips`
  // the label keeps its own text.
  if (!tips.empty()) {
    engine::Log::Info(tips);
    btx->SetText(tips);
  }
}

void TipPanel::SetTips(const std::string& tip) {
  tips = tip;
  if (BaseText* text = TipText.Get()) text->SetText(tip);
}
