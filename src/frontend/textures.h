// Decoded pictures on the renderer: PNG files through SDL_image, SVG files rasterised at the size
// they are drawn (again when that size changes a lot, and once more at the exact size when it
// stops changing, so a still picture is copied pixel for pixel), plus the grey and
// white-silhouette forms the effects draw with. Keyed by the engine's texture objects, forgotten
// when those go.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/raster_store.h"
#include "platform/sprite.h"

namespace frontend {

enum class Variant { Normal = 0, Grey = 1, Silhouette = 2 };

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture to draw `texture` with when the whole of it covers about `drawnPixels` on screen.
  // Null when the file cannot be decoded (said once).
  SDL_Texture* Get(const std::shared_ptr<const engine::Texture>& texture, glm::vec2 drawnPixels,
                   Variant variant = Variant::Normal);
  // Between the two, Get answers null for every SVG not rastered yet and notes it instead; the end
  // rasters all of them side by side on other cores and makes their textures. A screen drawn for the
  // first time (the start, a pop-up's first showing) then waits for its largest picture, not the sum.
  void BeginBatch() { batching_ = true; }
  void EndBatch();
  // A 1 x 1 white texture, for images without a picture.
  SDL_Texture* White(Variant variant = Variant::Normal);
  bool IsWhite(const SDL_Texture* t) const {
    return t != nullptr && (t == white_[0] || t == white_[1] || t == white_[2]);
  }
  // A soft round spot, for particles without a picture.
  SDL_Texture* Spot();
  // True when every pixel of a texture made here is fully opaque (it can be drawn without blending).
  static bool Opaque(SDL_Texture* t);
  // Says so of a texture made elsewhere from an opaque one.
  static void MarkOpaque(SDL_Texture* t);

  // After each drawn frame: SVGs drawn much larger than their raster, or much smaller while they
  // keep that size, are redone on their next use; entries whose texture is gone are dropped.
  void EndFrame();
  // While the picture stands still: SVGs last drawn at another size than their raster are marked
  // to be redone at that size, or at the largest they were drawn at lately where that is larger
  // (a figure's part, whose size goes with its pose). True when any was (the screen is then worth
  // drawing again).
  bool Settle();
  // Changes whenever a raster is redone, so that a fingerprint of the screen can include it.
  uint64_t generation() const { return generation_; }
  std::size_t size() const { return entries_.size(); }
  int rasterisations() const { return rasterisations_; }
  // Of those, the ones copied from rasters kept by an earlier run (raster_store.h).
  int keptCopies() const { return keptCopies_; }
  // Changes whenever a texture made here goes (a new one may come at its address).
  uint64_t releases() const { return releases_; }
  // The textures that went since the last call (their addresses, which new ones may take).
  std::vector<const SDL_Texture*> TakeReleased() { return std::exchange(released_, {}); }

 private:
  struct Entry {
    std::weak_ptr<const engine::Texture> owner;
    SDL_Texture* variants[3] = {nullptr, nullptr, nullptr};
    float rasterScale = 0;  // raster pixels per texture pixel (SVG); 1 for PNG
    float wantedScale = 0;  // the largest asked for since the last EndFrame
    float lastDrawn = 0;    // the largest asked for in the last drawn frame
    float target = 0;       // the scale a stale raster is redone at (0: whatever is asked)
    float largest = 0;      // the largest scale it was rastered at
    bool headroom = false;  // redo it a little larger: it is growing
    float recentHigh = 0;   // the largest asked for lately (see EndFrame)
    int sinceHigh = 0;      // frames drawn smaller since, at about heldAt
    float heldAt = 0;       // the size it is drawn at while smaller than recentHigh
    bool failed = false;
    bool stale = false;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<const engine::Texture*, Entry> entries_;
  SDL_Texture* white_[3] = {nullptr, nullptr, nullptr};
  SDL_Texture* spot_ = nullptr;
  int rasterisations_ = 0;
  int keptCopies_ = 0;
  // Where a screen's first rasters are kept for the next run; none without a data folder.
  std::unique_ptr<const RasterStore> store_;
  uint64_t generation_ = 0;
  uint64_t releases_ = 0;
  std::vector<const SDL_Texture*> released_;

  struct Raster {
    SDL_Surface* surface = nullptr;
    std::string error;  // SDL's errors belong to the thread that met them
    bool kept = false;  // copied from the store
  };
  // An SVG asked for in a batch: the first few start rastering at once, on other cores, while the
  // batch goes on (laying out texts, say); the rest wait for its end.
  struct Pending {
    std::shared_ptr<const engine::Texture> texture;
    Variant variant;
    float scale;
    std::future<Raster> early;
    Raster done;
  };
  bool batching_ = false;
  std::vector<Pending> pending_;
  std::size_t started_ = 0;

  // Reads nothing of the cache: safe on another thread.
  static SDL_Surface* Decode(const engine::Texture& texture, float scale);
  // As Decode, through the store when one is given: a large SVG kept there is copied, one rastered
  // is kept.
  static Raster Rasterise(const engine::Texture& texture, float scale, const RasterStore* store);
  void Note(const std::shared_ptr<const engine::Texture>& texture, Variant variant, float scale);
  // The raster becomes the variant's texture, or the entry fails (said once).
  void Fill(Entry& e, const engine::Texture& texture, Variant variant, const Raster& raster);
  SDL_Texture* Upload(SDL_Surface* surface, Variant variant);
  void Release(Entry& e);
};

}  // namespace frontend
