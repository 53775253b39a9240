// Interface controls: the interactable base, buttons, toggles with their groups, and a snapping
// scroll list of cells. They take pointer events from the dispatcher (event_system.h) and offer
// callback lists (action.h).
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/action.h"
#include "platform/event_system.h"
#include "platform/ui.h"

namespace engine {

// The look of a control by state. The front-end multiplies the target graphic by `tintColor()`
// (DrawItem::tint).
struct ColorBlock {
  Color normalColor = colors::white;
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

// What makes a control interactable, and its pressed / highlighted state.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  // Its own flag, and every transparency group above lets controls work.
  bool IsInteractable() const;

  // The graphic that shows the state: the one set, else the graphic on the control's own object.
  Graphic* targetGraphic() const;
  void targetGraphic(Graphic* value) { targetGraphic_ = value; }
  Transition transition() const { return transition_; }
  void transition(Transition value) { transition_ = value; }
  const ColorBlock& colors() const { return colors_; }
  void colors(const ColorBlock& value) { colors_ = value; }

  SelectionState currentSelectionState() const;
  // The state's colour (white with no transition).
  Color tintColor() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  Selectable() : UIBehaviour(Kind::Control) {}
  // Without a target graphic set, the graphic on its own object is taken.
  void Awake() override;
  void OnDisable() override;
  template <typename T>
  static void DescribeSelectable(FieldList<T>& f) {
    f.Field("interactable", Member<T>(&Selectable::interactable_))
        .Field("transition", Member<T>(&Selectable::transition_))
        .Field("targetGraphic", Member<T>(&Selectable::targetGraphic_));
  }

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(FieldList<Button>& f) { DescribeSelectable(f); }
  std::string_view TypeName() const override { return "Button"; }

  // Raised on each click the button accepts: active, enabled and interactable.
  Action<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // A click from code, as a tap would give (same checks).
  void Press();
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup final : public UIBehaviour {
 public:
  static void Describe(FieldList<ToggleGroup>& f);
  std::string_view TypeName() const override { return "ToggleGroup"; }

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void allowSwitchOff(bool value) { allowSwitchOff_ = value; }
  // Its toggles, in the order they joined.
  std::vector<Toggle*> toggles() const;
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

 protected:
  // With switching off not allowed, a group with toggles but none on turns its first one on.
  void Start() override;

 private:
  friend class Toggle;
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(FieldList<Toggle>& f);
  std::string_view TypeName() const override { return "Toggle"; }

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changes. In a group that does not allow switching off,
  // the last toggle on stays on.
  void isOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  Action<bool> onValueChanged;

  ToggleGroup* group() const { return group_.Get(); }
  void group(ToggleGroup* value);
  // The check mark: drawn only while on.
  Graphic* graphic() const { return graphic_.Get(); }
  void graphic(Graphic* value);

  // A tap flips it when active, enabled and interactable.
  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> joined_;
  Ref<Graphic> graphic_;
  void Set(bool value, bool notify);
  void ShowGraphic();
};

// A row or column of cells that scrolls under the finger and comes to rest with one cell in the
// middle. The cells are the active children of `content` (the list's own object when unset); the
// list places them, cell i's centre at (i - position) * cellSpacing from the middle of the list's
// rectangle along the axis. A drag moves them; the release snaps to the nearest cell and selects
// it. A tap on a cell (one that does not take clicks itself) selects that cell. Give the list's
// object a graphic (a clear image) so that drags starting between cells reach it.
class ScrollSnapList final : public UIBehaviour,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler,
                             public IPointerClickHandler {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  static void Describe(FieldList<ScrollSnapList>& f);
  std::string_view TypeName() const override { return "ScrollSnapList"; }

  Axis axis() const { return axis_; }
  void axis(Axis value) { axis_ = value; }
  // Canvas units between neighbouring cells' centres.
  float cellSpacing() const { return cellSpacing_; }
  void cellSpacing(float value) { cellSpacing_ = value > 1 ? value : 1; }
  // Seconds of real time the snap takes.
  float snapDuration() const { return snapDuration_; }
  void snapDuration(float value) { snapDuration_ = value < 0 ? 0 : value; }
  // False: swipes and taps are ignored.
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  RectTransform* content() const { return content_.Get(); }
  void content(RectTransform* value) { content_ = value; }

  // Raised with the cell index whenever the selection changes (by a release, a tap or SelectIndex).
  Action<int> onSelect;

  int cellCount() const;
  RectTransform* GetCell(int index) const;
  // -1 until a cell is selected.
  int selectedIndex() const { return selected_; }
  // The scroll position in cells: 0 has the first cell in the middle; fractional while moving.
  float position() const { return position_; }
  bool dragging() const { return dragging_; }
  bool snapping() const { return snapping_; }

  // Jumps to cell `index` (clamped to the cells) and selects it.
  void SelectIndex(int index);
  // Moves there over `duration` seconds and selects it at once.
  void ScrollTo(int index, float duration);
  // Places the cells for the current position (done every frame; call after adding cells).
  void Refresh();

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  Axis axis_ = Axis::Horizontal;
  float cellSpacing_ = 200;
  float snapDuration_ = 0.2f;
  bool interactable_ = true;
  Ref<RectTransform> content_;
  int selected_ = -1;
  float position_ = 0;
  bool dragging_ = false;
  float dragStartPosition_ = 0;
  bool snapping_ = false;
  float snapFrom_ = 0, snapTo_ = 0, snapElapsed_ = 0, snapTime_ = 0;

  void Select(int index);
  float AxisValue(glm::vec2 v) const { return axis_ == Axis::Horizontal ? v.x : v.y; }
  GameObject* CellHolder() const;
};

}  // namespace engine
