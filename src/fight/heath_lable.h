// The floating health label of one fighter: a bar with "value/max", a coloured background and a
// mask whose fill side tells the player's label from an enemy's.
#pragma once

#include <memory>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/ui.h"

class Progess;

class HeathLable : public engine::Component {
 public:
  static void Describe(engine::FieldList<HeathLable>& f);
  std::string_view TypeName() const override { return "HeathLable"; }

  engine::Ref<engine::Image> mask;
  engine::Ref<Progess> progress;
  engine::Ref<engine::Image> Head;
  engine::Ref<engine::Image> LableBG;
  float oldValue = 1;  // the last value drawn

  void SetProgress(int32_t value, int32_t maxValue);
  // True for the player's label: fills from the right end on green; an enemy's from the left on red.
  void SetMaskFillDir(bool isRight);
  void SetLableBgColor(float r, float g, float b, float a);
  void SetColor(float r, float g, float b, float a) { SetLableBgColor(r, g, b, a); }
  void SetHeadSprite(std::shared_ptr<const engine::Sprite> head);
};
