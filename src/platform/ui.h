// The interface layer: canvases, transparency groups and the graphics drawn on them (images and
// texts). Controls are in ui_controls.h, layout in ui_layout.h, image effects in ui_effects.h,
// the event dispatcher in event_system.h, pictures and materials in sprite.h.
//
// Drawing model, shared by the front-end and by hit tests (event_system.h):
//   - Only objects under a Canvas are interface objects. A root canvas (one with no canvas above
//     it) is laid out over the screen: its rectangle spans (0, 0)-Screen::canvasSize() in world
//     space (720 x 1280 at the design's shape, taller on a taller window), whatever its own
//     fields say.
//   - Root canvases, and nested canvases with `overrideSorting`, are drawn in order of their
//     `sortingOrder` (ties: in scene order). A canvas draws its subtree depth
//     first: a parent before its children, earlier siblings before later ones, so later ones lie
//     on top.
//   - A disabled Canvas component hides its whole subtree and takes no input; so does an
//     inactive object.
//   - CanvasGroup alphas multiply down the tree (a group with `ignoreParentGroups` starts afresh);
//     the drawn alpha of a graphic is that product times its colour's alpha.
//   - Colours are RGBA in 0..1 (`Color` is glm::vec4, so `.r .g .b .a` read as expected).
//
// `CollectDrawList` gives the front-end what to draw, in order, with every property it needs.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/resource_field.h"
#include "platform/sprite.h"
#include "platform/transform.h"

namespace engine {

using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace colors

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue, yellow, cyan,
// magenta, grey/gray, orange, purple, brown, lime, navy, silver, clear, ...). False if not a colour.
bool ParseHtmlColor(std::string_view text, Color& out);
// "#RRGGBBAA" (upper case).
std::string ToHtmlColor(Color c);

class Canvas;
class Graphic;

// Every interface component derives from this; the walk that draws and hit-tests the interface
// tells them apart by `uiKind` without trying every type.
class UIBehaviour : public Component {
 public:
  enum class Kind { Other, Canvas, CanvasGroup, Graphic, Mask, Effect, Control };
  Kind uiKind() const { return kind_; }
  RectTransform& rectTransform() const { return transform(); }
  // True when active in the hierarchy and enabled.
  bool IsActive() const { return isActiveAndEnabled() && !IsDestroying(); }

 protected:
  explicit UIBehaviour(Kind kind = Kind::Other) : kind_(kind) {}
  // A base class's field as a field of T, for field lists of derived types.
  template <typename T, typename V, typename B>
  static V T::*Member(V B::*member) {
    return member;
  }
  // Interface objects lay their rectangle out against their parent's.
  void Awake() override;

 private:
  Kind kind_;
};

class Canvas final : public UIBehaviour {
 public:
  static void Describe(FieldList<Canvas>& f);
  std::string_view TypeName() const override { return "Canvas"; }
  Canvas() : UIBehaviour(Kind::Canvas) {}

  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int value) { sortingOrder_ = value; }
  // A nested canvas draws inside its parent canvas, in hierarchy order, unless it overrides the
  // sorting: then it is drawn by its own sorting order among the root canvases.
  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool value) { overrideSorting_ = value; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order it is drawn by: its own when root or overriding, else its parent canvas's.
  int renderOrder() const;

  // Puts a root canvas's rectangle over the screen's canvas size (done before every draw and hit
  // test, and when the window changes shape; tests that read placements may call it).
  void PlaceRoot();

  // Before drawing: places the root canvases and rebuilds the layouts marked dirty.
  static void ForceUpdateCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

// A transparency group over a subtree.
// Changes with every change of a group's alpha, a graphic's colour or an image's fill (bit for
// bit; a write of what was there is none), as Transform::GeometryVersion does for placements.
uint64_t LookVersion();
namespace detail {
void LookChanged(const void* field, const void* value, std::size_t size);
}  // namespace detail

class CanvasGroup final : public UIBehaviour {
 public:
  static void Describe(FieldList<CanvasGroup>& f);
  std::string_view TypeName() const override { return "CanvasGroup"; }
  CanvasGroup() : UIBehaviour(Kind::CanvasGroup) {}

  float alpha() const { return alpha_; }
  void alpha(float value);  // kept within 0..1
  // False: the controls beneath are not interactable (they still take hits).
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  // False: the graphics beneath are not hit; presses go through to what lies below.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool value) { blocksRaycasts_ = value; }
  // True: the groups above do not count for this subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void ignoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the groups from `go` up make of it (enabled groups only).
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& go);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Clips its subtree to its rectangle, for drawing and for hits (scroll views).
class RectMask2D final : public UIBehaviour {
 public:
  std::string_view TypeName() const override { return "RectMask2D"; }
  RectMask2D() : UIBehaviour(Kind::Mask) {}
};

// Anything drawn on a canvas.
class Graphic : public UIBehaviour {
 public:
  Color color() const { return color_; }
  void color(Color value) {
    detail::LookChanged(&color_, &value, sizeof(value));
    color_ = value;
  }
  // Hit by the pointer (otherwise drawn only).
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }
  // The material it is drawn with; absent: the front-end's default.
  const std::shared_ptr<Material>& material() const { return material_; }
  void material(std::shared_ptr<Material> value) { material_ = std::move(value); }
  // An extra alpha set by controls (a toggle's check mark), apart from the colour.
  float rendererAlpha() const { return rendererAlpha_; }
  void rendererAlpha(float value) { rendererAlpha_ = value; }

  // The canvas it is drawn on (the nearest above), or absent.
  Canvas* canvas() const;
  // Hit test against its own rectangle and the IRaycastFilter components of its object.
  bool Raycast(glm::vec2 canvasPoint) const;
  // Sets the rectangle to the natural size of the content (a sprite's size; texts keep theirs).
  virtual void SetNativeSize() {}

 protected:
  Graphic() : UIBehaviour(Kind::Graphic) {}
  template <typename T>
  static void DescribeGraphic(FieldList<T>& f) {
    f.Field("color", Member<T>(&Graphic::color_))
        .Field("raycastTarget", Member<T>(&Graphic::raycastTarget_))
        .Field("material", Member<T>(&Graphic::material_));
  }

 private:
  Color color_ = colors::white;
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
  float rendererAlpha_ = 1;
};

// Prefab fields: "sprite" and "material" (resource paths), "color", "raycastTarget",
// "imageType" (the Type number), "fillAmount", "fillMethod", "fillOrigin", "fillClockwise",
// "preserveAspect".
class Image final : public Graphic {
 public:
  // Numbers as stored in prefabs.
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90
  // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2,
  // Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3. Radial fills sweep clockwise from the
  // origin's edge with `fillClockwise`, else counter-clockwise.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };

  static void Describe(FieldList<Image>& f);
  std::string_view TypeName() const override { return "Image"; }

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void sprite(std::shared_ptr<const Sprite> value) { sprite_ = std::move(value); }
  Type type() const { return type_; }
  void type(Type value) { type_ = value; }
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float value);  // kept within 0..1
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod value) { fillMethod_ = value; }
  int fillOrigin() const { return fillOrigin_; }
  void fillOrigin(int value) { fillOrigin_ = value; }
  bool fillClockwise() const { return fillClockwise_; }
  void fillClockwise(bool value) { fillClockwise_ = value; }
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool value) { preserveAspect_ = value; }

  // The rectangle's size becomes the sprite's (nothing without a sprite).
  void SetNativeSize() override;
  // The part of the rectangle drawn, as a polygon in fractions of the rectangle (0..1 on both
  // axes, counter-clockwise): the whole square unless the image is filled; empty at fill 0.
  // The front-end maps it onto the rectangle and onto the sprite's texture alike.
  std::vector<glm::vec2> FilledPolygon() const;
  // The rectangle drawn into, local to the object: the whole rectangle, or with
  // `preserveAspect` the largest centred part with the sprite's proportions.
  Rect drawRect() const;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// A stretch of text in one style, as a renderer draws it.
struct TextRun {
  std::string text;
  Color color = colors::white;
  bool bold = false;
  bool italic = false;
  int size = 0;  // font size
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs. Known tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>,
// </color>, <b>, </b>, <i>, </i>, <size=N>, </size>; they nest. A tag colour replaces the base
// colour's red, green and blue and multiplies its alpha. Anything else, a malformed tag or a
// closing tag with nothing open, stays in the text as written. Adjacent runs of one style merge.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize);

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A text label. Texts are UTF-8. Prefab fields: "text", "fontSize", "font", "alignment",
// "horizontalOverflow", "verticalOverflow", "lineSpacing", "richText", and a graphic's.
class TextBase : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void text(std::string value);
  int fontSize() const { return fontSize_; }
  void fontSize(int value);
  // The font's family name; empty: the front-end's default (a CJK font).
  const std::string& font() const { return font_; }
  void font(std::string value) { font_ = std::move(value); }
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor value) { alignment_ = value; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void horizontalOverflow(HorizontalWrapMode value) { horizontalOverflow_ = value; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void verticalOverflow(VerticalWrapMode value) { verticalOverflow_ = value; }
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float value) { lineSpacing_ = value; }
  bool supportRichText() const { return supportRichText_; }
  void supportRichText(bool value);

  // The text as coloured runs (one run of the label's colour when rich text is off). Cached;
  // recomputed after a change of text, colour, size or the rich-text switch.
  const std::vector<TextRun>& runs() const;
  // The text without tags.
  std::string plainText() const;

 protected:
  explicit TextBase(int fontSize) : fontSize_(fontSize) {}
  template <typename T>
  static void DescribeText(FieldList<T>& f) {
    DescribeGraphic(f);
    f.Field("text", Member<T>(&TextBase::text_))
        .Field("fontSize", Member<T>(&TextBase::fontSize_))
        .Field("font", Member<T>(&TextBase::font_))
        .Field("alignment", Member<T>(&TextBase::alignment_))
        .Field("horizontalOverflow", Member<T>(&TextBase::horizontalOverflow_))
        .Field("verticalOverflow", Member<T>(&TextBase::verticalOverflow_))
        .Field("lineSpacing", Member<T>(&TextBase::lineSpacing_))
        .Field("richText", Member<T>(&TextBase::supportRichText_));
  }

 private:
  std::string text_;
  int fontSize_;
  std::string font_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1;
  bool supportRichText_ = true;
  mutable std::vector<TextRun> runs_;
  mutable std::string runsText_;
  mutable Color runsColor_{-1.0f};
  mutable int runsSize_ = -1;
  mutable bool runsRich_ = false;
  mutable bool runsValid_ = false;
};

// The plain label.
class Text final : public TextBase {
 public:
  static void Describe(FieldList<Text>& f) { DescribeText(f); }
  std::string_view TypeName() const override { return "Text"; }
  Text() : TextBase(14) {}
};

// The rich label (the game tells the two kinds apart; both read tags).
class RichText final : public TextBase {
 public:
  static void Describe(FieldList<RichText>& f) { DescribeText(f); }
  std::string_view TypeName() const override { return "RichText"; }
  RichText() : TextBase(36) {}
};

// Rectangle helpers in canvas units (a "screen point" of the interface is a canvas point).
class RectTransformUtility {
 public:
  // World corners: bottom-left, top-left, top-right, bottom-right.
  static void GetWorldCorners(const RectTransform& rect, glm::vec3 (&corners)[4]);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 canvasPoint);
  // The point in the rectangle's local space (origin at its pivot). False when the rectangle is
  // degenerate (scaled to nothing, or turned edge-on).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 canvasPoint, glm::vec2& local);
  static glm::vec2 WorldToScreenPoint(glm::vec3 world) { return {world.x, world.y}; }
  // The middle of the rectangle in canvas units, with the canvases' layout brought up to date
  // first: where a finger taps a control.
  static glm::vec2 CanvasCentre(const RectTransform& rect);
};

class UIShine;

// One graphic to draw, with everything the walk worked out for it.
struct DrawItem {
  const Graphic* graphic = nullptr;
  glm::mat4 localToWorld{1.0f};    // the graphic's object
  Rect rect;                       // local rectangle (origin at the pivot)
  float alpha = 1;                 // transparency groups x colour alpha x renderer alpha
  Color tint{1.0f};                // a control's state colour to multiply in (ui_controls.h)
  bool clipped = false;            // under a RectMask2D: draw only inside `clip`
  Rect clip;                       // world rectangle
  float greyscale = 0;             // from a UIGreyscale on the object
  const UIShine* shine = nullptr;  // a UIShine on the object, if any
  int sortingOrder = 0;            // of the canvas drawn in
};

// Everything visible on the canvases, in drawing order (back to front). Places root canvases first.
void CollectDrawList(std::vector<DrawItem>& out);

// Registers every interface component type with the prefab registry.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
