#include "platform/ui_layout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/internal/ui_service.h"

namespace engine {

bool ReadField(const nlohmann::json& j, RectOffset& v, FieldContext&) {
  if (!j.is_array() || j.size() != 4) return false;
  int values[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number_integer()) return false;
    values[i] = j[i].get<int>();
  }
  v = {values[0], values[1], values[2], values[3]};
  return true;
}

void WriteField(nlohmann::json& j, const RectOffset& v, const FieldContext&) {
  j = nlohmann::json::array({v.left, v.right, v.top, v.bottom});
}

namespace {

LayoutElement* ElementOf(const RectTransform& t) {
  LayoutElement* e = t.gameObject().GetComponent<LayoutElement>();
  return e != nullptr && e->enabled() ? e : nullptr;
}

LayoutGroup* GroupOf(const RectTransform& t) {
  LayoutGroup* g = t.gameObject().GetComponent<LayoutGroup>();
  return g != nullptr && g->enabled() ? g : nullptr;
}

float CurrentSize(const RectTransform& t, int axis) { return t.rect().size()[axis]; }

float MinOf(const RectTransform& t, int axis) {
  if (LayoutElement* e = ElementOf(t)) {
    const float v = axis == 0 ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  return 0;
}

float PreferredOf(const RectTransform& t, int axis) {
  if (LayoutElement* e = ElementOf(t)) {
    const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = GroupOf(t)) return g->PreferredSize(axis);
  return CurrentSize(t, axis);
}

float FlexibleOf(const RectTransform& t, int axis) {
  if (LayoutElement* e = ElementOf(t)) {
    const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0;
}

struct ChildSizes {
  float min = 0, preferred = 0, flexible = 0;
};

ChildSizes SizesOf(const RectTransform& child, int axis, bool control, bool expand) {
  ChildSizes s;
  if (!control) {
    s.min = s.preferred = CurrentSize(child, axis);
  } else {
    s.min = MinOf(child, axis);
    s.preferred = std::max(PreferredOf(child, axis), s.min);
    s.flexible = FlexibleOf(child, axis);
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  if (!go.activeInHierarchy()) return;
  out.push_back(&go);
  for (const auto& child : go.children()) CollectSubtree(*child, out);
}

int Depth(const GameObject& go) {
  int d = 0;
  for (const GameObject* p = go.parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}

}  // namespace

// ---- LayoutGroup -----------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    RectTransform& t = child->transform();
    if (LayoutElement* e = ElementOf(t); e != nullptr && e->ignoreLayout) continue;
    out.push_back(&t);
  }
  return out;
}

void LayoutGroup::OnEnable() {
  SetDirty();
  if (!listed_) {
    UiService::Enlist(UiService::Current().layouts, this);
    listed_ = true;
  }
}

void LayoutGroup::OnDisable() { SetDirty(); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment_);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float size) const {
  const float padded = size + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float surplus = transform().rect().size()[axis] - padded;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (size < 0) size = CurrentSize(child, axis);
  child.isRect(true);
  glm::vec2 lo = child.anchorMin();
  glm::vec2 hi = child.anchorMax();
  glm::vec2 delta = child.sizeDelta();
  glm::vec2 at = child.anchoredPosition();
  const glm::vec2 pivot = child.pivot();
  // Anchored to the group's left edge (x) or top edge (y).
  const float edge = axis == 0 ? 0.0f : 1.0f;
  lo[axis] = hi[axis] = edge;
  delta[axis] = size;
  at[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
  child.anchorMin(lo);
  child.anchorMax(hi);
  child.sizeDelta(delta);
  child.anchoredPosition(at);
}

void LayoutGroup::Signature(std::vector<double>& out) const {
  out.clear();
  const Rect r = transform().rect();
  out.push_back(r.width);
  out.push_back(r.height);
  for (RectTransform* child : LayoutChildren()) {
    out.push_back(static_cast<double>(reinterpret_cast<uintptr_t>(child)));
    const glm::vec2 size = child->rect().size();
    out.push_back(size.x);
    out.push_back(size.y);
    if (LayoutElement* e = ElementOf(*child)) {
      out.insert(out.end(), {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                             e->flexibleHeight});
    }
    if (LayoutGroup* g = GroupOf(*child)) {
      out.push_back(g->PreferredSize(0));
      out.push_back(g->PreferredSize(1));
    }
  }
}

// ---- rows and columns ------------------------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  const std::vector<RectTransform*> children = LayoutChildren();
  const bool along = (axis == 1) == vertical_;
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  float total = 0;
  for (RectTransform* child : children) {
    const float p = SizesOf(*child, axis, control, expand).preferred;
    total = along ? total + p : std::max(total, p);
  }
  if (along && children.size() > 1) total += spacing_ * static_cast<float>(children.size() - 1);
  return total + static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  std::vector<RectTransform*> children = LayoutChildren();
  if (reverseArrangement_) std::reverse(children.begin(), children.end());
  SetAlongAxis(0, children);
  SetAlongAxis(1, children);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis, const std::vector<RectTransform*>& children) {
  const float size = transform().rect().size()[axis];
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const float alignment = AlignmentOnAxis(axis);
  const bool along = (axis == 1) == vertical_;

  if (!along) {
    // Across the row: each child on its own, aligned in the inner space.
    const float inner = size - pad;
    for (RectTransform* child : children) {
      const ChildSizes s = SizesOf(*child, axis, control, expand);
      const float space = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = StartOffset(axis, space);
      if (control) {
        SetChildAlongAxis(*child, axis, start, space);
      } else {
        const float offsetInCell = (space - CurrentSize(*child, axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }

  float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
  std::vector<ChildSizes> sizes;
  sizes.reserve(children.size());
  for (RectTransform* child : children) {
    sizes.push_back(SizesOf(*child, axis, control, expand));
    totalMin += sizes.back().min;
    totalPreferred += sizes.back().preferred;
    totalFlexible += sizes.back().flexible;
  }
  const float gaps = children.size() > 1 ? spacing_ * static_cast<float>(children.size() - 1) : 0.0f;
  totalMin += gaps + pad;
  totalPreferred += gaps + pad;

  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  float perFlexible = 0;
  const float surplus = size - totalPreferred;
  if (surplus > 0) {
    if (totalFlexible == 0) {
      pos = StartOffset(axis, totalPreferred - pad);
    } else {
      perFlexible = surplus / totalFlexible;
    }
  }
  // Short of room: sizes shrink from preferred towards their minimum.
  const float lerp =
      totalMin != totalPreferred ? std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 0.0f;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ChildSizes& s = sizes[i];
    const float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(*children[i], axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - CurrentSize(*children[i], axis)) * alignment;
      SetChildAlongAxis(*children[i], axis, pos + offsetInCell);
    }
    pos += childSize + spacing_;
  }
}

// ---- grid ------------------------------------------------------------------------------------

void GridLayoutGroup::Describe(FieldList<GridLayoutGroup>& f) {
  DescribeLayout(f);
  f.Field("cellSize", &GridLayoutGroup::cellSize_)
      .Field("spacing", &GridLayoutGroup::spacing_)
      .Field("startCorner", &GridLayoutGroup::startCorner_)
      .Field("startAxis", &GridLayoutGroup::startAxis_)
      .Field("constraint", &GridLayoutGroup::constraint_)
      .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
  if (count <= 0) return {0, 0};
  const glm::vec2 size = transform().rect().size();
  int columns = 1;
  int rows = 1;
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraintCount_;
    rows = ceilDiv(count, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
    columns = ceilDiv(count, rows);
  } else {
    auto fit = [&](int axis) {
      const float step = cellSize_[axis] + spacing_[axis];
      if (step <= 0) return std::numeric_limits<int>::max();
      const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
      return std::max(1, static_cast<int>(std::floor((size[axis] - pad + spacing_[axis] + 0.001f) / step)));
    };
    columns = fit(0);
    rows = fit(1);
  }
  if (startAxis_ == Axis::Horizontal) {
    const int perRow = std::clamp(columns, 1, count);
    return {perRow, std::clamp(rows, 1, ceilDiv(count, perRow))};
  }
  const int perColumn = std::clamp(rows, 1, count);
  return {std::clamp(columns, 1, ceilDiv(count, perColumn)), perColumn};
}

float GridLayoutGroup::PreferredSize(int axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  auto ceilDiv = [](int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; };
  int cells = 0;
  if (axis == 0) {
    if (constraint_ == Constraint::FixedColumnCount)
      cells = constraintCount_;
    else if (constraint_ == Constraint::FixedRowCount)
      cells = ceilDiv(n, constraintCount_);
    else
      cells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  } else {
    if (constraint_ == Constraint::FixedColumnCount)
      cells = ceilDiv(n, constraintCount_);
    else if (constraint_ == Constraint::FixedRowCount)
      cells = constraintCount_;
    else
      cells = ceilDiv(n, std::max(1, GridSize(n).x));
  }
  const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  if (cells <= 0) return pad;
  return pad + cellSize_[axis] * static_cast<float>(cells) + spacing_[axis] * static_cast<float>(cells - 1);
}

void GridLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const glm::ivec2 grid = GridSize(n);
  const int perLine = startAxis_ == Axis::Horizontal ? grid.x : grid.y;
  const glm::vec2 required{cellSize_.x * static_cast<float>(grid.x) + spacing_.x * static_cast<float>(grid.x - 1),
                           cellSize_.y * static_cast<float>(grid.y) + spacing_.y * static_cast<float>(grid.y - 1)};
  const glm::vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  const int corner = static_cast<int>(startCorner_);
  for (int i = 0; i < n; ++i) {
    int x = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
    if (corner % 2 == 1) x = grid.x - 1 - x;
    if (corner / 2 == 1) y = grid.y - 1 - y;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0,
                      start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1,
                      start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

// ---- elements and fitters --------------------------------------------------------------------

void LayoutElement::Describe(FieldList<LayoutElement>& f) {
  f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void ContentSizeFitter::Describe(FieldList<ContentSizeFitter>& f) {
  f.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit() {
  if (!enabled()) return;
  LayoutGroup* group = GroupOf(transform());
  if (group == nullptr) return;
  const FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    const float size = modes[axis] == FitMode::MinSize ? group->MinSize(axis) : group->PreferredSize(axis);
    transform().SetSizeWithCurrentAnchors(axis, size);
  }
}

// ---- rebuilding ------------------------------------------------------------------------------

// The bookkeeping of one rebuild: fit, lay out, remember what was seen.
struct LayoutTracker {
  static void Rebuild(LayoutGroup& g) {
    if (ContentSizeFitter* fitter = g.GetComponent<ContentSizeFitter>()) fitter->Fit();
    g.SetLayout();
    g.Signature(g.signature_);
    g.dirty_ = false;
  }
  static bool NeedsRebuild(LayoutGroup& g, std::vector<double>& scratch) {
    if (g.dirty_) return true;
    g.Signature(scratch);
    return scratch != g.signature_;
  }
};

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  std::vector<GameObject*> objects;
  CollectSubtree(rect.gameObject(), objects);
  // Fitters from the leaves up, so that a parent measures children already fitted...
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if (ContentSizeFitter* fitter = (*it)->GetComponent<ContentSizeFitter>()) fitter->Fit();
  // ...then groups from the top down, so that each places children of their final size.
  for (GameObject* go : objects)
    if (LayoutGroup* g = go->GetComponent<LayoutGroup>(); g != nullptr && g->enabled()) LayoutTracker::Rebuild(*g);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (LayoutGroup* g = rect.gameObject().GetComponent<LayoutGroup>()) g->SetDirty();
}

void LayoutRebuilder::RebuildDirty() {
  auto& list = UiService::Current().layouts;
  std::erase_if(list, [](const Ref<LayoutGroup>& r) { return !r; });
  if (list.empty()) return;
  std::vector<std::pair<int, LayoutGroup*>> live;
  for (const auto& ref : list)
    if (LayoutGroup* g = ref.Get(); g->IsActive()) live.emplace_back(Depth(g->gameObject()), g);
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Outer groups first; a pass that changed something looks again, as an inner group's new
  // preferred size may move an outer one.
  std::vector<double> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    for (const auto& [depth, g] : live) {
      if (!LayoutTracker::NeedsRebuild(*g, scratch)) continue;
      LayoutTracker::Rebuild(*g);
      changed = true;
    }
    if (!changed) break;
  }
}

}  // namespace engine
