// Layout: rows, columns and grids that place their children, elements that tell a layout their
// sizes, and fitters that size an object to its layout.
//
// A layout group places its active children (those without a LayoutElement that ignores layout)
// inside its rectangle less its padding, in child order. It sets each child's anchors to its own
// top-left corner and its anchored position; with `childControlWidth`/`Height` it also sets the
// child's size. Groups rebuild when they are marked dirty (a change of their own fields), when
// their rectangle, their children or the children's sizes change: the engine checks once a frame,
// after the Update phase, and `Canvas::ForceUpdateCanvases` before drawing.
// `LayoutRebuilder::ForceRebuildLayoutImmediate` rebuilds a subtree at once.
//
// Sizes a layout reads from a child: the LayoutElement's values where set (>= 0), else a nested
// layout group's preferred size, else the child's current size.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/ui.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};
// Prefab form: [left, right, top, bottom].
bool ReadField(const nlohmann::json& j, RectOffset& v, FieldContext&);
void WriteField(nlohmann::json& j, const RectOffset& v, const FieldContext&);

class LayoutGroup : public UIBehaviour {
 public:
  const RectOffset& padding() const { return padding_; }
  void padding(RectOffset value) {
    padding_ = value;
    SetDirty();
  }
  TextAnchor childAlignment() const { return childAlignment_; }
  void childAlignment(TextAnchor value) {
    childAlignment_ = value;
    SetDirty();
  }

  // The size the group needs for its children, padding included (0 = x, 1 = y).
  virtual float PreferredSize(int axis) const = 0;
  float MinSize(int axis) const { return PreferredSize(axis); }
  // Places the children now.
  virtual void SetLayout() = 0;
  // Asks for a rebuild at the next check.
  void SetDirty() { dirty_ = true; }

  // The children it places, in order.
  std::vector<RectTransform*> LayoutChildren() const;

 protected:
  LayoutGroup() = default;
  void OnEnable() override;
  void OnDisable() override;
  template <typename T>
  static void DescribeLayout(FieldList<T>& f) {
    f.Field("padding", Member<T>(&LayoutGroup::padding_))
        .Field("childAlignment", Member<T>(&LayoutGroup::childAlignment_));
  }
  // Where a block of `size` (without padding) starts along an axis, from the left or the top.
  float StartOffset(int axis, float size) const;
  float AlignmentOnAxis(int axis) const;
  // Puts a child at `pos` from the left (axis 0) or the top (axis 1); with `size` >= 0 sizes it too.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

 private:
  friend class LayoutRebuilder;
  friend struct LayoutTracker;
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  bool dirty_ = true;
  bool listed_ = false;
  std::vector<double> signature_;  // what the last rebuild saw
  void Signature(std::vector<double>& out) const;
};

// Children side by side (horizontal) or stacked from the top (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void spacing(float value) {
    spacing_ = value;
    SetDirty();
  }
  // Stretch the children's slots over spare space (sized children grow; others are spread out).
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void childForceExpandWidth(bool value) {
    childForceExpandWidth_ = value;
    SetDirty();
  }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void childForceExpandHeight(bool value) {
    childForceExpandHeight_ = value;
    SetDirty();
  }
  // Set the children's sizes (otherwise only their positions).
  bool childControlWidth() const { return childControlWidth_; }
  void childControlWidth(bool value) {
    childControlWidth_ = value;
    SetDirty();
  }
  bool childControlHeight() const { return childControlHeight_; }
  void childControlHeight(bool value) {
    childControlHeight_ = value;
    SetDirty();
  }
  bool reverseArrangement() const { return reverseArrangement_; }
  void reverseArrangement(bool value) {
    reverseArrangement_ = value;
    SetDirty();
  }

  float PreferredSize(int axis) const override;
  void SetLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  template <typename T>
  static void DescribeRow(FieldList<T>& f) {
    DescribeLayout(f);
    f.Field("spacing", Member<T>(&HorizontalOrVerticalLayoutGroup::spacing_))
        .Field("childForceExpandWidth", Member<T>(&HorizontalOrVerticalLayoutGroup::childForceExpandWidth_))
        .Field("childForceExpandHeight", Member<T>(&HorizontalOrVerticalLayoutGroup::childForceExpandHeight_))
        .Field("childControlWidth", Member<T>(&HorizontalOrVerticalLayoutGroup::childControlWidth_))
        .Field("childControlHeight", Member<T>(&HorizontalOrVerticalLayoutGroup::childControlHeight_))
        .Field("reverseArrangement", Member<T>(&HorizontalOrVerticalLayoutGroup::reverseArrangement_));
  }

 private:
  bool vertical_;
  float spacing_ = 0;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
  bool childControlWidth_ = false;
  bool childControlHeight_ = false;
  bool reverseArrangement_ = false;
  void SetAlongAxis(int axis, const std::vector<RectTransform*>& children);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Describe(FieldList<HorizontalLayoutGroup>& f) { DescribeRow(f); }
  std::string_view TypeName() const override { return "HorizontalLayoutGroup"; }
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  static void Describe(FieldList<VerticalLayoutGroup>& f) { DescribeRow(f); }
  std::string_view TypeName() const override { return "VerticalLayoutGroup"; }
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size in rows and columns.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };  // fill rows first, or columns first
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  static void Describe(FieldList<GridLayoutGroup>& f);
  std::string_view TypeName() const override { return "GridLayoutGroup"; }

  glm::vec2 cellSize() const { return cellSize_; }
  void cellSize(glm::vec2 value) {
    cellSize_ = value;
    SetDirty();
  }
  glm::vec2 spacing() const { return spacing_; }
  void spacing(glm::vec2 value) {
    spacing_ = value;
    SetDirty();
  }
  Corner startCorner() const { return startCorner_; }
  void startCorner(Corner value) {
    startCorner_ = value;
    SetDirty();
  }
  Axis startAxis() const { return startAxis_; }
  void startAxis(Axis value) {
    startAxis_ = value;
    SetDirty();
  }
  Constraint constraint() const { return constraint_; }
  void constraint(Constraint value) {
    constraint_ = value;
    SetDirty();
  }
  int constraintCount() const { return constraintCount_; }
  void constraintCount(int value) {
    constraintCount_ = value < 1 ? 1 : value;
    SetDirty();
  }

  // Columns and rows for `count` children in the current rectangle.
  glm::ivec2 GridSize(int count) const;
  float PreferredSize(int axis) const override;
  void SetLayout() override;

 private:
  glm::vec2 cellSize_{100.0f, 100.0f};
  glm::vec2 spacing_{0.0f};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes a layout reads from its object (values < 0 are unset).
class LayoutElement final : public UIBehaviour {
 public:
  static void Describe(FieldList<LayoutElement>& f);
  std::string_view TypeName() const override { return "LayoutElement"; }

  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// Sizes its own rectangle to the preferred size of the layout group on its object.
class ContentSizeFitter final : public UIBehaviour {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  static void Describe(FieldList<ContentSizeFitter>& f);
  std::string_view TypeName() const override { return "ContentSizeFitter"; }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Applies the fit now.
  void Fit();
};

class LayoutRebuilder {
 public:
  // Rebuilds every layout in the subtree of `rect` now: fitters from the leaves up, then groups
  // from the top down.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Marks the layout group on `rect` (if any) for the next check.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // The per-frame check: rebuilds the groups whose inputs changed or that were marked dirty.
  static void RebuildDirty();
};

}  // namespace engine
