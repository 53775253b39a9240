#include "frontend/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/screen.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/time.h"
#include "platform/ui_effects.h"

namespace frontend {
namespace {

// Whether rectangle `d` takes in some but not all of what of `box` lies in the window (the window's
// edge cuts a whole redraw the same way).
bool CutsPartOf(const SDL_Rect& d, SDL_Rect box, int width, int height) {
  const SDL_Rect all{0, 0, width, height};
  SDL_Rect both;
  return SDL_IntersectRect(&box, &all, &box) == SDL_TRUE && SDL_IntersectRect(&box, &d, &both) == SDL_TRUE &&
         SDL_RectEquals(&both, &box) == SDL_FALSE;
}

// ---- fingerprints ------------------------------------------------------------------------------

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof(T));
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

void HashMaterial(Hasher& h, const engine::Material* m) {
  h.Add(m);
  if (m == nullptr) return;
  h.Add(m->mainTexture().get());
  h.Add(m->shader());
  for (const auto& [k, v] : m->floats()) h.Add(v);
  for (const auto& [k, v] : m->vectors()) h.Add(v);
  for (const auto& [k, v] : m->colors()) h.Add(v);
}

// ---- materials ---------------------------------------------------------------------------------

bool ShaderHas(const engine::Material* m, const char* word) {
  if (m == nullptr) return false;
  std::string s = m->shader();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.find(word) != std::string::npos;
}

// How a material changes the look of what it draws, as far as the front-end understands shaders:
// "UI/Greyscale" (also "Gray", "BlackWhite") draws in grey, or "_Greyscale" of the amount;
// "Additive" adds light; "_FillPhase" flashes towards "_FillColor" (white by default); "_Color"
// multiplies.
struct MaterialLook {
  float grey = 0;
  float flash = 0;
  glm::vec4 flashColor{1.0f};
  glm::vec4 color{1.0f};
  bool additive = false;
  bool hole = false;  // "_MaskType" and "_Origin": an overlay with a hole
};

MaterialLook LookOf(const engine::Material* m) {
  MaterialLook look;
  if (m == nullptr) return look;
  if (ShaderHas(m, "grey") || ShaderHas(m, "gray") || ShaderHas(m, "blackwhite")) look.grey = 1;
  if (m->HasFloat("_Greyscale")) look.grey = std::clamp(m->GetFloat("_Greyscale"), 0.0f, 1.0f);
  if (m->HasFloat("_FillPhase")) look.flash = std::clamp(m->GetFloat("_FillPhase"), 0.0f, 1.0f);
  if (m->HasColor("_FillColor")) look.flashColor = m->GetColor("_FillColor");
  if (m->HasColor("_Color")) look.color = m->GetColor("_Color");
  look.additive = ShaderHas(m, "additive");
  look.hole = m->HasFloat("_MaskType") && m->HasVector("_Origin");
  return look;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToColor(glm::vec4 c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

glm::mat4 Affine(const glm::mat3& m) {
  glm::mat4 out(1.0f);
  out[0] = {m[0][0], m[0][1], 0, 0};
  out[1] = {m[1][0], m[1][1], 0, 0};
  out[3] = {m[2][0], m[2][1], 0, 1};
  return out;
}

const std::vector<glm::vec2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// When the polygon (fractions of a rectangle) is an axis-aligned rectangle, as the whole square
// and the straight fills are: its lowest and highest corner.
bool RectangleOf(const std::vector<glm::vec2>& poly, glm::vec2& lo, glm::vec2& hi) {
  if (poly.size() != 4) return false;
  lo = glm::min(glm::min(poly[0], poly[1]), glm::min(poly[2], poly[3]));
  hi = glm::max(glm::max(poly[0], poly[1]), glm::max(poly[2], poly[3]));
  if (!(hi.x > lo.x) || !(hi.y > lo.y)) return false;
  int corners = 0;  // one bit per corner met
  for (const glm::vec2 p : poly) {
    const bool left = p.x == lo.x, right = p.x == hi.x, bottom = p.y == lo.y, top = p.y == hi.y;
    if (!(left || right) || !(bottom || top)) return false;
    corners |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
  }
  return corners == 0xF;
}

// The first pixel whose centre lies at or after `v`: triangles cover a pixel when its centre is
// inside, and copies must cover the same ones.
int PixelEdge(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

// Along one axis: the pixels [d0, d1) show the texture from s0 to s1 (texels) as placed from p0
// to p1 (pixels). Gives the texels to copy; at one texel a pixel, exactly the ones triangles would
// sample, so that a picture rastered at its drawn size is copied as it is.
void SourceSpan(float p0, float p1, float s0, float s1, int d0, int d1, int limit, int& from, int& length) {
  const float k = (s1 - s0) / (p1 - p0);
  if (std::fabs(k - 1) < 1e-3f) {
    from = static_cast<int>(std::floor(s0 + (static_cast<float>(d0) + 0.5f - p0)));
    length = d1 - d0;
  } else {
    from = static_cast<int>(std::lround(s0 + (static_cast<float>(d0) - p0) * k));
    length = std::max(1, static_cast<int>(std::lround(s0 + (static_cast<float>(d1) - p0) * k)) - from);
  }
  from = std::clamp(from, 0, std::max(0, limit - 1));
  length = std::clamp(length, 1, std::max(1, limit - from));
}

// Names of OpenGL drivers that draw with the CPU.
bool SoftwareGl(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software", "gdi generic"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

// Whether the machine has a graphics card's driver at all, asked of the system before any OpenGL
// context is made: a context costs a tenth of a second or more and tens of megabytes, which is
// thrown away when its OpenGL turns out to draw on the CPU. Linux shows every card's driver as a
// device node (DRM's, or NVIDIA's own); elsewhere the renderer is asked as before.
bool MayHaveGraphicsCard() {
#if defined(__linux__)
  if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced != nullptr && std::strcmp(forced, "1") == 0)
    return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
#else
  return true;
#endif
}

bool CanvasesShow(const engine::GameObject& go) {
  for (const engine::GameObject* at = &go; at != nullptr; at = at->parent())
    if (auto* canvas = at->GetComponent<engine::Canvas>(); canvas != nullptr && !canvas->enabled()) return false;
  return true;
}

}  // namespace

glm::mat4 WorldToCanvas() {
  // The camera's height is the design's; a taller screen shows more of the world above and below.
  const float designHeight = engine::Screen::designResolution().y;
  const glm::vec2 canvas = engine::Screen::canvasSize();
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr || camera->orthographicSize <= 0) return glm::mat4(1.0f);
  const float k = designHeight / (2 * camera->orthographicSize);
  const glm::vec3 at = camera->transform().position();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(canvas.x / 2, canvas.y / 2, 0));
  m = glm::scale(m, glm::vec3(k, k, 1));
  return glm::translate(m, glm::vec3(-at.x, -at.y, 0));
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync) {
  // Nothing here draws with OpenGL directly, so SDL may batch whatever driver it is.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = asked != nullptr && *asked != '\0';
  // SDL's software renderer writes straight into the window's pixels; left alone, SDL would pass
  // every frame through OpenGL (itself on the CPU where there is no graphics card).
  auto direct = [] { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); };
  SDL_Renderer* r = nullptr;
  if (chosen) {
    if (SDL_strcasecmp(asked, "software") == 0) direct();
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE | sync);
  } else if (MayHaveGraphicsCard()) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    SDL_RendererInfo info;
    if (r != nullptr && SDL_GetRendererInfo(r, &info) == 0 && std::string_view(info.name).starts_with("opengl")) {
      // The renderer's context is current: ask it who draws.
      using GetString = const unsigned char* (*)(unsigned int);
      auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const unsigned char* name = get != nullptr ? get(0x1F01) : nullptr;  // GL_RENDERER
      if (name != nullptr && SoftwareGl(reinterpret_cast<const char*>(name))) {
        SDL_DestroyRenderer(r);
        r = nullptr;
      }
    }
  }
  if (r == nullptr) {
    direct();
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  return r;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), textures_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
}

SceneRenderer::~SceneRenderer() {
  if (layer_ != nullptr) SDL_DestroyTexture(layer_);
  if (scratch_ != nullptr) SDL_DestroyTexture(scratch_);
  for (auto& [key, entry] : stretches_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, t] : texts_)
    if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
  ForgetFigures();
}

// ---- preparing -----------------------------------------------------------------------------------

void SceneRenderer::FindFigures() {
  // The scene tree's objects in walk order, and its figures and effects among them: the same while
  // no object or component came or went and nothing moved in the tree.
  const uint64_t tree = engine::GameObject::TreeVersion(), components = engine::GameObject::ComponentsVersion();
  if (foundFigures_ && tree == foundTree_ && components == foundComponents_) return;
  foundFigures_ = true;
  foundTree_ = tree;
  foundComponents_ = components;
  figures_.clear();
  walkOf_.clear();
  int index = 0;
  for (engine::GameObject* root : engine::LoadedRootObjects()) {
    root->Walk([&](engine::GameObject& go) {
      walkOf_.emplace(&go, index);
      for (const auto& c : go.components()) {
        Figure f;
        f.object = &go;
        f.component = c.get();
        f.particles = dynamic_cast<const engine::ParticleSystem*>(c.get());
        f.skeleton = f.particles == nullptr ? dynamic_cast<const engine::SkeletonAnimation*>(c.get()) : nullptr;
        f.walkIndex = index;
        if (f.particles != nullptr || f.skeleton != nullptr) figures_.push_back(f);
      }
      ++index;
      return true;
    });
  }
}

void SceneRenderer::CollectExtras() {
  extras_.clear();
  FindFigures();
  for (const Figure& f : figures_) {
    engine::GameObject& go = *f.object;
    if (!f.component->isActiveAndEnabled() || f.component->IsDestroying()) continue;
    if (!CanvasesShow(go)) continue;
    Extra e;
    e.particles = f.particles;
    e.skeleton = f.skeleton;
    engine::Canvas* canvas = go.GetComponentInParent<engine::Canvas>();
    e.onCanvas = canvas != nullptr;
    e.sortingOrder = canvas != nullptr        ? canvas->renderOrder()
                     : e.particles != nullptr ? e.particles->renderer.sortingOrder
                                              : 0;
    e.walkIndex = f.walkIndex;
    e.alpha = engine::CanvasGroup::EffectOn(go).alpha;
    e.toCanvas = go.transform().localToWorldMatrix();
    if (!e.onCanvas) e.toCanvas = WorldToCanvas() * e.toCanvas;
    extras_.push_back(e);
  }

  order_.clear();
  // World figures and effects lie under the interface, by their own sorting order.
  std::vector<int>& world = world_;
  std::vector<int>& onCanvas = onCanvas_;
  world.clear();
  onCanvas.clear();
  for (int i = 0; i < static_cast<int>(extras_.size()); ++i)
    (extras_[static_cast<std::size_t>(i)].onCanvas ? onCanvas : world).push_back(i);
  auto byKey = [&](int a, int b) {
    const Extra& x = extras_[static_cast<std::size_t>(a)];
    const Extra& y = extras_[static_cast<std::size_t>(b)];
    return std::tie(x.sortingOrder, x.walkIndex) < std::tie(y.sortingOrder, y.walkIndex);
  };
  std::stable_sort(world.begin(), world.end(), byKey);
  for (int e : world) order_.push_back({-1, e});

  // Interface items, with the effects and figures on canvases slotted in after whatever precedes
  // them in the tree within their canvas order.
  std::vector<int>& insertAt = insertAt_;
  insertAt.assign(onCanvas.size(), static_cast<int>(items_.size()));
  if (!onCanvas.empty()) {
    const std::unordered_map<const engine::GameObject*, int>& walkOf = walkOf_;
    for (std::size_t k = 0; k < onCanvas.size(); ++k) {
      const Extra& e = extras_[static_cast<std::size_t>(onCanvas[k])];
      int after = -1, firstLater = -1;
      for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const engine::DrawItem& item = items_[static_cast<std::size_t>(i)];
        if (item.sortingOrder > e.sortingOrder) {
          if (firstLater < 0) firstLater = i;
          continue;
        }
        if (item.sortingOrder < e.sortingOrder) continue;
        auto it = walkOf.find(&item.graphic->gameObject());
        if (it != walkOf.end() && it->second < e.walkIndex) after = i;
      }
      insertAt[k] = after >= 0 ? after + 1 : firstLater >= 0 ? firstLater : static_cast<int>(items_.size());
    }
  }
  std::vector<std::size_t>& pending = pending_;
  pending.resize(onCanvas.size());
  for (std::size_t k = 0; k < pending.size(); ++k) pending[k] = k;
  std::stable_sort(pending.begin(), pending.end(), [&](std::size_t a, std::size_t b) {
    if (insertAt[a] != insertAt[b]) return insertAt[a] < insertAt[b];
    return byKey(onCanvas[a], onCanvas[b]);
  });
  std::size_t next = 0;
  for (int i = 0; i <= static_cast<int>(items_.size()); ++i) {
    while (next < pending.size() && insertAt[pending[next]] == i) order_.push_back({-1, onCanvas[pending[next++]]});
    if (i < static_cast<int>(items_.size())) order_.push_back({i, -1});
  }
}

uint64_t SceneRenderer::Prepare(const ViewTransform& view) {
  view_ = view;
  ++frame_;
  items_.clear();
  engine::CollectDrawList(items_);
  CollectExtras();
  for (Extra& e : extras_)
    if (e.skeleton != nullptr) e.pose = &PoseFor(*e.skeleton, e.stepped);
  for (auto it = stepped_.begin(); it != stepped_.end();)
    it = it->second.seen == frame_ ? std::next(it) : stepped_.erase(it);

  Hasher whole;
  whole.Add(view.viewport);
  whole.Add(view.scale);
  whole.Add(view.drawableHeight);
  whole.Add(view.offset);
  whole.Add(textures_.generation());
  whole.Add(generation_);
  whole_ = whole.h;
  // The frame's fingerprint folds in each step's; the still one leaves out the figures' poses.
  Hasher all = whole, still = whole;
  marks_.resize(order_.size());
  for (std::size_t s = 0; s < order_.size(); ++s) {
    const Step& step = order_[s];
    Mark& mark = marks_[s];
    mark.box = {0, 0, 0, 0};
    mark.stretched = false;
    Hasher h;
    const std::vector<engine::PartPose>* posed = nullptr;
    if (step.item >= 0) {
      const engine::DrawItem& item = items_[static_cast<std::size_t>(step.item)];
      mark.who = item.graphic;
      h.Add(item.graphic);
      h.Add(item.localToWorld);
      h.Add(item.rect);
      h.Add(item.alpha);
      h.Add(item.tint);
      h.Add(item.clipped);
      if (item.clipped) h.Add(item.clip);
      h.Add(item.greyscale);
      h.Add(item.shine);
      if (item.shine != nullptr && item.shine->sweeping()) h.Add(item.shine->position());
      h.Add(item.graphic->color());
      HashMaterial(h, item.graphic->material().get());
      if (auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
        h.Add(image->sprite().get());
        h.Add(image->type());
        h.Add(image->fillAmount());
        h.Add(image->fillMethod());
        h.Add(image->fillOrigin());
        h.Add(image->fillClockwise());
        h.Add(image->preserveAspect());
      } else if (auto* text = dynamic_cast<const engine::TextBase*>(item.graphic)) {
        h.Add(text->text());
        h.Add(text->fontSize());
        h.Add(text->font());
        h.Add(text->alignment());
        h.Add(text->horizontalOverflow());
        h.Add(text->verticalOverflow());
        h.Add(text->lineSpacing());
        h.Add(text->supportRichText());
      }
    } else {
      const Extra& e = extras_[static_cast<std::size_t>(step.extra)];
      h.Add(e.toCanvas);
      h.Add(e.alpha);
      if (e.particles != nullptr) {
        mark.who = e.particles;
        h.Add(e.particles->particleCount());
        for (const engine::Particle& p : e.particles->particles()) {
          h.Add(p.position);
          h.Add(p.size);
          h.Add(p.color);
          h.Add(p.rotation);
        }
        h.Add(e.particles->renderer.material.get());
        if (e.particles->renderer.material != nullptr) h.Add(e.particles->renderer.material->mainTexture().get());
      } else {
        mark.who = e.skeleton;
        h.Add(e.skeleton->skeletonData.get());
        HashMaterial(h, e.skeleton->material.get());
        posed = e.pose;
      }
    }
    still.Add(h.h);
    if (posed != nullptr)
      for (const engine::PartPose& p : *posed) {
        h.Add(p.world);
        h.Add(p.worldColor);
      }
    mark.look = h.h;
    all.Add(h.h);
  }
  still_ = still.h;
  return all.h;
}

// ---- drawing -------------------------------------------------------------------------------------

std::size_t SceneRenderer::FirstShown() {
  // Whatever lies beneath the last opaque picture over the whole canvas (a screen brought to the
  // front) would only be painted over: drawing starts there.
  for (std::size_t i = order_.size(); i-- > 0;) {
    const Step& step = order_[i];
    if (step.item >= 0 && CoversCanvas(items_[static_cast<std::size_t>(step.item)])) return i;
  }
  return 0;
}

void SceneRenderer::Draw() {
  RasterAhead();
  Paint(FirstShown(), nullptr);
}

void SceneRenderer::RasterAhead() {
  // Once per look of the screen: a frame drawn again as it was has its pictures.
  bool same = whole_ == aheadWhole_ && marks_.size() == aheadWho_.size();
  for (std::size_t i = 0; same && i < marks_.size(); ++i) same = marks_[i].who == aheadWho_[i];
  if (same) return;
  aheadWhole_ = whole_;
  aheadWho_.resize(marks_.size());
  for (std::size_t i = 0; i < marks_.size(); ++i) aheadWho_[i] = marks_[i].who;
  // Everything from the last picture shaped like a cover is drawn whatever its pixels turn out to
  // be; what lies beneath waits for FirstShown, so that a hidden screen stays unrastered.
  std::size_t from = 0;
  for (std::size_t i = order_.size(); i-- > 0;) {
    const Step& step = order_[i];
    if (step.item >= 0 && CoversCanvas(items_[static_cast<std::size_t>(step.item)], true)) {
      from = i;
      break;
    }
  }
  // The steps run without drawing, only to ask for their pictures; what they touched is put back.
  const std::vector<Mark> marks = marks_;
  const SDL_Rect* limit = limit_;
  limit_ = nullptr;
  measuring_ = true;
  textures_.BeginBatch();
  for (std::size_t i = from; i < order_.size(); ++i) DrawStep(i);
  textures_.EndBatch();
  measuring_ = false;
  limit_ = limit;
  marks_ = marks;
}

void SceneRenderer::Paint(std::size_t first, const SDL_Rect* limit) {
  limit_ = limit;
  SDL_RenderSetClipRect(renderer_, limit);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The canvas itself, a shade lighter than the bars around it (black, where there are any).
  const glm::vec2 a = view_.ToPixels({0, 0});
  const glm::vec2 b = view_.ToPixels(engine::Screen::canvasSize());
  SDL_FRect canvas{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (canvas.x > 0 || canvas.y > 0 || canvas.x + canvas.w < static_cast<float>(width) ||
      canvas.y + canvas.h < static_cast<float>(height)) {
    // A fill rather than a clear, which would not keep to the clip.
    const SDL_Rect all{0, 0, width, height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &all);
  }
  if (first == 0) {
    SDL_SetRenderDrawColor(renderer_, 38, 34, 40, 255);
    SDL_RenderFillRectF(renderer_, &canvas);
  }
  for (std::size_t i = first; i < order_.size(); ++i) {
    if (limit != nullptr && SDL_HasIntersection(&marks_[i].box, limit) == SDL_FALSE) continue;
    const Step& step = order_[i];
    if (composing_ && step.extra >= 0 && extras_[static_cast<std::size_t>(step.extra)].stepped)
      PaintFigure(first, i);
    else
      DrawStep(i);
  }
  SetClip(nullptr);
  limit_ = nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawStep(std::size_t i) {
  touched_ = {0, 0, 0, 0};
  stretched_ = false;
  const Step& step = order_[i];
  if (step.item >= 0) {
    DrawItem(items_[static_cast<std::size_t>(step.item)]);
  } else {
    const Extra& e = extras_[static_cast<std::size_t>(step.extra)];
    SetClip(nullptr);
    if (e.particles != nullptr)
      DrawParticles(e);
    else
      DrawSkeleton(e);
  }
  marks_[i].box = touched_;
  marks_[i].stretched = stretched_;
}

void SceneRenderer::Touch(SDL_Rect r) {
  if (stepClip_ && SDL_IntersectRect(&r, &*stepClip_, &r) == SDL_FALSE) return;
  if (r.w <= 0 || r.h <= 0) return;
  if (touched_.w <= 0 || touched_.h <= 0)
    touched_ = r;
  else
    SDL_UnionRect(&touched_, &r, &touched_);
}

void SceneRenderer::AddDirty(SDL_Rect r, int width, int height) {
  // A pixel more all round, against rounding in what a step says it touched.
  r = {r.x - 1, r.y - 1, r.w + 2, r.h + 2};
  const SDL_Rect all{0, 0, width, height};
  if (r.w <= 2 || r.h <= 2 || SDL_IntersectRect(&r, &all, &r) == SDL_FALSE) return;
  // Rectangles that overlap or nearly touch become one: each costs a pass over what lies in it.
  constexpr int kNear = 8;
  for (bool merged = true; merged;) {
    merged = false;
    const SDL_Rect grown{r.x - kNear, r.y - kNear, r.w + 2 * kNear, r.h + 2 * kNear};
    for (std::size_t k = 0; k < dirty_.size(); ++k) {
      if (SDL_HasIntersection(&grown, &dirty_[k]) == SDL_FALSE) continue;
      SDL_UnionRect(&r, &dirty_[k], &r);
      dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(k));
      merged = true;
      break;
    }
  }
  dirty_.push_back(r);
  constexpr std::size_t kMostRects = 12;
  if (dirty_.size() > kMostRects) {
    for (std::size_t k = 1; k < dirty_.size(); ++k) SDL_UnionRect(&dirty_[0], &dirty_[k], &dirty_[0]);
    dirty_.resize(1);
  }
}

void SceneRenderer::DrawChanges() {
  if (layer_ == nullptr && !windowKeepsPixels_) {
    SDL_RendererInfo info;
    windowKeepsPixels_ = keepOnWindow_
                             ? *keepOnWindow_
                             : SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
    keptFormat_ = KeptFormat();
  }
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (!windowKeepsPixels_) {
    if (layer_ == nullptr || layerWidth_ != width || layerHeight_ != height) {
      if (layer_ != nullptr) SDL_DestroyTexture(layer_);
      layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
      layerWidth_ = width;
      layerHeight_ = height;
      kept_ = false;
    }
    if (layer_ == nullptr || SDL_SetRenderTarget(renderer_, layer_) != 0) {
      // No texture to keep the picture in: all of it, every time.
      Draw();
      redrawnPixels_ = static_cast<int64_t>(width) * height;
      return;
    }
  }

  // A frame that will be drawn whole anyway (the first, a new screen) has its new pictures rastered
  // side by side first.
  if (!kept_ || whole_ != shownWhole_ || marks_.size() != shown_.size()) RasterAhead();
  const uint64_t rastersBefore = textures_.generation();
  const std::size_t first = FirstShown();
  bool full = !kept_ || whole_ != shownWhole_ || first != shownFirst_ || marks_.size() != shown_.size();
  for (std::size_t i = first; !full && i < marks_.size(); ++i) full = marks_[i].who != shown_[i].who;
  dirty_.clear();
  if (!full) {
    for (std::size_t i = first; i < marks_.size(); ++i) {
      if (marks_[i].look == shown_[i].look) {
        marks_[i].box = shown_[i].box;
        marks_[i].stretched = shown_[i].stretched;
        continue;
      }
      // What it covered and what it will cover.
      AddDirty(shown_[i].box, width, height);
      measuring_ = true;
      DrawStep(i);
      measuring_ = false;
      AddDirty(marks_[i].box, width, height);
    }
    // A stretched copy cut by a rectangle may sample its texels a pixel apart from one drawn whole:
    // the rectangle takes all of it in.
    bool grew = true;
    for (int pass = 0; grew && pass < 4; ++pass) {
      grew = false;
      for (std::size_t i = first; i < marks_.size(); ++i) {
        if (!marks_[i].stretched) continue;
        const SDL_Rect& box = marks_[i].box;
        for (const SDL_Rect& d : dirty_) {
          if (CutsPartOf(d, box, width, height)) {
            AddDirty(box, width, height);
            grew = true;
            break;
          }
        }
      }
    }
    int64_t area = 0;
    for (const SDL_Rect& d : dirty_) area += static_cast<int64_t>(d.w) * d.h;
    full = grew || 2 * area > static_cast<int64_t>(width) * height;
    redrawnPixels_ = area;
  }
  composing_ = stepPeriod_ > 0;
  if (full) {
    Paint(first, nullptr);
    redrawnPixels_ = static_cast<int64_t>(width) * height;
  } else {
    const uint64_t stretchesBefore = stretchChanges_;
    for (const SDL_Rect& d : dirty_) PaintKept(first, d);
    // On a graphics card a picture drawn from a stretch made or dropped just now lands its texels
    // a little apart from the same picture stretched on the fly before, which lies elsewhere on
    // the kept picture: all of it, drawn the new way. (SDL's software stretch gives the same
    // pixels either way.)
    // A picture copied from its stretch last time and drawn through SDL's stretch now (that one was
    // dropped for room), cut by a rectangle: all of it, as a whole redraw draws it.
    if ((stretchChanges_ != stretchesBefore && !software_) || StretchedCut(first, width, height)) {
      Paint(first, nullptr);
      redrawnPixels_ = static_cast<int64_t>(width) * height;
    }
  }
  composing_ = false;
  redrawn_.clear();
  if (redrawnPixels_ >= static_cast<int64_t>(width) * height)
    redrawn_.push_back({0, 0, width, height});
  else
    redrawn_ = dirty_;
  settled_ = textures_.generation() == rastersBefore;
  shown_ = marks_;
  shownWhole_ = whole_;
  shownFirst_ = first;
  kept_ = true;
  if (!windowKeepsPixels_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
  }
}

bool SceneRenderer::StretchedCut(std::size_t first, int width, int height) const {
  for (std::size_t i = first; i < marks_.size(); ++i) {
    if (!marks_[i].stretched) continue;
    for (const SDL_Rect& d : dirty_)
      if (CutsPartOf(d, marks_[i].box, width, height)) return true;
  }
  return false;
}

// ---- stepped figures ------------------------------------------------------------------------------

void SceneRenderer::StepFigures(double period) {
  if (period == stepPeriod_) return;
  stepPeriod_ = period;
  if (period <= 0) {
    stepped_.clear();
    ForgetFigures();
  }
}

const std::vector<engine::PartPose>& SceneRenderer::PoseFor(const engine::SkeletonAnimation& sk, bool& stepped) {
  stepped = false;
  const engine::TrackEntry* entry = sk.GetCurrent();
  if (stepPeriod_ <= 0 || entry == nullptr || !entry->loop || entry->clip == nullptr || entry->clip->duration <= 0)
    return sk.Pose();
  const double duration = entry->clip->duration;
  const long steps = std::max(1L, std::lround(duration / stepPeriod_));
  const double grid = duration / static_cast<double>(steps);
  // Back to the clock's last multiple of the period, where every figure steps at once; the window
  // draws just after it.
  const double now = sk.unscaledTime ? engine::Time::unscaledTime() : engine::Time::time();
  const double rate = static_cast<double>(sk.timeScale) * entry->timeScale *
                      (sk.unscaledTime ? 1.0 : static_cast<double>(engine::Time::timeScale()));
  const double since = now - std::floor(now / stepPeriod_) * stepPeriod_;
  long step = std::lround((static_cast<double>(entry->AnimationTime()) - rate * since) / grid) % steps;
  if (step < 0) step += steps;
  SteppedPose& s = stepped_[&sk];
  s.seen = frame_;
  if (s.data != sk.skeletonData.get() || s.clip != entry->clip || s.step != step) {
    sk.PoseAt(static_cast<float>(static_cast<double>(step) * grid), s.pose);
    s.data = sk.skeletonData.get();
    s.clip = entry->clip;
    s.step = step;
  }
  stepped = true;
  return s.pose;
}

uint64_t SceneRenderer::LookIn(std::size_t first, std::size_t end, const SDL_Rect& box, bool keepable) const {
  Hasher h;
  h.Add(whole_);
  h.Add(first);
  h.Add(box.x);
  h.Add(box.y);
  h.Add(box.w);
  h.Add(box.h);
  for (std::size_t j = first; j < end; ++j) {
    const Mark& m = marks_[j];
    if (SDL_HasIntersection(&m.box, &box) == SDL_FALSE) continue;
    if (keepable && m.stretched) return 0;
    h.Add(m.who);
    h.Add(m.look);
  }
  return h.h | 1;
}

void SceneRenderer::PaintFigure(std::size_t first, std::size_t step) {
  Hasher key;
  key.Add(marks_[step].who);
  key.Add(marks_[step].look);
  auto it = composites_.find(key.h);
  if (it != composites_.end() && it->second.under == LookIn(first, step, it->second.box, true)) {
    Composite& c = it->second;
    SetClip(nullptr);
    SDL_RenderCopy(renderer_, c.texture, nullptr, &c.box);
    c.lastUsed = frame_;
    marks_[step].box = c.box;
    ++figuresCopied_;
    return;
  }
  DrawStep(step);
  KeepFigure(key.h, first, step);
}

void SceneRenderer::KeepFigure(uint64_t key, std::size_t first, std::size_t step) {
  // Only a figure drawn whole, over all that lies beneath it, is its picture; not one drawn through
  // SDL's stretch (its stretched copy is made on a later frame), which is not how it will show.
  const SDL_Rect box = marks_[step].box;
  if (box.w <= 0 || box.h <= 0 || marks_[step].stretched) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect all{0, 0, width, height};
  const SDL_Rect& within = limit_ != nullptr ? *limit_ : all;
  SDL_Rect both;
  if (SDL_IntersectRect(&box, &within, &both) == SDL_FALSE || both.x != box.x || both.y != box.y || both.w != box.w ||
      both.h != box.h)
    return;
  const uint64_t under = LookIn(first, step, box, true);
  if (under == 0) return;
  Store(composites_, key, box, under);
}

void SceneRenderer::PaintKept(std::size_t first, const SDL_Rect& d) {
  if (!composing_) {
    Paint(first, &d);
    return;
  }
  // What shows in the rectangle: while only the figures' loops move, the same few come back.
  const uint64_t key = LookIn(first, marks_.size(), d, false);
  if (auto it = rects_.find(key); it != rects_.end() && SDL_RectEquals(&it->second.box, &d) == SDL_TRUE) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, it->second.texture, nullptr, &d);
    it->second.lastUsed = frame_;
    ++rectsCopied_;
    return;
  }
  Paint(first, &d);
  for (std::size_t i = first; i < marks_.size(); ++i)
    if (marks_[i].stretched && SDL_HasIntersection(&marks_[i].box, &d) == SDL_TRUE) return;
  Store(rects_, key, d, 0);
}

Uint32 SceneRenderer::KeptFormat() const {
  // Kept pictures are copied back opaque: in the pixels' own format SDL's software renderer copies
  // them row by row instead of converting every pixel.
  constexpr Uint32 kDefault = SDL_PIXELFORMAT_ARGB8888;
  SDL_Window* window = windowKeepsPixels_ && software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  if (window == nullptr) return kDefault;
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format) || SDL_ISPIXELFORMAT_FOURCC(format))
    return kDefault;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return kDefault;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == format) return format;
  return kDefault;
}

void SceneRenderer::Store(std::unordered_map<uint64_t, Composite>& into, uint64_t key, const SDL_Rect& box,
                          uint64_t under) {
  // Room for a few figures' loops. Kept pictures come back in a cycle, so when the room is full
  // only those left unused for a while go; otherwise the new one is not kept (dropping the least
  // recently used would drop the very next one needed, round after round).
  constexpr int64_t kMostBytes = 32 << 20;
  constexpr int64_t kUnusedFrames = 150;
  auto bytesOf = [](const Composite& c) { return static_cast<int64_t>(c.box.w) * c.box.h * 4; };
  const int64_t bytes = static_cast<int64_t>(box.w) * box.h * 4;
  if (bytes > kMostBytes / 8) return;
  if (auto old = into.find(key); old != into.end()) {
    SDL_DestroyTexture(old->second.texture);
    compositeBytes_ -= bytesOf(old->second);
    into.erase(old);
  }
  if (compositeBytes_ + bytes > kMostBytes) {
    for (auto* kept : {&composites_, &rects_})
      for (auto it = kept->begin(); it != kept->end();) {
        if (frame_ - it->second.lastUsed <= kUnusedFrames) {
          ++it;
          continue;
        }
        SDL_DestroyTexture(it->second.texture);
        compositeBytes_ -= bytesOf(it->second);
        it = kept->erase(it);
      }
    if (compositeBytes_ + bytes > kMostBytes) return;
  }
  readBack_.resize(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
  if (SDL_RenderReadPixels(renderer_, &box, keptFormat_, readBack_.data(), box.w * 4) != 0) return;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, keptFormat_, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
  if (texture == nullptr) return;
  if (SDL_UpdateTexture(texture, nullptr, readBack_.data(), box.w * 4) != 0) {
    SDL_DestroyTexture(texture);
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  into[key] = Composite{texture, box, under, frame_};
  compositeBytes_ += bytes;
}

void SceneRenderer::ForgetFigures() {
  for (auto& [key, c] : composites_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : rects_) SDL_DestroyTexture(c.texture);
  composites_.clear();
  rects_.clear();
  compositeBytes_ = 0;
}

void SceneRenderer::RedrawKeptWhole() {
  makeStretches_ = false;
  kept_ = false;
  DrawChanges();
  makeStretches_ = true;
}

bool SceneRenderer::ReadKept(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!kept_ || (!windowKeepsPixels_ && layer_ == nullptr)) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (!windowKeepsPixels_ && SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
  if (!windowKeepsPixels_) SDL_SetRenderTarget(renderer_, target);
  return ok;
}

bool SceneRenderer::CoversCanvas(const engine::DrawItem& item, bool shapeOnly) {
  const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
  if (image == nullptr || image->material() != nullptr || item.greyscale > 0) return false;
  if (image->type() == engine::Image::Type::Filled && image->fillAmount() < 1) return false;
  if (image->type() == engine::Image::Type::Tiled) return false;
  if (item.alpha * item.tint.a * image->color().a < 1) return false;
  // Upright, and over the canvas (and whatever clip it has) from corner to corner.
  const glm::mat4& m = item.localToWorld;
  if (m[0][1] != 0 || m[1][0] != 0) return false;
  const Rect r = image->drawRect();
  const glm::vec2 p0(m * glm::vec4(r.x, r.y, 0, 1)), p1(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
  const glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
  const glm::vec2 design = engine::Screen::designResolution();
  if (lo.x > 0 || lo.y > 0 || hi.x < design.x || hi.y < design.y) return false;
  if (item.clipped && (item.clip.x > 0 || item.clip.y > 0 || item.clip.x + item.clip.width < design.x ||
                       item.clip.y + item.clip.height < design.y))
    return false;
  if (shapeOnly) return true;
  // Its picture has no see-through pixel (plain white has none).
  const auto& sprite = image->sprite();
  if (!sprite || !sprite->texture()) return true;
  // Asked at the size the draw asks for, so that no picture is rastered twice.
  const std::shared_ptr<const engine::Texture>& texture = sprite->texture();
  const Rect sr = sprite->rect();
  const auto tw = static_cast<float>(std::max(1, texture->width()));
  const auto th = static_cast<float>(std::max(1, texture->height()));
  const glm::vec2 axis = AxisScale(m) * view_.scale;
  const glm::vec2 drawn{std::fabs(r.width) * axis.x / std::max(1e-4f, sr.width / tw),
                        std::fabs(r.height) * axis.y / std::max(1e-4f, sr.height / th)};
  return TextureCache::Opaque(textures_.Get(texture, drawn));
}

bool SceneRenderer::Settle() {
  const bool texts = textsStepped_;
  textsStepped_ = false;
  if (texts) ++generation_;
  return textures_.Settle() || texts;
}

void SceneRenderer::EndFrame() {
  drawnViewScale_ = view_.scale;
  textures_.EndFrame();
  DropGoneStretches();
  // Text pictures not drawn for a while go once there are many.
  if (texts_.size() > 384) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frame_ - it->second.lastUsed > 120) {
        ForgetStretched(it->second.texture);
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

bool SceneRenderer::SetClip(const engine::DrawItem* item) {
  stepClip_.reset();
  if (item != nullptr && item->clipped) {
    const glm::vec2 p0 = view_.ToPixels(item->clip.min());
    const glm::vec2 p1 = view_.ToPixels(item->clip.max());
    SDL_Rect r;
    r.x = static_cast<int>(std::floor(std::min(p0.x, p1.x)));
    r.y = static_cast<int>(std::floor(std::min(p0.y, p1.y)));
    r.w = std::max(0, static_cast<int>(std::ceil(std::max(p0.x, p1.x))) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(std::max(p0.y, p1.y))) - r.y);
    stepClip_ = r;
  }
  if (!stepClip_) {
    if (!measuring_) SDL_RenderSetClipRect(renderer_, limit_);
    return true;
  }
  // SDL takes an empty clip for none at all.
  SDL_Rect r = *stepClip_;
  if (r.w <= 0 || r.h <= 0 || (limit_ != nullptr && SDL_IntersectRect(&r, limit_, &r) == SDL_FALSE)) return false;
  if (!measuring_) SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SceneRenderer::DrawItem(const engine::DrawItem& item) {
  if (item.graphic == nullptr || item.alpha <= 0) return;
  if (!SetClip(&item)) return;
  if (auto* image = dynamic_cast<const engine::Image*>(item.graphic))
    DrawImage(item, *image);
  else if (auto* text = dynamic_cast<const engine::TextBase*>(item.graphic))
    DrawText(item, *text);
}

void SceneRenderer::Polygon(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas,
                            glm::vec4 uvRect, SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend) {
  if (texture == nullptr || fractions.size() < 3) return;
  if (Copy(fractions, rect, toCanvas, uvRect, color, texture, blend)) return;
  if (Split(fractions, rect, toCanvas, uvRect, color, texture, blend)) return;
  Triangles(fractions, rect, toCanvas, uvRect, color, texture, blend);
}

void SceneRenderer::Triangles(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas,
                              glm::vec4 uvRect, SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend,
                              bool submit) {
  const auto base = static_cast<int>(vertices_.size());
  for (const glm::vec2 f : fractions) {
    const glm::vec4 local{rect.x + f.x * rect.width, rect.y + f.y * rect.height, 0, 1};
    const glm::vec4 canvas = toCanvas * local;
    const glm::vec2 px = view_.ToPixels({canvas.x, canvas.y});
    SDL_Vertex v;
    v.position = {px.x, px.y};
    v.color = color;
    // Texture fractions count from the bottom; SDL's from the top.
    v.tex_coord = {uvRect.x + f.x * (uvRect.z - uvRect.x), 1 - (uvRect.y + f.y * (uvRect.w - uvRect.y))};
    vertices_.push_back(v);
  }
  if (fractions.size() == 4 && fractions == kUnitSquare) {
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    for (int i : Triangulate(fractions)) indices_.push_back(base + i);
  }
  if (submit) Submit(texture, blend);
}

bool SceneRenderer::PixelRect(glm::vec2 lo, glm::vec2 hi, const Rect& rect, const glm::mat4& toCanvas, SDL_Rect& out,
                              glm::vec2& low, glm::vec2& high) const {
  // Moved and scaled only: nothing turned, skewed or mirrored.
  const float sx = toCanvas[0][0], sy = toCanvas[1][1];
  if (!(sx > 0) || !(sy > 0) || std::fabs(toCanvas[0][1]) > 1e-5f * sx || std::fabs(toCanvas[1][0]) > 1e-5f * sy)
    return false;
  const glm::vec4 a = toCanvas * glm::vec4(rect.x + lo.x * rect.width, rect.y + lo.y * rect.height, 0, 1);
  const glm::vec4 b = toCanvas * glm::vec4(rect.x + hi.x * rect.width, rect.y + hi.y * rect.height, 0, 1);
  low = view_.ToPixels({a.x, a.y});                          // bottom left on screen
  high = view_.ToPixels({b.x, b.y});                         // top right
  if (!(high.x > low.x) || !(low.y > high.y)) return false;  // a negative size mirrors it
  out.x = PixelEdge(low.x);
  out.y = PixelEdge(high.y);
  out.w = PixelEdge(high.x) - out.x;
  out.h = PixelEdge(low.y) - out.y;
  return true;
}

bool SceneRenderer::Copy(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas,
                         glm::vec4 uvRect, SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend) {
  glm::vec2 lo, hi, low, high;
  SDL_Rect dst;
  if (!RectangleOf(fractions, lo, hi) || !PixelRect(lo, hi, rect, toCanvas, dst, low, high)) return false;
  if (dst.w <= 0 || dst.h <= 0) return true;  // no pixel centre inside: nothing shows

  if (textures_.IsWhite(texture)) {
    Touch(dst);
    if (measuring_) return true;
    const bool solid = blend == SDL_BLENDMODE_BLEND && color.a == 255;
    SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : blend);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &dst);
    return true;
  }
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
  // Texture fractions count from the bottom; SDL's rows from the top.
  const float u0 = (uvRect.x + lo.x * (uvRect.z - uvRect.x)) * static_cast<float>(tw);
  const float u1 = (uvRect.x + hi.x * (uvRect.z - uvRect.x)) * static_cast<float>(tw);
  const float t0 = (1 - (uvRect.y + hi.y * (uvRect.w - uvRect.y))) * static_cast<float>(th);
  const float t1 = (1 - (uvRect.y + lo.y * (uvRect.w - uvRect.y))) * static_cast<float>(th);
  if (!(u1 > u0) || !(t1 > t0)) return false;  // a mirrored picture
  SDL_Rect src;
  SourceSpan(low.x, high.x, u0, u1, dst.x, dst.x + dst.w, tw, src.x, src.w);
  SourceSpan(high.y, low.y, t0, t1, dst.y, dst.y + dst.h, th, src.y, src.h);
  Touch(dst);
  if (measuring_) return true;
  if (src.w != dst.w || src.h != dst.h) {
    // Shown at another size than its raster (a picture drawn at another shape than its file, or a
    // part of a figure). SDL would stretch it again on every draw, through a buffer of its own
    // when it blends, and a stretch cut short by a clip samples its texels a pixel apart from a
    // whole one: the whole picture is stretched once into a texture of ours, copied as it is.
    SDL_Rect whole, from;
    glm::vec2 wholeLow, wholeHigh;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_Texture* stretch = nullptr;
    if (PixelRect({0, 0}, {1, 1}, rect, toCanvas, whole, wholeLow, wholeHigh) && whole.w > 0 && whole.h > 0 &&
        static_cast<int64_t>(whole.w) * whole.h <= 2 * static_cast<int64_t>(outW) * outH) {
      SourceSpan(wholeLow.x, wholeHigh.x, uvRect.x * static_cast<float>(tw), uvRect.z * static_cast<float>(tw), whole.x,
                 whole.x + whole.w, tw, from.x, from.w);
      SourceSpan(wholeHigh.y, wholeLow.y, (1 - uvRect.w) * static_cast<float>(th),
                 (1 - uvRect.y) * static_cast<float>(th), whole.y, whole.y + whole.h, th, from.y, from.h);
      stretch = StretchedFor(texture, from, whole.w, whole.h);
    }
    if (stretch != nullptr) {
      src = {dst.x - whole.x, dst.y - whole.y, dst.w, dst.h};
      texture = stretch;
    } else {
      stretched_ = true;
    }
  }
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // An opaque picture at full strength covers what is under it: no blending to pay for.
  const bool solid = blend == SDL_BLENDMODE_BLEND && color.a == 255 && TextureCache::Opaque(texture);
  SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : blend);
  SDL_RenderCopy(renderer_, texture, &src, &dst);
  return true;
}

bool SceneRenderer::Split(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas,
                          glm::vec4 uvRect, SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend) {
  // Triangles cost the software renderer dearly per pixel, so a radial fill is cut at its centre
  // (where its polygon starts): the quarters it covers whole go as copies, and only the quarter
  // the sweep ends in as triangles, held to that quarter's pixels. Any cut point would be right.
  glm::vec2 low, high;
  SDL_Rect whole;
  if (!PixelRect({0, 0}, {1, 1}, rect, toCanvas, whole, low, high)) return false;
  const std::vector<CoverCell> cells = CoverCells(fractions, fractions.front());
  if (cells.size() < 2) return false;
  SDL_Rect outer;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (clipped) SDL_RenderGetClipRect(renderer_, &outer);
  for (const CoverCell& cell : cells) {
    if (cell.covered <= 1e-4f) continue;
    const std::vector<glm::vec2> box{cell.lo, {cell.hi.x, cell.lo.y}, cell.hi, {cell.lo.x, cell.hi.y}};
    if (cell.covered >= 1 - 1e-4f && Copy(box, rect, toCanvas, uvRect, color, texture, blend)) continue;
    SDL_Rect part;
    if (!PixelRect(cell.lo, cell.hi, rect, toCanvas, part, low, high) || part.w <= 0 || part.h <= 0) continue;
    if (clipped && SDL_IntersectRect(&part, &outer, &part) == SDL_FALSE) continue;
    if (!measuring_) SDL_RenderSetClipRect(renderer_, &part);
    Triangles(fractions, rect, toCanvas, uvRect, color, texture, blend);
  }
  if (!measuring_) SDL_RenderSetClipRect(renderer_, clipped ? &outer : nullptr);
  return true;
}

std::size_t SceneRenderer::StretchHash::operator()(const StretchKey& k) const {
  Hasher h;
  h.Add(k);
  return static_cast<std::size_t>(h.h);
}

void SceneRenderer::DropGoneStretches() {
  if (stretchedReleases_ == textures_.releases()) return;
  // Pictures went: one made later may have the address of one. Only their stretches go; those of
  // the pictures still showing stay what a frame drawn in part copied them from before.
  for (const SDL_Texture* gone : textures_.TakeReleased()) {
    const std::size_t had = stretches_.size();
    ForgetStretched(gone);
    if (stretches_.size() != had) ++stretchChanges_;
    for (auto it = asked_.begin(); it != asked_.end();) it = it->first.source == gone ? asked_.erase(it) : ++it;
  }
  stretchedReleases_ = textures_.releases();
}

SDL_Texture* SceneRenderer::StretchedFor(SDL_Texture* source, const SDL_Rect& from, int w, int h) {
  DropGoneStretches();
  const StretchKey key{source, from.x, from.y, from.w, from.h, w, h};
  if (auto it = stretches_.find(key); it != stretches_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  if (!makeStretches_) return nullptr;
  // A picture changing size (a pop, a zoom) asks for another stretch every frame, each wanted in
  // one frame only: a stretch is made when it is asked for again in a later frame.
  if (asked_.size() > 512) asked_.clear();
  if (const auto [at, first] = asked_.try_emplace(key, frame_); first || at->second == frame_) return nullptr;
  constexpr int64_t kMostBytes = 8 << 20;
  const int64_t bytes = 4 * static_cast<int64_t>(w) * h;
  while (stretchedBytes_ + bytes > kMostBytes && !stretches_.empty()) {
    auto oldest = stretches_.begin();
    for (auto it = stretches_.begin(); it != stretches_.end(); ++it)
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    if (oldest->second.lastUsed == frame_) return nullptr;  // all of them show now
    stretchedBytes_ -= 4 * static_cast<int64_t>(oldest->first.width) * oldest->first.height;
    SDL_DestroyTexture(oldest->second.texture);
    stretches_.erase(oldest);
    ++stretchChanges_;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (t == nullptr) return nullptr;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(source, &mode);
  SDL_SetTextureScaleMode(t, mode);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Drawn with the target switched for a moment; the clip goes with it.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  bool ok = SDL_SetRenderTarget(renderer_, t) == 0;
  if (ok) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    ok = SDL_RenderCopy(renderer_, source, &from, nullptr) == 0;
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  if (TextureCache::Opaque(source)) TextureCache::MarkOpaque(t);
  stretches_.emplace(key, Stretch{t, frame_});
  stretchedBytes_ += bytes;
  ++stretchChanges_;
  return t;
}

void SceneRenderer::ForgetStretched(const SDL_Texture* source) {
  for (auto it = stretches_.begin(); it != stretches_.end();) {
    if (it->first.source != source) {
      ++it;
      continue;
    }
    stretchedBytes_ -= 4 * static_cast<int64_t>(it->first.width) * it->first.height;
    SDL_DestroyTexture(it->second.texture);
    it = stretches_.erase(it);
  }
}

// Triangles cover the pixels whose centres lie inside: within their corners' whole pixels.
SDL_Rect SceneRenderer::VerticesBox() const {
  float x0 = vertices_[0].position.x, x1 = x0, y0 = vertices_[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : vertices_) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  return {left, top, static_cast<int>(std::ceil(x1)) - left + 1, static_cast<int>(std::ceil(y1)) - top + 1};
}

void SceneRenderer::Submit(SDL_Texture* texture, SDL_BlendMode blend) {
  if (!vertices_.empty() && !indices_.empty()) {
    Touch(VerticesBox());
  }
  if (!vertices_.empty() && !indices_.empty() && !measuring_) {
    if (texture != nullptr) {
      // The vertices carry the colour; what a copy left on the texture must not add to it.
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_SetTextureBlendMode(texture, blend);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

void SceneRenderer::DrawImage(const engine::DrawItem& item, const engine::Image& image) {
  const Rect r = image.drawRect();
  if (r.width == 0 || r.height == 0) return;
  const bool filled = image.type() == engine::Image::Type::Filled && image.fillAmount() < 1;
  if (filled) fillPolygon_ = image.FilledPolygon();
  const std::vector<glm::vec2>& poly = filled ? fillPolygon_ : kUnitSquare;
  if (poly.size() < 3) return;

  const engine::Material* material = image.material().get();
  const MaterialLook look = LookOf(material);
  // The picture: the sprite's, else the material's main texture, else plain white.
  std::shared_ptr<const engine::Texture> texture;
  glm::vec4 uv{0, 0, 1, 1};
  if (const auto& sprite = image.sprite(); sprite && sprite->texture()) {
    texture = sprite->texture();
    const Rect sr = sprite->rect();
    const auto tw = static_cast<float>(std::max(1, texture->width()));
    const auto th = static_cast<float>(std::max(1, texture->height()));
    uv = {sr.x / tw, sr.y / th, (sr.x + sr.width) / tw, (sr.y + sr.height) / th};
  } else if (material != nullptr && material->mainTexture()) {
    texture = material->mainTexture();
  }
  const glm::vec2 axis = AxisScale(item.localToWorld) * view_.scale;
  const glm::vec2 drawn{std::fabs(r.width) * axis.x / std::max(1e-4f, uv.z - uv.x),
                        std::fabs(r.height) * axis.y / std::max(1e-4f, uv.w - uv.y)};

  const engine::Color c = image.color();
  const glm::vec4 colour{glm::vec3(c) * glm::vec3(item.tint) * glm::vec3(look.color),
                         item.alpha * item.tint.a * look.color.a};
  const SDL_BlendMode blend = look.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  const float grey = std::clamp(std::max(item.greyscale, look.grey), 0.0f, 1.0f);

  if (look.hole) {
    DrawHole(item, image, r, colour, texture, uv, drawn);
  } else {
    if (grey < 1) Polygon(poly, r, item.localToWorld, uv, ToColor(colour), textures_.Get(texture, drawn), blend);
    if (grey > 0) {
      // Over the colour picture (or alone when fully grey): its grey form, at the grey share.
      const float l = glm::dot(glm::vec3(colour), glm::vec3(0.299f, 0.587f, 0.114f));
      const glm::vec4 g{l, l, l, colour.a * (grey < 1 ? grey : 1.0f)};
      Polygon(poly, r, item.localToWorld, uv, ToColor(g), textures_.Get(texture, drawn, Variant::Grey), blend);
    }
  }
  if (look.flash > 0) {
    const glm::vec4 f{glm::vec3(look.flashColor), colour.a * look.flash};
    Polygon(poly, r, item.localToWorld, uv, ToColor(f), textures_.Get(texture, drawn, Variant::Silhouette),
            SDL_BLENDMODE_BLEND);
  }
  if (item.shine != nullptr && item.shine->sweeping()) {
    const engine::UIShine& s = *item.shine;
    SDL_Texture* light = textures_.Get(texture, drawn, Variant::Silhouette);
    const glm::vec4 sc = s.color();
    for (const auto& piece : ShineBand(s.position(), s.width(), s.softness(), s.brightness(), s.rotation())) {
      // Each piece is convex, with its light per vertex.
      const auto first = static_cast<int>(vertices_.size());
      for (const Vertex2& v : piece) {
        const glm::vec4 local{r.x + v.p.x * r.width, r.y + v.p.y * r.height, 0, 1};
        const glm::vec4 cv = item.localToWorld * local;
        const glm::vec2 px = view_.ToPixels({cv.x, cv.y});
        SDL_Vertex out;
        out.position = {px.x, px.y};
        out.color = ToColor({glm::vec3(sc), std::clamp(v.value, 0.0f, 1.0f) * sc.a * item.alpha});
        out.tex_coord = {uv.x + v.p.x * (uv.z - uv.x), 1 - (uv.y + v.p.y * (uv.w - uv.y))};
        vertices_.push_back(out);
      }
      for (std::size_t k = 1; k + 1 < piece.size(); ++k)
        indices_.insert(indices_.end(), {first, first + static_cast<int>(k), first + static_cast<int>(k) + 1});
      Submit(light, SDL_BLENDMODE_ADD);
    }
  }
}

void SceneRenderer::DrawHole(const engine::DrawItem& item, const engine::Image& image, const Rect& r, glm::vec4 colour,
                             const std::shared_ptr<const engine::Texture>& texture, glm::vec4 uv, glm::vec2 drawn) {
  const engine::Material& m = *image.material();
  const int type = static_cast<int>(std::lround(m.GetFloat("_MaskType")));
  const glm::vec4 origin = m.GetVector("_Origin");
  SDL_Texture* tex = textures_.Get(texture, drawn);
  // The hole is given in the local space of the image's canvas; bring it into fractions of the image.
  glm::mat4 canvasToImage = glm::inverse(item.localToWorld);
  if (engine::Canvas* canvas = image.canvas()) canvasToImage = canvasToImage * canvas->transform().localToWorldMatrix();
  auto toFraction = [&](glm::vec2 p) {
    const glm::vec4 local = canvasToImage * glm::vec4(p, 0, 1);
    return glm::vec2((local.x - r.x) / r.width, (local.y - r.y) / r.height);
  };
  const SDL_Color full = ToColor(colour);
  auto emit = [&](const std::vector<glm::vec2>& pts, const std::vector<float>& alphas) {
    const auto first = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // A rim point worked out at the image's edge can land a rounding error outside it, and SDL
      // refuses the whole draw for a texture coordinate below 0 or above 1.
      const glm::vec2 p = glm::clamp(pts[i], glm::vec2(0.0f), glm::vec2(1.0f));
      const glm::vec4 local{r.x + p.x * r.width, r.y + p.y * r.height, 0, 1};
      const glm::vec4 cv = item.localToWorld * local;
      const glm::vec2 px = view_.ToPixels({cv.x, cv.y});
      SDL_Vertex v;
      v.position = {px.x, px.y};
      v.color = full;
      v.color.a = Channel(colour.a * alphas[i]);
      v.tex_coord = {uv.x + p.x * (uv.z - uv.x), 1 - (uv.y + p.y * (uv.w - uv.y))};
      vertices_.push_back(v);
    }
    return first;
  };

  if (type == 0 && origin.z > 0) {
    // A round hole with a soft rim of origin.w canvas units.
    const glm::vec2 centre = glm::clamp(toFraction({origin.x, origin.y}), glm::vec2(0.0f), glm::vec2(1.0f));
    const glm::vec2 edgePoint = toFraction({origin.x + origin.z, origin.y});
    const glm::vec2 rimPoint = toFraction({origin.x + origin.z + std::max(0.0f, origin.w), origin.y});
    const float radius = glm::length(edgePoint - toFraction({origin.x, origin.y}));
    const float rim = glm::length(rimPoint - edgePoint);
    const float aspect = r.width / r.height;  // fractions are not square: keep the circle round
    // Triangles cost the software renderer dearly per pixel, and the overlay covers the screen:
    // only the box around the rim goes as triangles, the rest as four plain bands around it.
    glm::vec2 boxLo{0, 0}, boxHi{1, 1};
    if (const float reachOut = radius + rim; HoleBox(item, r, centre - glm::vec2(reachOut, reachOut * aspect),
                                                     centre + glm::vec2(reachOut, reachOut * aspect), boxLo, boxHi))
      DrawBands(item, r, boxLo, boxHi, uv, full, tex);
    constexpr int kSegments = 64;
    std::vector<glm::vec2> pts;
    std::vector<float> alphas;
    std::vector<int> side(kSegments);  // which edge of the image each ray leaves by
    for (int i = 0; i < kSegments; ++i) {
      const float t = static_cast<float>(i) / kSegments * 2 * 3.14159265f;
      const glm::vec2 dir{std::cos(t), std::sin(t) * aspect};
      // Where the ray from the centre leaves the box: 0 right, 1 left, 2 top, 3 bottom.
      float reach = 1e9f;
      auto leave = [&](float d, int edge) {
        if (d < reach) {
          reach = d;
          side[i] = edge;
        }
      };
      if (dir.x > 1e-6f) leave((boxHi.x - centre.x) / dir.x, 0);
      if (dir.x < -1e-6f) leave((boxLo.x - centre.x) / dir.x, 1);
      if (dir.y > 1e-6f) leave((boxHi.y - centre.y) / dir.y, 2);
      if (dir.y < -1e-6f) leave((boxLo.y - centre.y) / dir.y, 3);
      const float inner = std::min(radius, reach);
      const float outer = std::min(radius + rim, reach);
      pts.insert(pts.end(), {centre + dir * inner, centre + dir * outer, centre + dir * reach});
      alphas.insert(alphas.end(), {0.0f, 1.0f, 1.0f});
    }
    // Two neighbouring rays that leave by different edges cut the corner between them off: it is
    // drawn as a triangle of its own.
    std::vector<std::pair<int, glm::vec2>> corners;
    for (int i = 0; i < kSegments; ++i) {
      const int a = side[i], b = side[(i + 1) % kSegments];
      if (a == b) continue;
      const bool right = a == 0 || b == 0, left = a == 1 || b == 1, top = a == 2 || b == 2, bottom = a == 3 || b == 3;
      if ((right || left) && (top || bottom))
        corners.emplace_back(i, glm::vec2(right ? boxHi.x : boxLo.x, top ? boxHi.y : boxLo.y));
    }
    for (const auto& corner : corners) {
      pts.push_back(corner.second);
      alphas.push_back(1.0f);
    }
    const int first = emit(pts, alphas);
    for (int i = 0; i < kSegments; ++i) {
      const int a = first + i * 3, b = first + ((i + 1) % kSegments) * 3;
      indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b, a + 1, a + 2, b + 2, a + 1, b + 2, b + 1});
    }
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const int i = corners[k].first;
      const int c = first + kSegments * 3 + static_cast<int>(k);
      indices_.insert(indices_.end(), {first + i * 3 + 2, c, first + ((i + 1) % kSegments) * 3 + 2});
    }
    Submit(tex, SDL_BLENDMODE_BLEND);
    return;
  }
  if (type == 1 && (origin.z > origin.x || origin.w > origin.y)) {
    // A rectangular hole: the four bands around it.
    const glm::vec2 lo = glm::clamp(toFraction({origin.x, origin.y}), glm::vec2(0.0f), glm::vec2(1.0f));
    const glm::vec2 hi = glm::clamp(toFraction({origin.z, origin.w}), glm::vec2(0.0f), glm::vec2(1.0f));
    DrawBands(item, r, glm::min(lo, hi), glm::max(lo, hi), uv, full, tex);
    return;
  }
  // No hole: the whole overlay.
  Polygon(kUnitSquare, r, item.localToWorld, uv, full, tex, SDL_BLENDMODE_BLEND);
}

bool SceneRenderer::HoleBox(const engine::DrawItem& item, const Rect& r, glm::vec2 lo, glm::vec2 hi, glm::vec2& boxLo,
                            glm::vec2& boxHi) const {
  // Upright only: moved and scaled, so that fractions go to pixels one axis at a time.
  const glm::mat4& m = item.localToWorld;
  if (!(m[0][0] > 0) || !(m[1][1] > 0) || std::fabs(m[0][1]) > 1e-5f * m[0][0] || std::fabs(m[1][0]) > 1e-5f * m[1][1])
    return false;
  auto pixel = [&](glm::vec2 f) {
    const glm::vec4 cv = m * glm::vec4(r.x + f.x * r.width, r.y + f.y * r.height, 0, 1);
    return view_.ToPixels({cv.x, cv.y});
  };
  const glm::vec2 p0 = pixel({0, 0}), p1 = pixel({1, 1});
  if (std::fabs(p1.x - p0.x) < 1 || std::fabs(p1.y - p0.y) < 1) return false;
  // Out to whole pixels, so that no pixel's centre lies near the line between the box and a band.
  // A hundredth of a pixel past the edge: SDL's software renderer cuts triangle corners down to
  // whole pixels, and one a rounding error short of the edge would take in the band's last column.
  for (int axis = 0; axis < 2; ++axis) {
    const float a = p0[axis] + lo[axis] * (p1[axis] - p0[axis]);
    const float b = p0[axis] + hi[axis] * (p1[axis] - p0[axis]);
    const float fa = (std::floor(std::min(a, b)) + 0.01f - p0[axis]) / (p1[axis] - p0[axis]);
    const float fb = (std::ceil(std::max(a, b)) + 0.01f - p0[axis]) / (p1[axis] - p0[axis]);
    boxLo[axis] = std::clamp(std::min(fa, fb), 0.0f, 1.0f);
    boxHi[axis] = std::clamp(std::max(fa, fb), 0.0f, 1.0f);
  }
  return boxHi.x > boxLo.x && boxHi.y > boxLo.y;
}

void SceneRenderer::DrawBands(const engine::DrawItem& item, const Rect& r, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv,
                              SDL_Color colour, SDL_Texture* texture) {
  // The overlay outside the box lo..hi (fractions of the image): below, above, left and right.
  const std::vector<std::vector<glm::vec2>> bands{
      {{0, 0}, {1, 0}, {1, lo.y}, {0, lo.y}},
      {{0, hi.y}, {1, hi.y}, {1, 1}, {0, 1}},
      {{0, lo.y}, {lo.x, lo.y}, {lo.x, hi.y}, {0, hi.y}},
      {{hi.x, lo.y}, {1, lo.y}, {1, hi.y}, {hi.x, hi.y}},
  };
  for (const auto& band : bands)
    if (band[2].x > band[0].x && band[2].y > band[0].y)
      Polygon(band, r, item.localToWorld, uv, colour, texture, SDL_BLENDMODE_BLEND);
}

const SceneRenderer::CachedText* SceneRenderer::TextPictureFor(const engine::TextBase& text, float scale) {
  const Rect rect = text.rectTransform().rect();
  std::string& key = textKey_;
  key.clear();
  auto raw = [&](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
  // The picture holds the runs' colours with the label's alpha taken out (the draw applies it),
  // so a label fading in or out keeps its picture.
  const float labelAlpha = text.color().a;
  for (const engine::TextRun& run : text.runs()) {
    raw(run.text.size());
    key += run.text;
    const float alpha = labelAlpha > 1e-4f ? std::clamp(run.color.a / labelAlpha, 0.0f, 1.0f) : 1.0f;
    raw(ToColor({run.color.r, run.color.g, run.color.b, alpha}));
    raw(run.bold);
    raw(run.italic);
    raw(run.size);
  }
  key += text.font();
  raw(text.fontSize());
  raw(text.alignment());
  raw(text.horizontalOverflow());
  raw(text.verticalOverflow());
  raw(text.lineSpacing());
  raw(rect.width);
  raw(rect.height);
  raw(scale);

  auto it = texts_.find(key);
  if (it == texts_.end()) {
    CachedText entry;
    entry.key = key;
    entry.scale = scale;
    TextStyle style;
    style.family = text.font();
    style.fontSize = text.fontSize();
    style.alignment = text.alignment();
    style.horizontal = text.horizontalOverflow();
    style.vertical = text.verticalOverflow();
    style.lineSpacing = text.lineSpacing();
    TextPicture picture = RenderText(fonts_, text.runs(), style, rect.width, rect.height, scale, text.color().a);
    if (picture.surface != nullptr) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, picture.surface);
      if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      }
      entry.width = picture.surface->w;
      entry.height = picture.surface->h;
      entry.left = picture.left;
      entry.top = picture.top;
    }
    it = texts_.emplace(key, entry).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void SceneRenderer::DrawText(const engine::DrawItem& item, const engine::TextBase& text) {
  if (text.text().empty()) return;
  const glm::vec2 axis = AxisScale(item.localToWorld);
  const float own = std::max(axis.x, axis.y);
  if (view_.scale * own < 0.05f) return;
  // Rastered at the size it shows: exactly for a label at its own size (copied pixel for pixel),
  // else in steps of about 9 %, so that a growing label (or every label, while the window is
  // resized) stays sharp without a new picture every frame.
  auto steps = [](float s) { return std::exp2(std::round(std::log2(s) * 8) / 8); };
  float stepped = view_.scale * (std::fabs(own - 1) < 1e-4f ? 1.0f : steps(own));
  if (drawnViewScale_ > 0 && view_.scale != drawnViewScale_) {
    stepped = steps(view_.scale * own);
    textsStepped_ = true;
  }
  const CachedText* picture = TextPictureFor(text, stepped);
  if (picture == nullptr || picture->texture == nullptr) return;
  const Rect& box = item.rect;
  Rect quad;
  quad.width = static_cast<float>(picture->width) / stepped;
  quad.height = static_cast<float>(picture->height) / stepped;
  quad.x = box.x + picture->left / stepped;
  quad.y = box.y + box.height - picture->top / stepped - quad.height;
  const glm::vec4 colour{glm::vec3(item.tint), item.alpha * item.tint.a};
  Polygon(kUnitSquare, quad, item.localToWorld, {0, 0, 1, 1}, ToColor(colour), picture->texture, SDL_BLENDMODE_BLEND);
}

std::shared_ptr<const engine::Sprite> SceneRenderer::SpriteAt(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = sprites_.find(path);
  if (it == sprites_.end()) it = sprites_.emplace(path, engine::Sprite::Load(path)).first;  // a miss is said once
  return it->second;
}

void SceneRenderer::DrawParticles(const Extra& e) {
  const engine::ParticleSystem& ps = *e.particles;
  if (ps.particles().empty()) return;
  std::shared_ptr<const engine::Texture> texture;
  glm::vec4 uv{0, 0, 1, 1};
  // The emitter holds its (shared) material; the game swaps its main texture at run time.
  const engine::Material* material = ps.renderer.material.get();
  if (material != nullptr && material->mainTexture()) texture = material->mainTexture();
  const MaterialLook look = LookOf(material);
  const bool world = ps.main.simulationSpace == engine::SimulationSpace::World;
  const glm::mat4 place = world ? (e.onCanvas ? glm::mat4(1.0f) : WorldToCanvas()) : e.toCanvas;
  const float unit = AxisScale(place).x;
  float biggest = 0;
  for (const engine::Particle& p : ps.particles()) biggest = std::max(biggest, p.size * unit * view_.scale);
  SDL_Texture* tex =
      texture ? textures_.Get(texture, {biggest / std::max(1e-4f, uv.z - uv.x), biggest / std::max(1e-4f, uv.w - uv.y)})
              : textures_.Spot();
  if (tex == nullptr) return;
  for (const engine::Particle& p : ps.particles()) {
    if (p.remainingLifetime <= 0 || p.size <= 0) continue;
    const glm::vec4 centre = place * glm::vec4(p.position, 1);
    const float half = p.size * unit / 2;
    const float a = glm::radians(p.rotation);
    const glm::vec2 ax{std::cos(a) * half, std::sin(a) * half};
    const glm::vec2 ay{-ax.y, ax.x};
    const glm::vec2 c{centre.x, centre.y};
    const glm::vec2 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
    const glm::vec4 colour = p.color * look.color * glm::vec4(1, 1, 1, e.alpha);
    const auto first = static_cast<int>(vertices_.size());
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 f = kUnitSquare[static_cast<std::size_t>(k)];
      const glm::vec2 px = view_.ToPixels(corners[k]);
      SDL_Vertex v;
      v.position = {px.x, px.y};
      v.color = ToColor(colour);
      v.tex_coord = {uv.x + f.x * (uv.z - uv.x), 1 - (uv.y + f.y * (uv.w - uv.y))};
      vertices_.push_back(v);
    }
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  Submit(tex, look.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawSkeleton(const Extra& e) {
  const engine::SkeletonAnimation& sk = *e.skeleton;
  const auto& data = sk.skeletonData;
  const std::vector<engine::PartPose>& pose = e.pose != nullptr ? *e.pose : sk.Pose();
  if (!data || pose.size() != data->parts.size()) return;
  const MaterialLook look = LookOf(sk.material.get());
  for (std::size_t i = 0; i < pose.size(); ++i) {
    const engine::SkeletonPart& part = data->parts[i];
    if (part.sprite.empty() || pose[i].worldColor.a <= 0) continue;
    const auto sprite = SpriteAt(part.sprite);
    if (!sprite || !sprite->texture()) continue;
    const auto& texture = sprite->texture();
    const Rect sr = sprite->rect();
    const auto tw = static_cast<float>(std::max(1, texture->width()));
    const auto th = static_cast<float>(std::max(1, texture->height()));
    const glm::vec4 uv{sr.x / tw, sr.y / th, (sr.x + sr.width) / tw, (sr.y + sr.height) / th};
    const Rect quad{-part.pivot.x * sr.width, -part.pivot.y * sr.height, sr.width, sr.height};
    const glm::mat4 toCanvas = e.toCanvas * Affine(pose[i].world);
    const glm::vec2 axis = AxisScale(toCanvas) * view_.scale;
    const glm::vec2 drawn{sr.width * axis.x / std::max(1e-4f, uv.z - uv.x),
                          sr.height * axis.y / std::max(1e-4f, uv.w - uv.y)};
    const glm::vec4 colour = pose[i].worldColor * glm::vec4(1, 1, 1, e.alpha);
    DrawPart(quad, toCanvas, uv, ToColor(colour), textures_.Get(texture, drawn));
    // A hit flash: the part's silhouette in the flash colour over it.
    if (look.flash > 0) {
      const glm::vec4 f{glm::vec3(look.flashColor), colour.a * look.flash};
      DrawPart(quad, toCanvas, uv, ToColor(f), textures_.Get(texture, drawn, Variant::Silhouette));
    }
  }
}

void SceneRenderer::DrawPart(const Rect& quad, const glm::mat4& toCanvas, glm::vec4 uv, SDL_Color color,
                             SDL_Texture* texture) {
  if (texture == nullptr) return;
  if (Copy(kUnitSquare, quad, toCanvas, uv, color, texture, SDL_BLENDMODE_BLEND)) return;
  if (!software_ || measuring_ || partsAsTriangles_) {
    Triangles(kUnitSquare, quad, toCanvas, uv, color, texture, SDL_BLENDMODE_BLEND);
    return;
  }
  // A turned part. SDL's software renderer blends and tints triangles through its slowest per-pixel
  // path, at several times the cost of laying the same texels down untinted and unblended: they are
  // laid into a scratch texture that way and that is blended onto the picture as one copy. Each
  // pixel takes the texel the triangles would have given it.
  Triangles(kUnitSquare, quad, toCanvas, uv, {255, 255, 255, 255}, nullptr, SDL_BLENDMODE_NONE, false);
  auto asTriangles = [&] {
    for (SDL_Vertex& v : vertices_) v.color = color;
    Submit(texture, SDL_BLENDMODE_BLEND);
  };
  const SDL_Rect box = VerticesBox();
  SDL_Rect shown = box;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const SDL_Rect all{0, 0, outW, outH};
  SDL_Rect clip;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  // Corners left of or above the picture's edge would be rounded another way once moved into the
  // scratch texture: those keep to triangles, as does a part too large for it.
  constexpr int kMostScratch = 1024;
  const bool fits = box.x >= 0 && box.y >= 0 && box.w <= kMostScratch && box.h <= kMostScratch;
  if (!fits) {
    asTriangles();
    return;
  }
  Touch(box);
  if (SDL_IntersectRect(&shown, &all, &shown) == SDL_FALSE ||
      (clipped && SDL_IntersectRect(&shown, &clip, &shown) == SDL_FALSE)) {
    vertices_.clear();  // wholly outside what is drawn
    indices_.clear();
    return;
  }
  if (scratch_ == nullptr || scratchWidth_ < box.w || scratchHeight_ < box.h) {
    if (scratch_ != nullptr) SDL_DestroyTexture(scratch_);
    scratchWidth_ = std::max(scratchWidth_, std::max(box.w, 256));
    scratchHeight_ = std::max(scratchHeight_, std::max(box.h, 256));
    scratch_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchWidth_, scratchHeight_);
  }
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (scratch_ == nullptr || SDL_SetRenderTarget(renderer_, scratch_) != 0) {
    asTriangles();
    return;
  }
  for (SDL_Vertex& v : vertices_) {
    v.position.x -= static_cast<float>(box.x);
    v.position.y -= static_cast<float>(box.y);
  }
  const SDL_Rect inScratch{shown.x - box.x, shown.y - box.y, shown.w, shown.h};
  SDL_RenderSetClipRect(renderer_, &inScratch);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &inScratch);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_SetTextureColorMod(scratch_, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(scratch_, color.a);
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, scratch_, &inScratch, &shown);
}

}  // namespace frontend
