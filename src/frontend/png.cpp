/*
 * Moves pictures between files and tightly packed 32-bit ARGB pixels by way of SDL_image surfaces.
 * Both functions report failure by returning false with a message in `error`, and free the
 * surfaces they create.
 */
#include "frontend/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace frontend {

bool ReadPng(const std::filesystem::path& file, Picture& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) {
    error = "cannot read " + file.string() + ": " + IMG_GetError();
    return false;
  }
  // Files come in many layouts, palettes and plain RGB among them; after this a pixel is one
  // uint32_t with alpha on top. `out` is not touched until the conversion has succeeded.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) {
    error = "cannot convert " + file.string() + ": " + SDL_GetError();
    return false;
  }
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  // Copied row by row because the surface's pitch may include padding, which Picture does not
  // have.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)],
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch, static_cast<std::size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return true;
}

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  // The count must match exactly, as SDL is handed a bare pointer and would read past the end of a
  // shorter buffer.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    error = "no pixels to write to " + file.string();
    return false;
  }
  // The surface borrows the picture's pixels rather than copying them. Saving just reads them,
  // which makes the const_cast acceptable, and freeing the surface leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()), picture.width,
                                                      picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace frontend
