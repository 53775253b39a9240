/*
 * Turns the interface's objects into a sorted list of things to draw, and supplies the colours,
 * rich text, fill shapes and rectangles this needs. DrawingCanvases picks and orders the canvases
 * and places the root ones; CollectDrawList then walks them in that order. PlaceUnder derives an
 * object's rectangle and matrix from its parent's state, and ReadObject applies its components to
 * that state, so placing has to come first. Setters that alter the look report to one shared
 * counter, which LookVersion returns.
 */
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "platform/event_system.h"
#include "platform/internal/ui_service.h"
#include "platform/internal/ui_walk.h"
#include "platform/parse_int.h"
#include "platform/ui_controls.h"
#include "platform/ui_effects.h"
#include "platform/ui_layout.h"

namespace engine {

// ---- colours ---------------------------------------------------------------------------------

namespace {

// The name is in lower case and the colour is packed as 0xRRGGBBAA, the order FromRgba unpacks.
struct NamedColor {
  const char* name;
  uint32_t rgba;
};
// Names here must be in lower case: ParseHtmlColor lowers only the letters of its input, so an
// entry with a capital would never match.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},   {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},
    {"clear", 0x00000000},  {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},
    {"gray", 0x808080ff},   {"green", 0x008000ff},   {"grey", 0x808080ff},     {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},
    {"olive", 0x808000ff},  {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff}, {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// Red is the top byte and alpha the lowest: 0xffa500ff gives 1, about 0.647, 0 and 1.
Color FromRgba(uint32_t v) {
  return {static_cast<float>(v >> 24 & 0xffu) / 255.0f, static_cast<float>(v >> 16 & 0xffu) / 255.0f,
          static_cast<float>(v >> 8 & 0xffu) / 255.0f, static_cast<float>(v & 0xffu) / 255.0f};
}

// Changes A to Z only and does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Takes # with 3, 4, 6 or 8 hex digits, or a name from the table in any case. `out` is written
// only on success, so a default the caller put there survives a failure.
bool ParseHtmlColor(std::string_view text, Color& out) {
  if (text.empty()) return false;
  if (text.front() == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    const auto digits = ParseInt<uint32_t>(hex, 16);
    if (!digits) return false;
    uint32_t value = *digits;
    if (hex.size() <= 4) {
      // #RGB(A): each digit doubled.
      const std::size_t n = hex.size();
      uint32_t wide = 0;
      for (std::size_t i = 0; i < n; ++i) {
        // Takes the digits from the left. For #f80 the shifts are 8, 4 and 0, which build ff, ff88
        // and then ff8800.
        const uint32_t d = value >> (4 * (n - 1 - i)) & 0xfu;
        wide = wide << 8 | (d << 4 | d);
      }
      // Three digits carry no alpha, so full alpha is added: ff8800 becomes ff8800ff. With four
      // digits it is there already.
      value = n == 3 ? wide << 8 | 0xffu : wide;
    } else if (hex.size() == 6) {
      // Six digits become opaque in the same way: 102030 turns into 102030ff.
      value = value << 8 | 0xffu;
    }
    out = FromRgba(value);
    return true;
  }
  for (const NamedColor& named : kNamedColors) {
    const std::string_view name = named.name;
    // Equal lengths are settled first, so the loop below can index both with the same i.
    if (name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = Lower(text[i]) == name[i];
    if (same) {
      out = FromRgba(named.rgba);
      return true;
    }
  }
  return false;
}

// Writes eight digits, alpha included, in a form ParseHtmlColor reads back. Parts outside 0 to 1
// are clamped and the rest rounded to the nearest step: 0.5 gives 127.5, which is written as 80.
std::string ToHtmlColor(Color c) {
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Room for the #, eight digits and the closing zero. The clamp in `byte` keeps each part to two
  // digits.
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

// ---- base, canvas, groups --------------------------------------------------------------------

void UIBehaviour::Awake() {
  Transform& t = transform();
  if (!t.isRect()) {
    // Keep where it was put before it became an interface object.
    const glm::vec3 at = t.localPosition();
    t.isRect(true);
    t.localPosition(at);
  }
}

void Canvas::Describe(FieldList<Canvas>& f) {
  f.Field("sortingOrder", &Canvas::sortingOrder_).Field("overrideSorting", &Canvas::overrideSorting_);
}

// The search starts at the parent, since starting at this object would find this canvas itself.
bool Canvas::isRootCanvas() const {
  const GameObject* p = gameObject().parent();
  return p == nullptr || p->GetComponentInParent<Canvas>() == nullptr;
}

// Goes on to the top instead of stopping at the first canvas, so the outermost one wins. It is
// never null: a canvas with none above is its own root.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* p = gameObject().parent(); p != nullptr; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

// A canvas that does not override takes the order of the nearest one above, which may itself pass
// the question on. Under a root of order 5, a nested canvas overriding with 20 gives 20 to the
// plain canvases inside it.
int Canvas::renderOrder() const {
  if (overrideSorting_) return sortingOrder_;
  const GameObject* p = gameObject().parent();
  const Canvas* above = p != nullptr ? p->GetComponentInParent<Canvas>() : nullptr;
  return above != nullptr ? above->renderOrder() : sortingOrder_;
}

// Fits a root canvas to the design size with its minimum corner at the origin. Nested canvases are
// left as they are.
void Canvas::PlaceRoot() {
  if (!isRootCanvas()) return;
  Transform& t = transform();
  const glm::vec2 design = Screen::canvasSize();
  t.isRect(true);
  t.sizeDelta(design);
  // The position is that of the pivot: for a size of 1920 by 1080 and a pivot of 0.5, it is (960,
  // 540), which puts the minimum corner at (0, 0).
  const glm::vec3 corner(t.pivot() * design, 0.0f);
  // Without a parent the turn and scale are reset too. Under a plain parent object only the world
  // position is set.
  if (t.parent() == nullptr) {
    t.localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.localScale(glm::vec3(1.0f));
    t.localPosition(corner);
  } else {
    t.position(corner);
  }
}

// DrawingCanvases is called for its side effect: it places the root canvases, so the layouts
// rebuilt next start from current sizes.
void Canvas::ForceUpdateCanvases() {
  (void)DrawingCanvases();
  LayoutRebuilder::RebuildDirty();
}

// The base call comes first, as it makes the transform a rectangle where it was not one.
void Canvas::Awake() {
  UIBehaviour::Awake();
  PlaceRoot();
}

void Canvas::OnEnable() {
  // Puts the canvas on the list DrawingCanvases reads.
  UiService::Enlist(UiService::Current().canvases, this);
  PlaceRoot();
}

void CanvasGroup::Describe(FieldList<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

namespace {
// One counter for the whole interface. It only grows, so a reader keeps the last number seen and
// compares for inequality.
uint64_t lookVersion = 0;
}  // namespace

uint64_t LookVersion() { return lookVersion; }

// Has to be called before the field is assigned, as it compares the old bytes with the new. `size`
// must be that of both. Being a byte comparison, it counts 0.0 and -0.0 as different.
void detail::LookChanged(const void* field, const void* value, std::size_t size) {
  if (std::memcmp(field, value, size) != 0) ++lookVersion;
}

void CanvasGroup::alpha(float value) {
  // The clamped value is the one compared, so setting 1.5 over a kept 1 is no change.
  const float kept = std::clamp(value, 0.0f, 1.0f);
  detail::LookChanged(&alpha_, &kept, sizeof(kept));
  alpha_ = kept;
}

// Combines the groups on the object itself and on those above it. Alphas multiply, so 0.5 inside
// 0.5 gives 0.25, while one group that refuses interaction or raycasts is enough to refuse it for
// the result.
CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& go) {
  Effect e;
  for (const GameObject* at = &go; at != nullptr; at = at->parent()) {
    bool stop = false;
    for (const auto& c : at->components()) {
      UIBehaviour* ui = AsInterface(c.get());
      // A disabled group is passed over completely, its ignoreParentGroups included.
      if (ui == nullptr || ui->uiKind() != Kind::CanvasGroup || !ui->enabled() || ui->IsDestroying()) continue;
      const auto* g = static_cast<const CanvasGroup*>(ui);
      e.alpha *= g->alpha_;
      e.interactable = e.interactable && g->interactable_;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
      stop = stop || g->ignoreParentGroups_;
    }
    // Checked after the object's whole component list, so other groups on the same object still
    // count; only the parents are left out.
    if (stop) break;
  }
  return e;
}

// ---- graphics --------------------------------------------------------------------------------

bool PassesRaycastFilters(GameObject& go, glm::vec2 point) {
  for (const auto& c : go.components()) {
    // The filter interface is separate from Component, hence the dynamic_cast. Disabled filters
    // and those being destroyed have no say, the others must all accept, and an object without
    // filters passes.
    auto* filter = dynamic_cast<IRaycastFilter*>(c.get());
    if (filter != nullptr && c->enabled() && !c->IsDestroying() && !filter->IsRaycastLocationValid(point)) return false;
  }
  return true;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(glm::vec2 canvasPoint) const {
  const Transform& t = transform();
  // The rectangle is tested first, so the filters are asked only about points inside it.
  return HitsRect(t.localToWorldMatrix(), t.rect(), canvasPoint) && PassesRaycastFilters(gameObject(), canvasPoint);
}

void Image::Describe(FieldList<Image>& f) {
  DescribeGraphic(f);
  f.Field("sprite", &Image::sprite_)
      .Field("imageType", &Image::type_)  // "type" names the component
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_);
}

void Image::fillAmount(float value) {
  // NaN (an empty bar's 0/0) reads as empty.
  const float kept = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  detail::LookChanged(&fillAmount_, &kept, sizeof(kept));
  fillAmount_ = kept;
}

// Axis 0 is the width and axis 1 the height. Without a sprite the size stays as it is.
void Image::SetNativeSize() {
  if (!sprite_) return;
  Transform& t = transform();
  t.SetSizeWithCurrentAnchors(0, sprite_->width());
  t.SetSizeWithCurrentAnchors(1, sprite_->height());
}

Rect Image::drawRect() const {
  Rect r = transform().rect();
  // Also keeps zero sizes away from the divisions below.
  if (!preserveAspect_ || !sprite_ || sprite_->width() <= 0 || sprite_->height() <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  const float aspect = sprite_->width() / sprite_->height();
  const glm::vec2 pivot = transform().pivot();
  // Too wide for the sprite, so the width shrinks and the pivot shares out the spare room. A 200
  // by 100 rectangle with a square sprite gets a width of 100, and a pivot of 0.5 moves x by 50.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Follows a ray from c, a point in the unit square, to the nearest side it meets. Directions
// almost parallel to a side skip it, which avoids dividing by about zero. From the centre at 45
// degrees, t is about 0.707 and the hit is (1, 1). The clamp removes rounding spill.
glm::vec2 BoundaryHit(glm::vec2 c, float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = std::numeric_limits<float>::max();
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  return glm::clamp(c + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

}  // namespace

// Gives the visible part as a counter-clockwise polygon in coordinates from 0 to 1 across the
// rectangle. It is empty at a fill of 0 and the full square at 1 or for the types that do not
// fill.
std::vector<glm::vec2> Image::FilledPolygon() const {
  const std::vector<glm::vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (type_ != Type::Filled || fillAmount_ >= 1) return square;
  if (fillAmount_ <= 0) return {};
  const float f = fillAmount_;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far side: a fill of 0.25 covers x from 0.75 to 1.
      if (fillOrigin_ == 1) return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
      return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
    case FillMethod::Vertical:
      if (fillOrigin_ == 1) return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, f}, {0, f}};
    default: break;
  }
  // Radial: a centre, the direction the sweep starts from, and how far a full sweep goes.
  glm::vec2 centre{0.5f, 0.5f};
  float start = 0;  // degrees
  float sweep = 360;
  // Brings the origin into 0 to 3 for the tables below, negative values too: -1 becomes 3.
  const int origin = ((fillOrigin_ % 4) + 4) % 4;
  const float dir = fillClockwise_ ? -1.0f : 1.0f;
  if (fillMethod_ == FillMethod::Radial90) {
    static constexpr glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr float inward[4] = {45, -45, -135, 135};
    centre = corners[origin];
    sweep = 90;
    // The table holds the direction from the corner into the square, and half the sweep back from
    // it is the start. Corner 0 gives 45 - 45 = 0 running up to 90, or clockwise 45 + 45 = 90
    // running down to 0.
    start = inward[origin] - dir * 45;
  } else if (fillMethod_ == FillMethod::Radial180) {
    static constexpr glm::vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static constexpr float inward[4] = {90, 0, -90, 180};
    centre = edges[origin];
    sweep = 180;
    // The same from the middle of an edge, with half of 180: edge 0 runs from 0 to 180, or
    // clockwise from 180 to 0.
    start = inward[origin] - dir * 90;
  } else {
    static constexpr float from[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = from[origin];
  }
  const float span = sweep * f;
  // Angles along the sweep: its two ends and every square corner passed on the way.
  std::vector<float> steps{0.0f};
  for (glm::vec2 corner : square) {
    const glm::vec2 d = corner - centre;
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * 180.0f / kPi;
    // Degrees from the start in the direction of the sweep, brought into 0 to 360 whichever way it
    // turns.
    float u = std::fmod((a - start) * dir, 360.0f);
    if (u < 0) u += 360.0f;
    // Corners that fall on either end are left out, because both ends are in the list already.
    if (u > 1e-4f && u < span - 1e-4f) steps.push_back(u);
  }
  steps.push_back(span);
  std::sort(steps.begin(), steps.end());
  std::vector<glm::vec2> poly{centre};
  for (float u : steps) {
    const glm::vec2 p = BoundaryHit(centre, (start + dir * u) * kPi / 180.0f);
    // Drops a point that coincides with the one before it.
    if (glm::length(p - poly.back()) > 1e-6f) poly.push_back(p);
  }
  // Counter-clockwise, as the other shapes.
  if (dir < 0) std::reverse(poly.begin() + 1, poly.end());
  return poly;
}

// ---- texts -----------------------------------------------------------------------------------

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize) {
  // How the text being read at the moment is to look; each run gets a copy of it.
  struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;
  };
  enum class Tag { Colour, Bold, Italic, Size };
  // An open tag with the style from before it, so closing the tag restores that style whole.
  struct Open {
    Tag tag;
    Style before;
  };
  std::vector<TextRun> runs;
  std::vector<Open> open;
  Style style{baseColor, false, false, baseSize};
  // Adds to the last run when the style is the same, so a<b></b>b ends up as the single run "ab".
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.color == style.color && last.bold == style.bold && last.italic == style.italic &&
          last.size == style.size) {
        last.text.append(piece);
        return;
      }
    }
    runs.push_back({std::string(piece), style.color, style.bold, style.italic, style.size});
  };
  auto unquote = [](std::string_view v) {
    // Strips a matching pair only. The length check keeps a lone quote from being taken as both
    // ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      return v.substr(1, v.size() - 2);
    return v;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, lt - i));
    const std::size_t gt = text.find('>', lt + 1);
    // A < that is never closed is ordinary text, together with the rest of the string.
    if (gt == std::string_view::npos) {
      append(text.substr(lt));
      break;
    }
    const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
    bool known = false;
    if (!tag.empty() && tag.front() == '/') {
      const std::string_view name = tag.substr(1);
      std::optional<Tag> kind;
      if (name == "color")
        kind = Tag::Colour;
      else if (name == "b")
        kind = Tag::Bold;
      else if (name == "i")
        kind = Tag::Italic;
      else if (name == "size")
        kind = Tag::Size;
      // Only the innermost open tag can be closed. In <b><i>x</b> the </b> does not match the open
      // i, so it is shown as text and both styles stay on.
      if (kind && !open.empty() && open.back().tag == *kind) {
        style = open.back().before;
        open.pop_back();
        known = true;
      }
    } else if (tag == "b" || tag == "i") {
      open.push_back({tag == "b" ? Tag::Bold : Tag::Italic, style});
      (tag == "b" ? style.bold : style.italic) = true;
      known = true;
    } else if (tag.starts_with("color=")) {
      Color c;
      if (ParseHtmlColor(unquote(tag.substr(6)), c)) {
        open.push_back({Tag::Colour, style});
        // The base alpha is multiplied in, so coloured parts fade with the rest of the text: 0.5
        // in the tag and 0.5 in the base give 0.25.
        style.color = {c.r, c.g, c.b, c.a * baseColor.a};
        known = true;
      }
    } else if (tag.starts_with("size=")) {
      std::string_view v = unquote(tag.substr(5));
      if (v.ends_with("px")) v.remove_suffix(2);
      // A size that is no number or not above 0 leaves the tag unrecognised, and it is then shown
      // as text.
      if (const auto size = ParseInt<int>(v); size && *size > 0) {
        open.push_back({Tag::Size, style});
        style.size = *size;
        known = true;
      }
    }
    // Unrecognised tags go back in with their brackets, so "1 < 2 > 0" comes out unchanged.
    if (!known) append(text.substr(lt, gt - lt + 1));
    i = gt + 1;
  }
  return runs;
}

void TextBase::text(std::string value) { text_ = std::move(value); }
void TextBase::fontSize(int value) { fontSize_ = std::max(1, value); }
void TextBase::supportRichText(bool value) { supportRichText_ = value; }

// Parses only when the text, colour, size or rich text switch differs from the last parse, so the
// setters need not report anything. The reference is to the kept list, which a later call may
// rebuild, so it should not be held across changes.
const std::vector<TextRun>& TextBase::runs() const {
  const Color c = color();
  // The flag covers the first call, when the remembered inputs do not come from a parse yet.
  if (runsValid_ && runsText_ == text_ && runsColor_ == c && runsSize_ == fontSize_ && runsRich_ == supportRichText_)
    return runs_;
  runsText_ = text_;
  runsColor_ = c;
  runsSize_ = fontSize_;
  runsRich_ = supportRichText_;
  runsValid_ = true;
  if (supportRichText_) {
    runs_ = ParseRichText(text_, c, fontSize_);
  } else {
    runs_.clear();
    if (!text_.empty()) runs_.push_back({text_, c, false, false, fontSize_});
  }
  return runs_;
}

// Built from the runs, so recognised tags are gone and unrecognised ones remain.
std::string TextBase::plainText() const {
  std::string out;
  for (const TextRun& run : runs()) out += run.text;
  return out;
}

// ---- rectangles ------------------------------------------------------------------------------

template <bool Full>
void PlaceUnder(const WalkState& parent, const Transform& t, WalkState& out) {
  // Written out in floats: this runs for every object of every walk.
  const glm::vec2 pivot = t.pivot();
  glm::vec2 size = t.sizeDelta();
  glm::vec3 pos;
  // Anchors are fractions of the parent's rectangle, so they mean something only when the parent
  // is one. Otherwise the size is sizeDelta alone and the local position is used as it stands.
  if (parent.isRect) {
    const Rect& pr = parent.rect;
    const glm::vec2 aMin = t.anchorMin();
    const glm::vec2 aMax = t.anchorMax();
    const float loX = pr.x + pr.width * aMin.x, loY = pr.y + pr.height * aMin.y;
    const float hiX = pr.x + pr.width * aMax.x, hiY = pr.y + pr.height * aMax.y;
    // sizeDelta is added to the distance between the anchors: in a parent 200 wide, anchors at 0
    // and 1 with a sizeDelta of -20 give 180.
    size.x += hiX - loX;
    size.y += hiY - loY;
    if (t.isRect()) {
      const glm::vec2 at = t.anchoredPosition();
      // The anchored position counts from the pivot's point between the anchors. With a parent x
      // of -100 and width 200, anchors 0 and 1, pivot 0.5 and an anchored x of 10, it is -100 +
      // 100 + 10 = 10.
      pos = {loX + (hiX - loX) * pivot.x + at.x, loY + (hiY - loY) * pivot.y + at.y, t.localZ()};
    } else {
      pos = t.localPosition();
    }
  } else {
    pos = t.localPosition();
  }
  // The rectangle is relative to the object's own pivot: 180 wide with a pivot of 0.5 starts at x
  // = -90.
  out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  out.isRect = t.isRect();
  // parent x [turn * scale | position], with a shortcut for the unturned objects most are.
  constexpr int kRows = Full ? 4 : 2;
  const glm::quat q = t.localRotation();
  const glm::vec3 sc = t.localScale();
  const glm::mat4& p = parent.world;
  glm::mat4& w = out.world;
  // In a unit quaternion, zero x, y and z mean no turn, so the parent's columns only need scaling.
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) {
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < kRows; ++row) w[col][row] = p[col][row] * sc[col];
  } else {
    const glm::mat3 r = glm::mat3_cast(q);
    for (int col = 0; col < 3; ++col) {
      const float c0 = r[col][0] * sc[col], c1 = r[col][1] * sc[col], c2 = r[col][2] * sc[col];
      for (int row = 0; row < kRows; ++row) w[col][row] = p[0][row] * c0 + p[1][row] * c1 + p[2][row] * c2;
    }
  }
  for (int row = 0; row < kRows; ++row)
    w[3][row] = p[0][row] * pos.x + p[1][row] * pos.y + p[2][row] * pos.z + p[3][row];
}
// The template's body is in this source file, so code elsewhere can link only to the two forms
// instantiated here.
template void PlaceUnder<true>(const WalkState&, const Transform&, WalkState&);
template void PlaceUnder<false>(const WalkState&, const Transform&, WalkState&);

UIBehaviour* AsInterface(Component* c) {
  // A dynamic_cast per component per walk is most of a walk's cost; the answer depends only on
  // the concrete type, so it is worked out once per type: whether it is an interface component
  // and where that part sits in the object (a fixed offset, as UIBehaviour is no virtual base).
  // The types are looked up by address in a table with room for every component type there is;
  // two types that hash alike take neighbouring places rather than throwing each other out.
  struct Known {
    const std::type_info* type;
    std::ptrdiff_t offset;  // -1: not an interface component
  };
  constexpr std::size_t kSlots = 512, kProbes = 8;
  // Static storage starts out zeroed, so a null type marks a free place.
  static Known slots[kSlots];
  // c must not be null: typeid looks through it for the concrete type.
  const std::type_info* type = &typeid(*c);
  // Type records are aligned, so the low bits of their addresses hardly differ; the key is taken
  // from high bits of the product instead.
  const auto key = static_cast<std::size_t>(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull >> 40);
  for (std::size_t i = 0; i < kProbes; ++i) {
    Known& slot = slots[(key + i) % kSlots];
    if (slot.type == type)
      return slot.offset < 0 ? nullptr : reinterpret_cast<UIBehaviour*>(reinterpret_cast<char*>(c) + slot.offset);
    // Places are never freed, so a free one proves that the type is not further along, and it can
    // be filled at once.
    if (slot.type == nullptr) {
      UIBehaviour* ui = dynamic_cast<UIBehaviour*>(c);
      slot = {type, ui == nullptr ? -1 : reinterpret_cast<char*>(ui) - reinterpret_cast<char*>(c)};
      return ui;
    }
  }
  return dynamic_cast<UIBehaviour*>(c);  // a crowded stretch of the table: asked every time
}

glm::vec2 RectTransformUtility::CanvasCentre(const RectTransform& rect) {
  // Brings placement and layout up to date first, so the centre is right even just after a change.
  Canvas::ForceUpdateCanvases();
  const glm::vec3 c = rect.TransformPoint({rect.rect().center(), 0.0f});
  return {c.x, c.y};
}

void RectTransformUtility::GetWorldCorners(const RectTransform& rect, glm::vec3 (&corners)[4]) {
  const Rect r = rect.rect();
  const glm::mat4 m = rect.localToWorldMatrix();
  // Starts at the minimum corner, goes up the y side, across and back down. Callers that index the
  // result rely on this order.
  const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 canvasPoint) {
  return HitsRect(rect.localToWorldMatrix(), rect.rect(), canvasPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 canvasPoint,
                                                              glm::vec2& local) {
  return Inverse2D(rect.localToWorldMatrix(), canvasPoint, local);
}

// ---- the walk --------------------------------------------------------------------------------

namespace walk_detail {

// Applies the object's components to the state its children will inherit, and notes what is to be
// drawn. s must already hold this object's own rectangle and matrix, as the mask uses both. False
// means the object and everything below it are skipped.
bool ReadObject(GameObject& go, bool isStart, WalkNode& node, WalkState& s) {
  const auto& components = go.components();
  const Component* own = &go.transform();
  for (const auto& entry : components) {
    Component* c = entry.get();
    if (c == own || c->IsDestroying()) continue;
    UIBehaviour* ui = AsInterface(c);
    if (ui == nullptr) continue;
    switch (ui->uiKind()) {
      case UIBehaviour::Kind::Canvas: {
        // The walk started at this object, so its own canvas must not end it; an overriding canvas
        // would otherwise never be drawn.
        if (isStart) break;
        auto* canvas = static_cast<Canvas*>(ui);
        // A disabled canvas hides its subtree; an overriding one is drawn in its own turn.
        if (!canvas->enabled() || canvas->overrideSorting()) return false;
        break;
      }
      case UIBehaviour::Kind::CanvasGroup: {
        auto* group = static_cast<CanvasGroup*>(ui);
        if (!group->enabled()) break;
        // Replaces what came from above, where the other branch multiplies: under 0.5, a group of
        // 0.8 gives 0.8 here and 0.4 there.
        if (group->ignoreParentGroups()) {
          s.alpha = group->alpha();
          s.blocksRaycasts = group->blocksRaycasts();
        } else {
          s.alpha *= group->alpha();
          s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts();
        }
        break;
      }
      case UIBehaviour::Kind::Mask: {
        if (!ui->enabled()) break;
        const Rect& r = s.rect;
        // The clip is the upright box around the four transformed corners, so a turned mask clips
        // to its bounds and not to its slanted edges.
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        const glm::vec2 corners[4] = {
            {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        for (glm::vec2 p : corners) {
          const glm::vec2 w(s.world * glm::vec4(p, 0.0f, 1.0f));
          lo = glm::min(lo, w);
          hi = glm::max(hi, w);
        }
        if (s.clipped) {
          lo = glm::max(lo, s.clip.min());
          // Raising hi to lo keeps the size from going negative when the clips do not meet: 0 to
          // 10 with 20 to 30 gives lo = 20, hi = 20 and a width of 0.
          hi = glm::max(glm::min(hi, s.clip.max()), lo);
        }
        s.clipped = true;
        s.clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        break;
      }
      case UIBehaviour::Kind::Graphic:
        // The first enabled graphic on the object wins, and the same goes for controls below. Of
        // several effects of one kind, the last wins.
        if (node.graphic == nullptr && ui->enabled()) node.graphic = static_cast<Graphic*>(ui);
        break;
      case UIBehaviour::Kind::Effect:
        if (!ui->enabled()) break;
        if (auto* grey = dynamic_cast<const UIGreyscale*>(ui))
          node.greyscale = grey;
        else if (auto* shine = dynamic_cast<const UIShine*>(ui))
          node.shine = shine;
        break;
      case UIBehaviour::Kind::Control:
        if (node.selectable == nullptr && ui->enabled()) node.selectable = static_cast<Selectable*>(ui);
        break;
      case UIBehaviour::Kind::Other: break;
    }
  }
  return true;
}

// The state for the canvas's own object, taken from its full world matrix as no walk led here.
// Groups are gathered from the parent up; those on the canvas's object are left to ReadObject,
// since counting them here would apply their alpha twice.
WalkState StartState(Canvas& canvas) {
  WalkState s;
  const Transform& t = canvas.transform();
  s.world = t.localToWorldMatrix();
  s.rect = t.rect();
  s.isRect = t.isRect();
  s.sortingOrder = canvas.renderOrder();
  if (GameObject* parent = canvas.gameObject().parent()) {
    const CanvasGroup::Effect above = CanvasGroup::EffectOn(*parent);
    s.alpha = above.alpha;
    s.blocksRaycasts = above.blocksRaycasts;
  }
  return s;
}

}  // namespace walk_detail

namespace {

// An overriding canvas is walked on its own, so the walk that stops at a disabled canvas above
// does not hide it; this check does.
bool HiddenByCanvasAbove(const Canvas& canvas) {
  for (const GameObject* p = canvas.gameObject().parent(); p != nullptr; p = p->parent())
    for (Canvas* c : p->GetComponents<Canvas>())
      if (!c->enabled()) return true;
  return false;
}

// Top-level index, then sibling indices: the order a depth-first walk meets objects.
std::vector<int> HierarchyKey(const GameObject& go, const std::vector<GameObject*>& roots) {
  // The second child of the first top-level object gets {0, 1}. Vectors compare element by element
  // and a shorter prefix comes first, so parents sort before their children.
  std::vector<int> key;
  const GameObject* at = &go;
  for (; at->parent() != nullptr; at = at->parent()) key.push_back(at->GetSiblingIndex());
  // An object whose top is not in the list gets an index past the last one and sorts after the
  // others.
  const auto it = std::find(roots.begin(), roots.end(), at);
  key.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// Returns the active canvases that are drawn in their own turn: roots, and nested ones that
// override sorting with no disabled canvas above. Entries whose canvas is gone are dropped from
// the list on the way.
std::vector<Canvas*> DrawingCanvases() {
  auto& list = UiService::Current().canvases;
  std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> out;
  for (const auto& ref : list) {
    Canvas* c = ref.Get();
    if (!c->IsActive()) continue;
    const bool root = c->isRootCanvas();
    if (!root && !c->overrideSorting()) continue;
    if (!root && HiddenByCanvasAbove(*c)) continue;
    // Done at each call, so root canvases follow a change of the design size.
    if (root) c->PlaceRoot();
    out.push_back(c);
  }
  if (out.size() < 2) return out;
  // The order is worked out again only when the canvases, their sort orders or the tree changed:
  // every hit test asks for it, and most ask about the same canvases.
  struct Sorted {
    const UiService* service = nullptr;
    uint64_t version = 0;
    std::vector<std::pair<uint64_t, int>> given;  // each canvas and its sort order, as listed
    std::vector<std::size_t> order;
  };
  static Sorted remembered;
  std::vector<std::pair<uint64_t, int>> given;
  given.reserve(out.size());
  // Instance IDs rather than addresses, as an address can be used again by a later canvas.
  for (const Canvas* c : out) given.emplace_back(c->GetInstanceID(), c->renderOrder());
  if (remembered.service != &UiService::Current() || remembered.version != GameObject::TreeVersion() ||
      remembered.given != given) {
    const std::vector<GameObject*> roots = LoadedRootObjects();
    std::vector<std::pair<int, std::vector<int>>> keys;
    keys.reserve(out.size());
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      keys.emplace_back(out[i]->renderOrder(), HierarchyKey(out[i]->gameObject(), roots));
      order[i] = i;
    }
    // The sort order decides first, and the place in the hierarchy settles ties.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    remembered = {&UiService::Current(), GameObject::TreeVersion(), std::move(given), std::move(order)};
  }
  std::vector<Canvas*> sorted;
  sorted.reserve(out.size());
  // The remembered order holds positions in `out`, not pointers. They still fit because the same
  // canvases were listed in the same sequence.
  for (std::size_t i : remembered.order) sorted.push_back(out[i]);
  return sorted;
}

void CollectDrawList(std::vector<DrawItem>& out) {
  out.clear();
  // Controls whose target is not their own object's graphic. They wait until all canvases are
  // walked, since the target may come later in the list.
  std::vector<Selectable*> controls;
  for (Canvas* canvas : DrawingCanvases()) {
    WalkCanvas<false>(*canvas, [&](const WalkNode& node, const WalkState& s) {
      DrawItem item;
      item.graphic = node.graphic;
      item.localToWorld = s.world;
      item.rect = s.rect;
      // Group alpha, the graphic's colour and its renderer alpha multiply: 0.5, 0.5 and 1 give
      // 0.25.
      item.alpha = s.alpha * node.graphic->color().a * node.graphic->rendererAlpha();
      item.clipped = s.clipped;
      item.clip = s.clip;
      item.greyscale = node.greyscale != nullptr ? node.greyscale->amount() : 0.0f;
      item.shine = node.shine;
      item.sortingOrder = s.sortingOrder;
      if (node.selectable != nullptr) {
        // A control usually shows its state on its own object's graphic.
        if (node.selectable->targetGraphic() == node.graphic)
          item.tint = node.selectable->tintColor();
        else
          controls.push_back(node.selectable);
      }
      out.push_back(item);
      return true;
    });
  }
  if (controls.empty()) return;
  std::unordered_map<const Graphic*, std::size_t> at;
  // Built only when some control needs it. The positions stay right because nothing is added to
  // the list from here on.
  for (std::size_t i = 0; i < out.size(); ++i) at.emplace(out[i].graphic, i);
  // A target that is not being drawn is passed over. When several of these controls share one, the
  // last sets the tint.
  for (Selectable* control : controls)
    if (auto it = at.find(control->targetGraphic()); it != at.end()) out[it->second].tint = control->tintColor();
}

// ---- registration ----------------------------------------------------------------------------

void RegisterUiComponents(ComponentRegistry& registry) {
  // The name is spelled out and not derived from the class, so renaming a class does not change
  // what it is registered under.
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<RectMask2D>("RectMask2D");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<RichText>("RichText");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<ToggleGroup>("ToggleGroup");
  registry.Register<ScrollSnapList>("ScrollSnapList");
  registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.Register<GridLayoutGroup>("GridLayoutGroup");
  registry.Register<LayoutElement>("LayoutElement");
  registry.Register<ContentSizeFitter>("ContentSizeFitter");
  registry.Register<UIGreyscale>("UIGreyscale");
  registry.Register<UIShine>("UIShine");
}

}  // namespace engine
