// The plate and the basket beside the board: a picture that grows open (to a size) and shrinks
// closed. The plate fills as a piece is cut; the basket is open while an ingredient is at hand.
#pragma once

#include "config/design_types.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

class Content : public engine::Component {
 public:
  static void Describe(engine::FieldList<Content>& f) {
    f.Field("Open", &Content::Open).Field("Close", &Content::Close);
  }
  std::string_view TypeName() const override { return "Content"; }

  // The picture shown while open; its children "meat" and "vegetable" say what lies in it.
  engine::Ref<engine::Image> Open;
  engine::Ref<engine::Image> Close;
  // Counts as fully open: further opens change nothing until the next close.
  bool OpenOrClose = true;

  bool IsOpen() const;
  // Grows the picture to `progress` of its size (fully open from 1 on).
  void OpenContent(FoodType foodType, float progress);
  // Shrinks the picture away, when it counted as open.
  void CloseContent();
};
