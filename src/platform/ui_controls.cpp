#include "platform/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace engine {

// ---- Selectable ------------------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable; }

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::tintColor() const {
  if (transition_ == Transition::None) return colors::white;
  Color c = colors_.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  return c * colors_.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

Graphic* Selectable::targetGraphic() const {
  return targetGraphic_.Bound() ? targetGraphic_.Get() : GetComponent<Graphic>();
}

void Selectable::Awake() {
  UIBehaviour::Awake();
  if (!targetGraphic_.Bound()) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
}

// ---- Button ----------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Raise();
}

// ---- ToggleGroup -----------------------------------------------------------------------------

void ToggleGroup::Describe(FieldList<ToggleGroup>& f) { f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& ref : toggles_)
    if (Toggle* t = ref.Get()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* t : toggles())
    if (t != &toggle && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool before = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (Toggle* t : toggles()) t->Set(false, sendCallback);
  allowSwitchOff_ = before;
}

void ToggleGroup::Start() {
  if (allowSwitchOff_ || AnyTogglesOn()) return;
  const std::vector<Toggle*> all = toggles();
  if (!all.empty()) all.front()->isOn(true);
}

void ToggleGroup::Join(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.Get() == &toggle; }))
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; });
}

// ---- Toggle ----------------------------------------------------------------------------------

void Toggle::Describe(FieldList<Toggle>& f) {
  DescribeSelectable(f);
  f.Field("isOn", &Toggle::isOn_).Field("group", &Toggle::group_).Field("graphic", &Toggle::graphic_);
}

void Toggle::isOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  isOn_ = value;
  // Only a group the toggle is part of (it is active in it) has a say. Switching off the last
  // toggle on, where that is not allowed, turns it back on, and the change is told as "on".
  ToggleGroup* g = joined_.Get();
  if (g != nullptr && g->IsActive() && IsActive()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::group(ToggleGroup* value) {
  if (ToggleGroup* old = joined_.Get(); old != nullptr && old != value) {
    old->Leave(*this);
    joined_.Reset();
  }
  group_ = value;
  if (value != nullptr && IsActive() && joined_.Get() != value) {
    value->Join(*this);
    joined_ = value;
    if (isOn_) value->NotifyToggleOn(*this);
  }
}

void Toggle::graphic(Graphic* value) {
  graphic_ = value;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->rendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  isOn(!isOn_);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get(); g != nullptr && joined_.Get() == nullptr) {
    g->Join(*this);
    joined_ = g;
    if (isOn_) g->NotifyToggleOn(*this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = joined_.Get()) g->Leave(*this);
  joined_.Reset();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = joined_.Get()) g->Leave(*this);
  joined_.Reset();
}

// ---- ScrollSnapList --------------------------------------------------------------------------

void ScrollSnapList::Describe(FieldList<ScrollSnapList>& f) {
  f.Field("axis", &ScrollSnapList::axis_)
      .Field("cellSpacing", &ScrollSnapList::cellSpacing_)
      .Field("snapDuration", &ScrollSnapList::snapDuration_)
      .Field("interactable", &ScrollSnapList::interactable_)
      .Field("content", &ScrollSnapList::content_);
}

GameObject* ScrollSnapList::CellHolder() const {
  RectTransform* c = content_.Get();
  return c != nullptr ? &c->gameObject() : &gameObject();
}

int ScrollSnapList::cellCount() const {
  int n = 0;
  for (const auto& child : CellHolder()->children())
    if (child->activeSelf() && !child->IsDestroying()) ++n;
  return n;
}

RectTransform* ScrollSnapList::GetCell(int index) const {
  if (index < 0) return nullptr;
  int n = 0;
  for (const auto& child : CellHolder()->children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    if (n++ == index) return &child->transform();
  }
  return nullptr;
}

void ScrollSnapList::Select(int index) {
  if (index == selected_) return;
  selected_ = index;
  onSelect.Raise(index);
}

void ScrollSnapList::SelectIndex(int index) { ScrollTo(index, 0); }

void ScrollSnapList::ScrollTo(int index, float duration) {
  const int n = cellCount();
  if (n == 0) return;
  index = std::clamp(index, 0, n - 1);
  dragging_ = false;
  if (duration <= 0) {
    snapping_ = false;
    position_ = static_cast<float>(index);
  } else {
    snapping_ = true;
    snapFrom_ = position_;
    snapTo_ = static_cast<float>(index);
    snapElapsed_ = 0;
    snapTime_ = duration;
  }
  Refresh();
  Select(index);
}

void ScrollSnapList::Refresh() {
  GameObject* holder = CellHolder();
  const int n = cellCount();
  if (n == 0) return;
  if (selected_ >= n) selected_ = n - 1;
  int i = 0;
  for (const auto& child : holder->children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    RectTransform& t = child->transform();
    t.isRect(true);
    t.anchorMin({0.5f, 0.5f});
    t.anchorMax({0.5f, 0.5f});
    const float offset = (static_cast<float>(i) - position_) * cellSpacing_;
    glm::vec2 at = t.anchoredPosition();
    // Later cells lie to the right, or further down.
    if (axis_ == Axis::Horizontal)
      at.x = offset;
    else
      at.y = -offset;
    t.anchoredPosition(at);
    ++i;
  }
}

void ScrollSnapList::OnBeginDrag(PointerEventData&) {
  if (!interactable_ || cellCount() == 0) return;
  dragging_ = true;
  snapping_ = false;
  dragStartPosition_ = position_;
}

void ScrollSnapList::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  const float moved = AxisValue(eventData.position - eventData.pressPosition) / cellSpacing_;
  // Dragging left (or up) brings later cells to the middle.
  const float n = static_cast<float>(cellCount());
  position_ =
      std::clamp(axis_ == Axis::Horizontal ? dragStartPosition_ - moved : dragStartPosition_ + moved, -0.5f, n - 0.5f);
  Refresh();
}

void ScrollSnapList::OnEndDrag(PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  const int n = cellCount();
  if (n == 0) return;
  ScrollTo(static_cast<int>(std::lround(position_)), snapDuration_);
}

void ScrollSnapList::OnPointerClick(PointerEventData& eventData) {
  if (!interactable_ || dragging_) return;
  GameObject* holder = CellHolder();
  GameObject* cell = eventData.rawPointerPress.Get();
  while (cell != nullptr && cell->parent() != holder) cell = cell->parent();
  if (cell == nullptr) return;
  int index = 0;
  for (const auto& child : holder->children()) {
    if (child.get() == cell) {
      ScrollTo(index, snapDuration_);
      return;
    }
    if (child->activeSelf() && !child->IsDestroying()) ++index;
  }
}

void ScrollSnapList::Update() {
  if (snapping_) {
    snapElapsed_ += Time::unscaledDeltaTime();
    const float t = snapTime_ > 0 ? std::min(1.0f, snapElapsed_ / snapTime_) : 1.0f;
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    position_ = snapFrom_ + (snapTo_ - snapFrom_) * eased;
    if (t >= 1) snapping_ = false;
  }
  Refresh();
}

}  // namespace engine
