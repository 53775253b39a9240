/*
 * Keeps finished rasters on disk, one file each, and hands them back on a later request. A hash of
 * the SVG's bytes, the size and the library's version names the file, so a lookup needs no index.
 * Keep writes a header and packed rows, then trims the folder; Find checks header, length and
 * checksum before giving out a surface. Calls share no state in memory and meet only in the
 * folder.
 */
#include "frontend/raster_store.h"

#include <SDL_image.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace frontend {
namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic{'J', 'C', 'R', 'A', 'S', 'T', '1', '\n'};
constexpr int kLargest = 4096;

// Goes to disk as raw memory, 8 + 4 + 4 + 8 + 8 = 32 bytes without gaps, in the machine's own byte
// order.
struct Header {
  std::array<char, 8> magic;
  uint32_t width;
  uint32_t height;
  uint64_t key;
  uint64_t checksum;
};

constexpr uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFFu)) * kFnvPrime;
  return h;
}

uint64_t KeyOf(std::string_view svg, int w, int h) {
  uint64_t key = kFnvBasis;
  for (const char c : svg) key = (key ^ static_cast<unsigned char>(c)) * kFnvPrime;
  const SDL_version* image = IMG_Linked_Version();
  // 640 x 480 gives 640 in the high half and 480 in the low. The 32-bit cast keeps a negative
  // height from spreading its sign over the width.
  key = Mix(key, static_cast<uint64_t>(w) << 32 | static_cast<uint32_t>(h));
  return Mix(key, static_cast<uint64_t>(image->major) << 16 | static_cast<uint64_t>(image->minor) << 8 | image->patch);
}

// Over the rows' pixels, a word at a time: cheap next to reading them.
uint64_t ChecksumOf(const SDL_Surface& s) {
  uint64_t h = kFnvBasis;
  // Leaves out the pitch's padding, so that surfaces with equal pixels but different strides
  // agree.
  const std::size_t row = static_cast<std::size_t>(s.w) * 4;
  for (int y = 0; y < s.h; ++y) {
    const auto* p = static_cast<const unsigned char*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    std::size_t i = 0;
    for (; i + 8 <= row; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, p + i, 8);
      h = (h ^ word) * kFnvPrime;
      // Multiplying carries differences only upwards; the shift brings high bits back down.
      h ^= h >> 29;
    }
    for (; i < row; ++i) h = (h ^ p[i]) * kFnvPrime;
  }
  return h;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

fs::path RasterStore::FileFor(uint64_t key) const { return folder_ / fmt::format("{:016x}.raster", key); }

// The caller owns the surface and frees it. Its size is the header's; w and h serve only the key.
SDL_Surface* RasterStore::Find(std::string_view svg, int w, int h) const {
  const uint64_t key = KeyOf(svg, w, h);
  const fs::path file = FileFor(key);
  File in(std::fopen(file.c_str(), "rb"));
  if (!in) return nullptr;
  Header header{};
  // The size is bounded before allocating: a damaged header can ask for at most 4096 x 4096 x 4
  // bytes, 64 MiB.
  if (std::fread(&header, sizeof header, 1, in.get()) != 1 || header.magic != kMagic || header.key != key ||
      header.width < 1 || header.height < 1 || header.width > kLargest || header.height > kLargest)
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width), static_cast<int>(header.height),
                                                  32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  const std::size_t row = static_cast<std::size_t>(s->w) * 4;
  bool ok = true;
  for (int y = 0; ok && y < s->h; ++y)
    ok = std::fread(static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, 1, row,
                    in.get()) == row;
  // A byte after the last row counts as damage too. The checksum runs only once every row was read
  // in full.
  ok = ok && std::fgetc(in.get()) == EOF && ChecksumOf(*s) == header.checksum;
  if (!ok) {
    SDL_FreeSurface(s);
    in.reset();
    std::error_code ec;
    fs::remove(file, ec);  // damaged: rastered again, and kept again
    return nullptr;
  }
  return s;
}

void RasterStore::Keep(std::string_view svg, int w, int h, const SDL_Surface& argb) const {
  if (argb.format == nullptr || argb.format->format != SDL_PIXELFORMAT_ARGB8888) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return;
  const uint64_t key = KeyOf(svg, w, h);
  const fs::path file = FileFor(key);
  // Written aside and moved into place: a reader never sees half a file, nor one cut short by a
  // crash (the checksum would catch it too).
  const fs::path aside =
      folder_ / fmt::format("{:016x}.{:x}.part", key, std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    File out(std::fopen(aside.c_str(), "wb"));
    if (!out) return;
    const Header header{kMagic, static_cast<uint32_t>(argb.w), static_cast<uint32_t>(argb.h), key, ChecksumOf(argb)};
    bool ok = std::fwrite(&header, sizeof header, 1, out.get()) == 1;
    const std::size_t row = static_cast<std::size_t>(argb.w) * 4;
    for (int y = 0; ok && y < argb.h; ++y)
      ok = std::fwrite(static_cast<const unsigned char*>(argb.pixels) + static_cast<std::ptrdiff_t>(y) * argb.pitch, 1,
                       row, out.get()) == row;
    // Buffered bytes may leave only here, so a full disk can first show now.
    ok = std::fflush(out.get()) == 0 && ok;
    if (!ok) {
      out.reset();
      fs::remove(aside, ec);
      return;
    }
  }
  // Replaces an earlier file of the same key; the block above has already closed the new one.
  fs::rename(aside, file, ec);
  if (ec) {
    fs::remove(aside, ec);
    return;
  }
  Trim();
}

void RasterStore::Trim() const {
  struct Kept {
    fs::path file;
    fs::file_time_type written;
    std::uintmax_t bytes;
  };
  std::vector<Kept> kept;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& f = it->path();
    // Kept apart from ec, which steers the loop: one file vanishing under another thread must not
    // end the walk.
    std::error_code e;
    const auto written = fs::last_write_time(f, e);
    if (e) continue;
    if (f.extension() == ".part") {
      // Left by a run that stopped while writing.
      if (now - written > std::chrono::hours(1)) fs::remove(f, e);
      continue;
    }
    if (f.extension() != ".raster") continue;
    const std::uintmax_t bytes = fs::file_size(f, e);
    if (e) continue;
    kept.push_back({f, written, bytes});
    total += bytes;
  }
  if (total <= mostBytes_) return;
  // By time of writing, not of last use, as Find leaves the time alone. With a limit of 24 MB and
  // files of 10, 9 and 8, oldest first, only the 10 goes: 27 becomes 17.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.written < b.written; });
  for (const Kept& k : kept) {
    if (total <= mostBytes_) break;
    std::error_code e;
    // A file that was not removed still counts, so the next oldest goes as well.
    if (fs::remove(k.file, e)) total -= k.bytes;
  }
}

}  // namespace frontend
