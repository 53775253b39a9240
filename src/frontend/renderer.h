// Draws the engine's scene: the interface canvases in their order (images with fill, colour,
// transparency, greyscale and shine; plain and rich texts), particle systems and skeletons, each
// as transformed triangles through SDL_RenderGeometry.
//
// A frame is prepared first (the draw list and a fingerprint of everything that shows), then drawn
// only when asked: the window compares fingerprints and skips frames whose picture is unchanged.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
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
  // Draws the prepared frame over the whole drawable (bars, canvas background, scene).
  void Draw();
  // After presenting: lets the caches settle.
  void EndFrame();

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
    int walkIndex = 0;     // depth-first place in the scene tree
    float alpha = 1;       // transparency groups above
    glm::mat4 toCanvas{1.0f};  // its object's placement, into canvas units
  };
  struct Step {
    int item = -1;   // index into items_
    int extra = -1;  // index into extras_
  };
  struct CachedText {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float left = 0, top = 0, scale = 1;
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
  std::unordered_map<std::string, std::shared_ptr<engine::Material>> materials_;  // particle materials by path
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int64_t frame_ = 0;

  void CollectExtras();
  void DrawItem(const engine::DrawItem& item);
  void DrawImage(const engine::DrawItem& item, const engine::Image& image);
  void DrawText(const engine::DrawItem& item, const engine::TextBase& text);
  void DrawParticles(const Extra& extra);
  void DrawSkeleton(const Extra& extra);
  void DrawHole(const engine::DrawItem& item, const engine::Image& image, const Rect& r, glm::vec4 colour,
                const std::shared_ptr<const engine::Texture>& texture, glm::vec4 uv, glm::vec2 drawn);
  void SetClip(const engine::DrawItem* item);
  // Emits a polygon given in fractions of `rect` (local units), through `toCanvas`.
  void Polygon(const std::vector<glm::vec2>& fractions, const Rect& rect, const glm::mat4& toCanvas, glm::vec4 uvRect,
               SDL_Color color, SDL_Texture* texture, SDL_BlendMode blend);
  void Submit(SDL_Texture* texture, SDL_BlendMode blend);
  std::shared_ptr<const engine::Sprite> SpriteAt(const std::string& path);
  const CachedText* TextPictureFor(const engine::TextBase& text, float scale);
};

// What the camera shows, as canvas units: world objects outside the canvases are seen through the
// main orthographic camera (the design's height spans twice its size).
glm::mat4 WorldToCanvas();

}  // namespace frontend
