#include "frontend/textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/engine.h"

namespace frontend {
namespace {

constexpr int kMaxRaster = 4096;

// Marks the textures whose every pixel is opaque; only the address matters.
char kOpaqueTag = 0;

// Rewrites straight-alpha ARGB pixels in place as the variant wants; true when every pixel is opaque.
bool Convert(SDL_Surface* s, Variant variant) {
  uint32_t all = 0xFFu;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      all &= a;
      if (variant == Variant::Normal) continue;
      if (variant == Variant::Silhouette) {
        row[x] = (a << 24) | 0xFFFFFFu;
        continue;
      }
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;  // luminance, Rec. 601 weights
      row[x] = (a << 24) | (l << 16) | (l << 8) | l;
    }
  }
  return all == 0xFFu;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
#ifndef __EMSCRIPTEN__
  // The page keeps its files in memory: there a kept raster would only cost it twice.
  if (const engine::Engine* engine = engine::Engine::TryCurrent(); engine != nullptr && !engine->dataDir().empty())
    store_ = std::make_unique<RasterStore>(engine->dataDir() / "rasters");
#endif
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) Release(e);
  for (SDL_Texture*& t : white_)
    if (t != nullptr) SDL_DestroyTexture(t);
  if (spot_ != nullptr) SDL_DestroyTexture(spot_);
}

void TextureCache::Release(Entry& e) {
  for (SDL_Texture*& t : e.variants) {
    if (t == nullptr) continue;
    SDL_DestroyTexture(t);
    released_.push_back(t);
    t = nullptr;
    ++releases_;
  }
}

SDL_Surface* TextureCache::Decode(const engine::Texture& texture, float scale) {
  SDL_Surface* loaded = nullptr;
  if (texture.format() == engine::Texture::Format::Svg) {
    const int w = std::clamp(static_cast<int>(std::lround(static_cast<float>(texture.width()) * scale)), 1, kMaxRaster);
    const int h =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(texture.height()) * scale)), 1, kMaxRaster);
    if (SDL_RWops* rw = SDL_RWFromFile(texture.file().c_str(), "rb")) {
      loaded = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    loaded = IMG_Load(texture.file().c_str());
  }
  if (loaded == nullptr) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

SDL_Texture* TextureCache::Upload(SDL_Surface* surface, Variant variant) {
  const bool opaque = Convert(surface, variant);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (t != nullptr) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (opaque) SDL_SetTextureUserData(t, &kOpaqueTag);
  }
  return t;
}

bool TextureCache::Opaque(SDL_Texture* t) { return t != nullptr && SDL_GetTextureUserData(t) == &kOpaqueTag; }

void TextureCache::MarkOpaque(SDL_Texture* t) {
  if (t != nullptr) SDL_SetTextureUserData(t, &kOpaqueTag);
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const engine::Texture>& texture, glm::vec2 drawnPixels,
                               Variant variant) {
  if (!texture) return White(variant);
  Entry& e = entries_[texture.get()];
  if (e.owner.expired() && (e.rasterScale > 0 || e.failed)) {
    // A new texture at the address of one that went away.
    Release(e);
    e = Entry{};
  }
  e.owner = texture;
  if (e.failed) return nullptr;
  const bool svg = texture->format() == engine::Texture::Format::Svg;
  float want = 1;
  if (svg && texture->width() > 0 && texture->height() > 0) {
    want = std::max(drawnPixels.x / static_cast<float>(texture->width()),
                    drawnPixels.y / static_cast<float>(texture->height()));
    const float cap =
        static_cast<float>(kMaxRaster) / static_cast<float>(std::max(texture->width(), texture->height()));
    want = std::clamp(want, 1.0f / 64, cap);
  }
  e.wantedScale = std::max(e.wantedScale, want);
  if (e.stale || e.rasterScale <= 0) {
    Release(e);
    e.stale = false;
    // At the size drawn, so that a still picture is copied pixel for pixel; while it grows, a
    // little larger, so that a pop tween does not redo it every few frames.
    float scale = 1;
    if (svg) {
      scale = e.target > 0 ? e.target : e.wantedScale;
      if (e.headroom) scale *= 1.1f;
      const float cap = static_cast<float>(kMaxRaster) /
                        static_cast<float>(std::max(1, std::max(texture->width(), texture->height())));
      scale = std::clamp(scale, 1.0f / 64, std::max(cap, 1.0f / 64));
    }
    e.rasterScale = scale;
    e.largest = std::max(e.largest, scale);
    e.target = 0;
    e.headroom = false;
  }
  SDL_Texture*& slot = e.variants[static_cast<int>(variant)];
  if (slot == nullptr) {
    if (batching_ && svg) {
      Note(texture, variant, e.rasterScale);
      return nullptr;
    }
    Fill(e, *texture, variant, Rasterise(*texture, e.rasterScale, nullptr));
  }
  return slot;
}

void TextureCache::Fill(Entry& e, const engine::Texture& texture, Variant variant, const Raster& raster) {
  SDL_Surface* surface = raster.surface;
  if (surface == nullptr) {
    std::fprintf(stderr, "jiachu: cannot decode the picture %s: %s\n", texture.file().c_str(), raster.error.c_str());
    e.failed = true;
    return;
  }
  ++rasterisations_;
  if (raster.kept) ++keptCopies_;
  SDL_Texture*& slot = e.variants[static_cast<int>(variant)];
  if (slot == nullptr) slot = Upload(surface, variant);
  SDL_FreeSurface(surface);
}

namespace {

// Cores for rastering beside the one drawing; none in the page, which has no threads.
std::size_t RasterHelpers() {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  constexpr std::size_t kMost = 6;
  return std::min<std::size_t>(kMost, std::max(2u, std::thread::hardware_concurrency()) - 1);
#endif
}

}  // namespace

TextureCache::Raster TextureCache::Rasterise(const engine::Texture& texture, float scale, const RasterStore* store) {
  Raster r;
  const int w = std::clamp(static_cast<int>(std::lround(static_cast<float>(texture.width()) * scale)), 1, kMaxRaster);
  const int h = std::clamp(static_cast<int>(std::lround(static_cast<float>(texture.height()) * scale)), 1, kMaxRaster);
  std::string svg;
  if (store != nullptr && texture.format() == engine::Texture::Format::Svg &&
      static_cast<int64_t>(w) * h >= RasterStore::kSmallest) {
    if (std::FILE* in = std::fopen(texture.file().c_str(), "rb")) {
      char chunk[8192];
      for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) svg.append(chunk, got);
      std::fclose(in);
    }
  }
  if (svg.empty()) {
    r.surface = Decode(texture, scale);
    if (r.surface == nullptr) r.error = IMG_GetError();
    return r;
  }
  if ((r.surface = store->Find(svg, w, h)) != nullptr) {
    r.kept = true;
    return r;
  }
  // From the bytes just read, as Decode would from the file.
  if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
    if (SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h)) {
      r.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
    SDL_RWclose(rw);
  }
  if (r.surface == nullptr) {
    r.error = IMG_GetError();
    return r;
  }
  store->Keep(svg, w, h, *r.surface);
  return r;
}

void TextureCache::Note(const std::shared_ptr<const engine::Texture>& texture, Variant variant, float scale) {
  for (const Pending& p : pending_)
    if (p.texture.get() == texture.get() && p.variant == variant) return;
  Pending& p = pending_.emplace_back(Pending{texture, variant, scale, {}, {}});
  if (started_ >= RasterHelpers()) return;
  try {
    p.early = std::async(std::launch::async,
                         [texture, scale, store = store_.get()] { return Rasterise(*texture, scale, store); });
    ++started_;
  } catch (const std::system_error&) {
    // No thread to be had: it waits for the end of the batch.
  }
}

void TextureCache::EndBatch() {
  batching_ = false;
  if (pending_.empty()) return;
  // The rest, shared out between this core and a few more; the textures are made here, on the
  // renderer's thread.
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < pending_.size(); ++i)
    if (!pending_[i].early.valid()) rest.push_back(i);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next++) < rest.size();) {
      Pending& p = pending_[rest[k]];
      p.done = Rasterise(*p.texture, p.scale, store_.get());
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k + 1 < rest.size() && k < RasterHelpers(); ++k) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& t : threads) t.join();
  for (Pending& p : pending_) {
    if (p.early.valid()) p.done = p.early.get();
    Fill(entries_[p.texture.get()], *p.texture, p.variant, p.done);
  }
  pending_.clear();
  started_ = 0;
}

SDL_Texture* TextureCache::White(Variant variant) {
  SDL_Texture*& t = white_[static_cast<int>(variant)];
  if (t == nullptr) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    t = Upload(s, variant);
    SDL_FreeSurface(s);
  }
  return t;
}

SDL_Texture* TextureCache::Spot() {
  if (spot_ == nullptr) {
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    for (int y = 0; y < kSize; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kSize; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
        row[x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | 0xFFFFFFu;
      }
    }
    spot_ = Upload(s, Variant::Normal);
    SDL_FreeSurface(s);
  }
  return spot_;
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.owner.expired()) {
      Release(e);
      it = entries_.erase(it);
      continue;
    }
    if (e.rasterScale > 0 && e.wantedScale > 0 && !e.failed && !e.stale) {
      // Redone when drawn over 15 % larger than rastered (it would blur), or under half while it
      // holds that size (memory). A picture on its way between sizes (a pop, a zoom) is left as it
      // is on the way down, and on the way up goes straight back to the largest raster it had: a
      // pop-up shown again rasters nothing while it scales in.
      const float raster = e.rasterScale;
      const bool grows = e.wantedScale > raster * 1.15f;
      const bool holds = std::fabs(e.wantedScale - e.lastDrawn) <= e.wantedScale * 0.005f;
      if (grows || (holds && e.wantedScale < raster * 0.5f)) {
        if (auto owner = e.owner.lock(); owner && owner->format() == engine::Texture::Format::Svg) {
          const bool known = grows && e.wantedScale <= e.largest;
          e.stale = true;
          e.target = known ? e.largest : e.wantedScale;
          e.headroom = grows && !known;
        }
      }
    }
    // A picture shown at several sizes may be drawn at only one of them in a frame (the window
    // redraws what changed), and a figure's part changes size with its pose: the largest is
    // remembered until it has been drawn smaller, at one size, a while.
    constexpr int kRecentFrames = 120;
    if (e.wantedScale >= e.recentHigh) {
      e.recentHigh = e.wantedScale;
      e.sinceHigh = 0;
    } else if (e.wantedScale > 0) {
      if (std::fabs(e.wantedScale - e.heldAt) > e.heldAt * 0.005f) {
        e.heldAt = e.wantedScale;
        e.sinceHigh = 0;
      } else if (++e.sinceHigh > kRecentFrames) {
        e.recentHigh = e.wantedScale;
        e.sinceHigh = 0;
      }
    }
    e.lastDrawn = e.wantedScale;
    e.wantedScale = 0;
    ++it;
  }
}

bool TextureCache::Settle() {
  bool any = false;
  for (auto& [key, e] : entries_) {
    if (e.failed || e.stale || e.rasterScale <= 0 || e.lastDrawn <= 0) continue;
    if (std::fabs(e.lastDrawn - e.rasterScale) <= e.rasterScale * 0.005f) continue;
    // Not smaller while it is still drawn larger elsewhere, or a picture shown at several sizes
    // would be rastered anew at every still moment.
    if (e.lastDrawn < e.rasterScale && e.recentHigh >= e.rasterScale * 0.995f) continue;
    auto owner = e.owner.lock();
    if (!owner || owner->format() != engine::Texture::Format::Svg) continue;
    e.stale = true;
    // At the largest it was drawn at lately: a figure's part changes size with its pose, and one
    // settled at the last pose's size would be redone at the next still moment, at another.
    e.target = std::max(e.lastDrawn, e.recentHigh);
    e.headroom = false;
    any = true;
  }
  if (any) ++generation_;
  return any;
}

}  // namespace frontend
