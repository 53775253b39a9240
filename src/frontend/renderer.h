// Draws the engine's scene: the interface canvases in their order (images with fill, colour,
// transparency, greyscale and shine; plain and rich texts), particle systems and skeletons.
// Whatever lands on screen as an upright rectangle of one colour (most pictures, straight fills,
// every label) goes as a copy of a texture rectangle, which every renderer does fastest (SDL's
// software one above all); turned, mirrored or odd shapes and colours per vertex go as triangles
// through SDL_RenderGeometry.
//
// A frame is prepared first (the draw list and a fingerprint of everything that shows), then drawn
// only when asked: the window compares fingerprints and skips frames whose picture is unchanged.
// The window's picture is kept between frames, and a frame in which only a few things changed
// (the figures' idle loops over the still kitchen) redraws only the rectangles they covered before
// and cover now: whatever lies in such a rectangle is drawn again there, in order, clipped to it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/geometry.h"
#include "frontend/text.h"
#include "frontend/textures.h"
#include "platform/ui.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
struct PartPose;
class Sprite;
class Material;
}  // namespace engine

namespace frontend {

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Collects what the current engine shows through `view`; returns its fingerprint.
  uint64_t Prepare(const ViewTransform& view);
  // The prepared frame's fingerprint without the figures' poses: unchanged while only the
  // skeletons' loops move.
  uint64_t stillFingerprint() const { return still_; }
  // Draws the prepared frame over the whole drawable (bars, canvas background, scene).
  void Draw();
  // Brings the picture kept for the window up to the prepared frame, redrawing only where it
  // changed, and leaves it on the window's target for presenting. SDL's software renderer keeps
  // the window's pixels between frames, and so does a page's canvas that keeps its drawing buffer;
  // other renderers draw into a texture of ours that is copied to the window. Everything is drawn after Forget(), and
  // when the view, the rasters, the order of what shows or half the window changed.
  void DrawChanges();
  // The kept picture is lost (the window was resized, the device reset).
  void Forget() { kept_ = false; }
  // Where the picture is kept: on the window's own pixels (true), which must then stay from one
  // frame to the next, or in a texture of ours (false). Unless told, on the window with SDL's
  // software renderer only.
  void KeepOnWindow(bool onWindow) { keepOnWindow_ = onWindow; }
  // Turned figure parts as SDL's own tinted, blended triangles (true) rather than laid into a
  // scratch texture and blended from there, as SDL's software renderer has them. For checks.
  void TurnedPartsAsTriangles(bool asTriangles) { partsAsTriangles_ = asTriangles; }
  // The kept picture's pixels (ARGB8888, `width` x `height`, rows from the top); false before
  // anything was kept. For checking it against the frame drawn whole.
  bool ReadKept(std::vector<uint32_t>& pixels, int& width, int& height);
  // The prepared frame drawn whole where the picture is kept, with the stretched pictures there
  // are (none made for it): what DrawChanges must have left there. For checks.
  void RedrawKeptWhole();
  // False when a raster was redone while the last DrawChanges drew (a picture asked at a larger
  // size by a later step): parts drawn before it show the old raster until the next frame, which
  // is drawn whole.
  bool drewSettled() const { return settled_; }
  // Pixels the last DrawChanges redrew.
  int64_t redrawnPixels() const { return redrawnPixels_; }
  // Where: the rectangles the last DrawChanges drew on, in the window's pixels.
  const std::vector<SDL_Rect>& redrawnRects() const { return redrawn_; }
  // The picture is kept on the window's own pixels (known after the first DrawChanges).
  bool keptOnWindow() const { return windowKeepsPixels_; }
  // While only the figures' idle loops move, the window steps them: each figure on a looping clip
  // is posed as it was at the last multiple of `period` seconds of its clock, with its clip time on
  // a grid of about `period` that fits the loop whole, so that every loop goes through the same
  // few poses. DrawChanges then keeps the picture of each pose over what lies beneath it and copies
  // it back in one piece the next time round, instead of blending the figure's parts again. 0: the
  // poses follow the clock and the pictures go.
  void StepFigures(double period);
  // Some figure is drawn in a stepped pose.
  bool stepsFigures() const { return !stepped_.empty(); }
  // Figures, and rectangles, DrawChanges copied back whole so far.
  int64_t figuresCopied() const { return figuresCopied_; }
  int64_t rectanglesCopied() const { return rectsCopied_; }
  // After presenting: lets the caches settle.
  void EndFrame();
  // On a frame that was not drawn: pictures and labels last drawn at another size than they were
  // rastered at are redone at that size, and the next Prepare's fingerprint changes so that they
  // show. True when there is something to redo.
  bool Settle();

  std::size_t itemCount() const { return items_.size(); }
  std::size_t textCacheSize() const { return texts_.size(); }
  TextureCache& textures() { return textures_; }

 private:
  // Something drawn that is not an interface graphic, placed among the canvases' items.
  struct Extra {
    const engine::ParticleSystem* particles = nullptr;
    const engine::SkeletonAnimation* skeleton = nullptr;
    bool onCanvas = false;
    int sortingOrder = 0;
    int walkIndex = 0;                                    // depth-first place in the scene tree
    float alpha = 1;                                      // transparency groups above
    glm::mat4 toCanvas{1.0f};                             // its object's placement, into canvas units
    const std::vector<engine::PartPose>* pose = nullptr;  // a skeleton's, as drawn
    bool stepped = false;                                 // on the grid of StepFigures
  };
  struct Step {
    int item = -1;   // index into items_
    int extra = -1;  // index into extras_
  };
  // One step as it shows: what draws it, a fingerprint of its look, and the pixels it covers.
  struct Mark {
    const void* who = nullptr;  // the graphic, particle system or skeleton
    uint64_t look = 0;
    SDL_Rect box{0, 0, 0, 0};  // empty: nothing shows
    bool stretched = false;    // a copy at another size than its raster: a clip may shift its texels
  };
  struct CachedText {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float left = 0, top = 0, scale = 1;
    int64_t lastUsed = 0;
  };

  // A picture stretched once to the size it shows: `source`'s texels `from`, to w x h pixels.
  struct StretchKey {
    const SDL_Texture* source = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // of the source
    int width = 0, height = 0;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchHash {
    std::size_t operator()(const StretchKey& k) const;
  };
  struct Stretch {
    SDL_Texture* texture = nullptr;
    int64_t lastUsed = 0;
  };

  // A figure's stepped pose, worked out again when its step moves.
  struct SteppedPose {
    const void* data = nullptr;
    const void* clip = nullptr;
    long step = -1;
    int64_t seen = 0;
    std::vector<engine::PartPose> pose;
  };
  // The picture of a figure in one pose over what lay beneath it, as DrawChanges drew it.
  struct Composite {
    SDL_Texture* texture = nullptr;
    SDL_Rect box{0, 0, 0, 0};
    uint64_t under = 0;  // what lay beneath (LookIn)
    int64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  TextureCache textures_;
  ViewTransform view_;
  std::vector<engine::DrawItem> items_;
  std::vector<Extra> extras_;
  std::vector<Step> order_;
  std::unordered_map<std::string, CachedText> texts_;
  std::unordered_map<std::string, std::shared_ptr<const engine::Sprite>> sprites_;  // by path; null: missing
  std::unordered_map<std::string, std::shared_ptr<engine::Material>> materials_;    // particle materials by path
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int64_t frame_ = 0;
  float drawnViewScale_ = 0;   // of the last drawn frame
  bool textsStepped_ = false;  // labels drawn at a stepped size while the window's scale changed
  uint64_t generation_ = 0;
  uint64_t still_ = 0;
  uint64_t whole_ = 0;       // of what changes every step at once: view, rasters
  std::vector<Mark> marks_;  // per step of order_
  // The screen whose pictures RasterAhead last asked for.
  uint64_t aheadWhole_ = 0;
  std::vector<const void*> aheadWho_;
  // The kept picture: what it shows, per step.
  std::vector<Mark> shown_;
  uint64_t shownWhole_ = 0;
  std::size_t shownFirst_ = 0;
  bool kept_ = false;
  bool windowKeepsPixels_ = false;
  std::optional<bool> keepOnWindow_;
  SDL_Texture* layer_ = nullptr;    // the kept picture, where the window does not keep its own
  SDL_Texture* scratch_ = nullptr;  // where a turned figure part is laid down before it is blended
  int scratchWidth_ = 0, scratchHeight_ = 0;
  bool partsAsTriangles_ = false;
  int layerWidth_ = 0, layerHeight_ = 0;
  int64_t redrawnPixels_ = 0;
  std::vector<SDL_Rect> dirty_;
  std::vector<SDL_Rect> redrawn_;
  std::unordered_map<StretchKey, Stretch, StretchHash> stretches_;
  std::unordered_map<StretchKey, int64_t, StretchHash> asked_;  // the frame a stretch was first asked for
  int64_t stretchedBytes_ = 0;
  double stepPeriod_ = 0;
  std::unordered_map<const engine::SkeletonAnimation*, SteppedPose> stepped_;
  std::unordered_map<uint64_t, Composite> composites_;  // by the figure and its look
  std::unordered_map<uint64_t, Composite> rects_;       // redrawn rectangles, by what shows in them
  int64_t rectsCopied_ = 0;
  int64_t compositeBytes_ = 0;
  int64_t figuresCopied_ = 0;
  bool composing_ = false;  // DrawChanges may keep and copy figures' pictures
  std::vector<uint32_t> readBack_;
  uint64_t stretchedReleases_ = 0;  // the texture cache's count when they were checked
  uint64_t stretchChanges_ = 0;     // stretches made and dropped
  bool makeStretches_ = true;
  bool software_ = false;                         // SDL's software renderer
  Uint32 keptFormat_ = SDL_PIXELFORMAT_ARGB8888;  // of the figures' and rectangles' kept pictures
  bool settled_ = true;
  // While a step draws: the pixels it touches, and the rectangle everything is clipped to.
  SDL_Rect touched_{0, 0, 0, 0};
  bool stretched_ = false;
  bool measuring_ = false;  // only find out what a step would touch
  std::optional<SDL_Rect> stepClip_;
  const SDL_Rect* limit_ = nullptr;
  // Kept between frames so that a frame allocates nothing once the screen has been seen.
  std::string textKey_;
  std::vector<glm::vec2> fillPolygon_;
  // A figure or effect of the scene tree, whether it shows or not.
  struct Figure {
    engine::GameObject* object = nullptr;
    const engine::Component* component = nullptr;
    const engine::ParticleSystem* particles = nullptr;
    const engine::SkeletonAnimation* skeleton = nullptr;
    int walkIndex = 0;
  };
  std::vector<Figure> figures_;
  std::unordered_map<const engine::GameObject*, int> walkOf_;  // every object's place in the walk
  bool foundFigures_ = false;
  uint64_t foundTree_ = 0, foundComponents_ = 0;
  std::vector<int> world_, onCanvas_, insertAt_;
  std::vector<std::size_t> pending_;

  // Finds the figures and effects again when the tree or some object's components changed.
  void FindFigures();
  void CollectExtras();
  // Where drawing starts: the last opaque picture over the whole canvas, else the first step.
  std::size_t FirstShown();
  // Bars, canvas and the steps from `first`, all of it or only what falls in `limit`.
  void Paint(std::size_t first, const SDL_Rect* limit);
  void DrawStep(std::size_t step);
  // The pose a skeleton is drawn in: its own, or its stepped one (then `stepped`).
  const std::vector<engine::PartPose>& PoseFor(const engine::SkeletonAnimation& skeleton, bool& stepped);
  // A stepped figure in Paint: its kept picture copied back when what lies beneath is as it was,
  // else drawn and, when the whole of it was drawn, kept.
  void PaintFigure(std::size_t first, std::size_t step);
  // What the steps from `first` up to `end` show within `box`. With `keepable`, 0 when that cannot
  // be kept (a stretched picture there may land a pixel apart when drawn cut).
  uint64_t LookIn(std::size_t first, std::size_t end, const SDL_Rect& box, bool keepable) const;
  void KeepFigure(uint64_t key, std::size_t first, std::size_t step);
  // A rectangle of DrawChanges: while the figures step, copied back as it was painted when all
  // that shows in it looks as it did then, else painted and kept.
  void PaintKept(std::size_t first, const SDL_Rect& d);
  void Store(std::unordered_map<uint64_t, Composite>& into, uint64_t key, const SDL_Rect& box, uint64_t under);
  void ForgetFigures();
  // The pixel format kept pictures are stored in: where they are copied to.
  Uint32 KeptFormat() const;
  void Touch(SDL_Rect r);
  void AddDirty(SDL_Rect r, int width, int height);
  // An opaque picture over the whole canvas, drawn plainly: nothing before it shows. With
  // `shapeOnly`, one that would be if its picture had no see-through pixel (nothing is rastered).
  bool CoversCanvas(const engine::DrawItem& item, bool shapeOnly = false);
  // Before a frame drawn whole: the SVGs it shows that have no raster yet, rastered side by side.
  void RasterAhead();
  void DrawItem(const engine::DrawItem& item);
  void DrawImage(const engine::DrawItem& item, const engine::Image& image);
  void DrawText(const engine::DrawItem& item, const engine::TextBase& text);
  void DrawParticles(const Extra& extra);
  void DrawSkeleton(const Extra& extra);
  void DrawHole(const engine::DrawItem& item, const engine::Image& image, const Rect& r, glm::vec4 colour,
                const std::shared_ptr<const engine::Texture>& texture, glm::vec4 uv, glm::vec2 drawn);
  // The box lo..hi (fractions of the image) widened to whole pixels, when the image lands upright.
  bool HoleBox(const engine::DrawItem& item, const Rect& r, glm::vec2 lo, glm::vec2 hi, glm::vec2& boxLo,
               glm::vec2& boxHi) const;
  // An overlay's four bands around the box lo..hi, as plain copies where they land upright.
  void DrawBands(const engine::DrawItem& item, const Rect& r, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv,
                 SDL_Color colour, SDL_Texture* texture);
  // Clips to the item's mask (and the rectangle being redrawn); false when nothing of it can show.
  bool SetClip(const engine::DrawItem* item);
  // Emits a polygon given in fractions of `rect` (local units), through `toCanvas`.
  void Polygon(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas, glm::vec4 uvRect,
               SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend);
  // The same as one copy of a texture rectangle when it lands on screen as an upright rectangle;
  // false when it has to go as triangles.
  bool Copy(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas, glm::vec4 uvRect,
            SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend);
  // An upright polygon of another shape as copies where it covers whole quarters, triangles
  // elsewhere; false when it is not upright.
  bool Split(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas, glm::vec4 uvRect,
             SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend);
  void Triangles(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas, glm::vec4 uvRect,
                 SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend, bool submit = true);
  // One part of a figure, blended over the picture.
  void DrawPart(const Rect& quad, const glm::mat4& toCanvas, glm::vec4 uv, SDL_Color color, SDL_Texture* texture);
  // The pixels whose centres lie in the fractions lo..hi of `rect`, when it lands upright on screen
  // (with its corners in pixels, bottom left and top right).
  bool PixelRect(glm::vec2 lo, glm::vec2 hi, const Rect& rect, const glm::mat4& toCanvas, SDL_Rect& out, glm::vec2& low,
                 glm::vec2& high) const;
  // The whole pixels the queued vertices can cover (there must be some).
  SDL_Rect VerticesBox() const;
  void Submit(SDL_Texture* texture, SDL_BlendMode blend);
  // `source`'s texels `from` stretched to w x h pixels; null when that cannot be made.
  SDL_Texture* StretchedFor(SDL_Texture* source, const SDL_Rect& from, int w, int h);
  void ForgetStretched(const SDL_Texture* source);
  // Drops the stretches of the pictures the texture cache let go since the last call.
  void DropGoneStretches();
  // A step drawn through SDL's stretch (not a stretched copy) cut by a rectangle just redrawn.
  bool StretchedCut(std::size_t first, int width, int height) const;
  std::shared_ptr<const engine::Sprite> SpriteAt(const std::string& path);
  const CachedText* TextPictureFor(const engine::TextBase& text, float scale);
};

// The renderer for a window: a graphics card's when there is one; otherwise SDL's software
// renderer, which costs less CPU than an OpenGL that rasterises on the CPU itself (llvmpipe and
// the like), writing straight to the window. An SDL_RENDER_DRIVER hint is followed as given.
// Null when none can be made (SDL_GetError says why).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync);

// What the camera shows, as canvas units: world objects outside the canvases are seen through the
// main orthographic camera (the design's height spans twice its size).
glm::mat4 WorldToCanvas();

}  // namespace frontend
