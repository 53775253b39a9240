#include "frontend/textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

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
  ++rasterisations_;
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
    e.target = 0;
    e.headroom = false;
  }
  SDL_Texture*& slot = e.variants[static_cast<int>(variant)];
  if (slot == nullptr) {
    SDL_Surface* surface = Decode(*texture, e.rasterScale);
    if (surface == nullptr) {
      std::fprintf(stderr, "jiachu: cannot decode the picture %s: %s\n", texture->file().c_str(), IMG_GetError());
      e.failed = true;
      return nullptr;
    }
    slot = Upload(surface, variant);
    SDL_FreeSurface(surface);
  }
  return slot;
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
      // Redone when drawn over 15 % larger than rastered (it would blur) or under half (memory).
      const float raster = e.rasterScale;
      const bool grows = e.wantedScale > raster * 1.15f;
      if (grows || e.wantedScale < raster * 0.5f) {
        if (auto owner = e.owner.lock(); owner && owner->format() == engine::Texture::Format::Svg) {
          e.stale = true;
          e.target = e.wantedScale;
          e.headroom = grows;
        }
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
    auto owner = e.owner.lock();
    if (!owner || owner->format() != engine::Texture::Format::Svg) continue;
    e.stale = true;
    e.target = e.lastDrawn;
    e.headroom = false;
    any = true;
  }
  if (any) ++generation_;
  return any;
}

}  // namespace frontend
