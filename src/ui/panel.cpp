/*
 * Opens panels by taking an object from the pool, placing it under a canvas and, for ShowPanel,
 * popping one of its children in. Closing runs the other way: PushPanel shrinks and fades the
 * child "Panel", then ReturnToPool queues the object. Since a later opening gets the same object
 * back in the state the close left it, the opening paths for panels and awards call ResetInner to
 * undo that shrink and fade.
 */
#include "ui/panel.h"
#include "ui/canvas_layers.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/ui_tweens.h"
#include "ui/award_panel.h"
#include "ui/tip_panel.h"
#include "util/object_pool.h"

namespace {

// Looks one level down only and passes over a child already being destroyed, which may still be in
// the list under the same name.
engine::GameObject* DirectChild(engine::GameObject& go, std::string_view name) {
  for (const auto& child : go.children())
    if (child->name() == name && !child->IsDestroying()) return child.get();
  return nullptr;
}

// A panel reopened without the pop-in still has to be seen: "Panel" back to full size and alpha.
void ResetInner(engine::GameObject& go, glm::vec3 scale) {
  engine::GameObject* inner = DirectChild(go, "Panel");
  if (inner == nullptr) return;
  inner->transform().localScale(scale);
  if (auto* group = inner->GetComponent<engine::CanvasGroup>()) group->alpha(1);
}

// Only reports the missing canvas and still returns null; InSetPanel then places the panel without
// a parent.
engine::RectTransform* CanvasOrWarn(engine::RectTransform* canvas, const char* tag) {
  if (canvas == nullptr) engine::Log::Error(std::string("no object tagged ") + tag + " to show the panel on");
  return canvas;
}

}  // namespace

std::string EnumName(Panel::AwardType type) {
  switch (type) {
    case Panel::AwardType::Gold: return "Gold";
    case Panel::AwardType::Hp: return "Hp";
    case Panel::AwardType::multiplicine: return "multiplicine";
    case Panel::AwardType::Exp: return "Exp";
    case Panel::AwardType::None: return "None";
  }
  return std::to_string(static_cast<int32_t>(type));
}

engine::RectTransform* Panel::InSetPanel(engine::RectTransform* parent, engine::GameObject* PanelGo) {
  PanelGo->SetParent(parent != nullptr ? &parent->gameObject() : nullptr, false);
  engine::RectTransform& rect = PanelGo->transform();
  // Stretch comes before the scale and position, so both are set on the final layout and nothing
  // is left over from the object's last use.
  rect.StretchOverParent();
  rect.localScale(glm::vec3(1.0f));
  rect.localPosition(glm::vec3(0.0f));
  return &rect;
}

engine::RectTransform* Panel::Show(engine::RectTransform* parent, const std::string& path) {
  engine::GameObject* go = ObjPool::ObjectPool::Instance().GetObject(path);
  if (go == nullptr) return nullptr;  // the pool has said why
  return InSetPanel(parent, go);
}

engine::GameObject* Panel::ShowPanel(engine::RectTransform* parent, const std::string& path, int index,
                                     glm::vec3 overScale) {
  engine::RectTransform* rect = Show(parent, path);
  if (rect == nullptr) return nullptr;
  engine::GameObject& go = rect->gameObject();
  // A negative index means no child to pop; the panel is then shown still, with the warning below,
  // and is returned all the same.
  engine::GameObject* target = index >= 0 ? go.GetChild(static_cast<std::size_t>(index)) : nullptr;
  if (target != nullptr) target->transform().localPosition(glm::vec3(0.0f));
  // Undo the close animation of a pooled panel.
  ResetInner(go, glm::vec3(1.0f));
  if (target == nullptr) {
    engine::Log::Warning(go.name() + " has no child " + std::to_string(index) + " to pop in");
    return &go;
  }
  engine::Transform& t = target->transform();
  // The zero-length first step puts the child at scale 0, and the rest overshoots and settles in
  // 0.4 s. For the award window's 1.5 the sizes run 0, 1.575, 1.425, 1.5.
  engine::Tween pop = engine::Tweens::Sequence();
  pop.Append(engine::DOScale(t, glm::vec3(0.0f), 0.0f))
      .Append(engine::DOScale(t, overScale * 1.05f, 0.2f))
      .Append(engine::DOScale(t, overScale * 0.95f, 0.1f))
      .Append(engine::DOScale(t, overScale, 0.1f));
  // Runs the pop on unscaled time, so a panel opened while the game is paused still appears.
  pop.SetUpdate(true);
  return &go;
}

engine::GameObject* Panel::ShowPanel(engine::RectTransform* parent, const std::string& path) {
  return ShowPanel(parent, path, 0, glm::vec3(1.0f));
}

engine::GameObject* Panel::ShowPanel(engine::RectTransform* parent, PanelType panelType) {
  return ShowPanel(parent, PrefabPath::GetPanelPath(panelType), 0, glm::vec3(1.0f));
}

TipPanel* Panel::ShowTip(const std::string& tip) { return ShowTipPanel(tipPanelPath, tip, 1.0f); }

TipPanel* Panel::ShowNotice(const std::string& text, float seconds) {
  return ShowTipPanel(noticePanelPath, text, seconds);
}

TipPanel* Panel::ShowTipPanel(std::string_view path, const std::string& tip, float seconds) {
  engine::RectTransform* canvas = CanvasOrWarn(CanvasLayers::OverCanvas(), "OverCanvas");
  engine::RectTransform* rect = Show(canvas, std::string(path));
  if (rect == nullptr) return nullptr;
  TipPanel* panel = rect->gameObject().GetComponent<TipPanel>();
  if (panel == nullptr) {
    engine::Log::Error(rect->gameObject().name() + " has no TipPanel");
    return nullptr;
  }
  // Set on each showing, because a pooled panel may still carry the seconds of its last text.
  panel->standSeconds = seconds;
  panel->Init();
  panel->SetTips(tip);
  return panel;
}

engine::GameObject* Panel::ShowAward(AwardType award, int32_t num) {
  engine::RectTransform* canvas = CanvasOrWarn(CanvasLayers::PopCanvas(), "PopCanvas");
  // Pops in the second child, index 1, unlike the plain ShowPanel overloads, which use index 0.
  engine::GameObject* go = ShowPanel(canvas, std::string(awardPanelPath), 1, glm::vec3(kAwardScale));
  if (go == nullptr) return nullptr;
  // AwardType::None with 0 fills the second slot, so one award and two go through the same
  // SetAward.
  if (auto* panel = go->GetComponent<AwardPanel>()) panel->SetAward(award, num, AwardType::None, 0);
  return go;
}

engine::GameObject* Panel::ShowAward(AwardType award, int32_t num, AwardType award2, int32_t num2) {
  engine::RectTransform* canvas = CanvasOrWarn(CanvasLayers::PopCanvas(), "PopCanvas");
  engine::RectTransform* rect = Show(canvas, std::string(awardPanelPath));
  if (rect == nullptr) return nullptr;
  engine::GameObject& go = rect->gameObject();
  // No pop-in here, but a window closed before (shrunk and faded) must show again at its size.
  ResetInner(go, glm::vec3(kAwardScale));
  if (auto* panel = go.GetComponent<AwardPanel>()) panel->SetAward(award, num, award2, num2);
  return &go;
}

void Panel::ReturnToPool(engine::GameObject* go) {
  ObjPool::ObjectPool& pool = ObjPool::ObjectPool::Instance();
  // Closing twice (a second tap while the close plays) must not queue the object twice: two
  // later openings would share it.
  auto it = pool.objectPool.find(ObjPool::ObjectPool::KeyOf(go->name()));
  // Compares object identity, not names, since panels of one kind share a pool key.
  if (it != pool.objectPool.end() &&
      std::any_of(it->second.begin(), it->second.end(), [go](const auto& idle) { return idle.Get() == go; })) {
    return;
  }
  pool.PushObject(go);
}

void Panel::PushPanel(engine::GameObject* gameObject) {
  if (gameObject == nullptr) return;
  engine::GameObject* inner = DirectChild(*gameObject, "Panel");
  if (inner == nullptr) {
    ReturnToPool(gameObject);
    return;
  }
  // The panel may be destroyed while the close plays, so the callback holds a reference and checks
  // it.
  engine::Ref<engine::GameObject> panel(gameObject);
  engine::Tween close = engine::Tweens::Sequence();
  // The callback is appended behind the shrink, so the object reaches the pool after 0.15 s. The
  // fade below is a separate tween of the same length and runs beside it.
  close.Append(engine::DOScale(inner->transform(), glm::vec3(0.05f), 0.15f)).AppendCallback([panel] {
    if (engine::GameObject* go = panel.Get()) ReturnToPool(go);
  });
  auto* group = inner->GetComponent<engine::CanvasGroup>();
  // The group added here stays on the child, and ResetInner finds it at the next opening and sets
  // its alpha back to 1.
  if (group == nullptr) group = inner->AddComponent<engine::CanvasGroup>();
  engine::DOFade(*group, 0.0f, 0.15f);
}
