// Opening and closing panels: objects come from the object pool, fill one of the game's canvases,
// pop in (scale 0 -> 1.05 -> 0.95 -> 1 of the size asked for, on real time) and shrink and fade
// out when closed, after which they go back to the pool and the next opening takes the same
// object again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/transform.h"
#include "ui/prefab_path.h"

class TipPanel;

class Panel {
 public:
  enum class AwardType : int32_t { Gold = 0, Hp = 1, multiplicine = 2, Exp = 3, None = 4 };

  static constexpr std::string_view tipPanelPath = "Prefab/UI/TipPanel";
  static constexpr std::string_view noticePanelPath = "Prefab/UI/NoticePanel";
  static constexpr std::string_view awardPanelPath = "Prefab/UI/AwardPanel";
  // The size the award window is shown at: it pops in to one and a half times its own size.
  static constexpr float kAwardScale = 1.5f;

  // Puts `PanelGo` under `parent` keeping its local values, stretched over the whole parent, at
  // scale 1 and local position 0.
  static engine::RectTransform* InSetPanel(engine::RectTransform* parent, engine::GameObject* PanelGo);
  // The pop-in of the child at `index` up to `overScale`; absent when the resource is missing.
  static engine::GameObject* ShowPanel(engine::RectTransform* parent, const std::string& path, int index,
                                       glm::vec3 overScale);
  static engine::GameObject* ShowPanel(engine::RectTransform* parent, const std::string& path);
  static engine::GameObject* ShowPanel(engine::RectTransform* parent, PanelType panelType);
  // The floating tip on the top layer; absent when its resource is missing.
  static TipPanel* ShowTip(const std::string& tip);
  // A longer text on the larger board of the top layer, standing `seconds` (below zero: until
  // closed) before it leaves as a tip does; absent when its resource is missing.
  static TipPanel* ShowNotice(const std::string& text, float seconds);
  // The award window on the pop-up layer, showing one award (with the pop-in) or two.
  static engine::GameObject* ShowAward(AwardType award, int32_t num);
  static engine::GameObject* ShowAward(AwardType award, int32_t num, AwardType award2, int32_t num2);
  // The close: the direct child "Panel" shrinks to 0.05 and fades out over 0.15 s, then the
  // object goes back to the pool; without such a child it goes back at once.
  static void PushPanel(engine::GameObject* gameObject);

 private:
  // Takes the object from the pool and places it, without animation.
  static engine::RectTransform* Show(engine::RectTransform* parent, const std::string& path);
  static void ReturnToPool(engine::GameObject* go);
  static TipPanel* ShowTipPanel(std::string_view path, const std::string& text, float seconds);
};

std::string EnumName(Panel::AwardType type);
