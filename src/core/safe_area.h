// Fitting the interface to a phone's cut-outs (notches, rounded corners), from the screen's safe
// area. Both sit on containers that cover the whole screen, with the bar they carry anchored to
// the edge that has to clear the cut-out.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/transform.h"

// On its first frame moves its rectangle's top edge down by the top cut-out and back up by 10
// (the bar's content is laid out 10 below the edge to match), and again whenever the cut-out
// changes (a web page learns its insets after start, a window is resized).
class SafeArea final : public engine::Component {
 public:
  static void Describe(engine::FieldList<SafeArea>&) {}
  std::string_view TypeName() const override { return "SafeArea"; }

  // The top cut-out in canvas units: the window's pixels mapped onto the canvas.
  static int TopCutOut();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply(int cutOut);
  int applied_ = 0;
  uint64_t seen_ = 0;  // the screen's changes when the cut-out was last read
};

// Every frame: while the safe area differs from the one last applied, the rectangle's sides
// follow it (anchors x from its left to its right edge, y over the whole height).
class SafeAreaHelper final : public engine::Component {
 public:
  static void Describe(engine::FieldList<SafeAreaHelper>&) {}
  std::string_view TypeName() const override { return "SafeAreaHelper"; }

  engine::Transform* trans = nullptr;
  engine::Rect LastSafeArea;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::optional<uint64_t> seen_;  // the screen's changes when the safe area was last read
};
