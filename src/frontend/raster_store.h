// Rasters of the larger SVGs kept in the data folder ("rasters/"), so that the next start copies
// them instead of rastering again: the title screen's backdrop alone takes longer to raster than
// the rest of the first frame. Keyed by the file's bytes, the size asked for and SDL_image's
// version, so a changed picture or rasteriser never meets an old raster; each copy carries a
// checksum, and one that fails it is rastered again. The folder is held to a few megabytes, the
// oldest going first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace frontend {

class RasterStore {
 public:
  // Pictures of fewer pixels raster in a few milliseconds: not worth a file.
  static constexpr int64_t kSmallest = 160000;
  static constexpr std::uintmax_t kMostBytes = 24u << 20;

  explicit RasterStore(std::filesystem::path folder, std::uintmax_t mostBytes = kMostBytes)
      : folder_(std::move(folder)), mostBytes_(mostBytes) {}

  // The ARGB raster of `svg` (a file's bytes) asked for at w x h, kept earlier; null when there is
  // none or it does not check out. Safe on any thread.
  SDL_Surface* Find(std::string_view svg, int w, int h) const;
  // Keeps `argb` (ARGB8888) as the raster of `svg` at w x h. Safe on any thread; a failure only
  // means the next start rasters it again.
  void Keep(std::string_view svg, int w, int h, const SDL_Surface& argb) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::uintmax_t mostBytes_;

  std::filesystem::path FileFor(uint64_t key) const;
  void Trim() const;
};

}  // namespace frontend
