// Fonts found through fontconfig (a CJK face by default) and text laid out into pictures: rich
// runs, alignment, wrapping at Chinese characters and at spaces between Latin words, line spacing
// and the two overflow modes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui.h"

namespace frontend {

struct FontFace {
  std::string file;
  int index = 0;
  bool syntheticBold = false;  // no bold face of the family: embolden the regular one
  bool operator<(const FontFace& o) const { return std::tie(file, index) < std::tie(o.file, o.index); }
};

#ifdef JIACHU_WEB
// Where the web page packs its fonts (regular.otf, bold.otf).
inline constexpr const char* kPackedFontFolder = "/fonts";
#endif

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False when no font could be found (texts are then not drawn); `problem` says why.
  bool ok() const { return !defaultFace_.file.empty(); }
  const std::string& problem() const { return problem_; }
  const FontFace& defaultFace() const { return defaultFace_; }

  // The face for a family ("" is the default) that can show Chinese text.
  const FontFace& Face(const std::string& family, bool bold);
  // An open font of that face at a pixel size, or null. It keeps that size until the next
  // NextLayout(): fonts asked for since then are not resized under their callers.
  TTF_Font* Open(const FontFace& face, int pixelSize);
  // Starts laying out another text: the fonts handed out so far may be resized for it.
  void NextLayout();
  // Fonts open now, of all faces and sizes.
  std::size_t openFonts() const;

  // Fonts kept open per face. A face of the Chinese fonts costs megabytes open (its tables, the
  // shaper's copies, the glyph cache) and several milliseconds to open, while changing the size
  // of an open one is cheap: a few are kept and the one used least lately takes another size.
  static constexpr std::size_t kFontsPerFace = 4;

 private:
  struct OpenFont {
    TTF_Font* font = nullptr;
    int size = 0;
    uint64_t used = 0;  // the layout it was last handed out in
  };
  std::string problem_;
  FontFace defaultFace_;
  FontFace defaultBold_;
  std::map<std::pair<std::string, bool>, FontFace> faces_;
  std::map<FontFace, std::vector<OpenFont>> open_;
  uint64_t layout_ = 1;
  bool ttf_ = false;
#ifndef JIACHU_WEB
  bool fontconfig_ = false;
#endif

  FontFace Match(const std::string& pattern, bool needCjk);
};

// How a label lays out, apart from its runs.
struct TextStyle {
  std::string family;
  int fontSize = 14;
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  engine::HorizontalWrapMode horizontal = engine::HorizontalWrapMode::Wrap;
  engine::VerticalWrapMode vertical = engine::VerticalWrapMode::Truncate;
  float lineSpacing = 1;
};

// A label's picture: straight-alpha ARGB pixels and where they sit against the label's box, in
// raster pixels from the box's top-left corner (y down).
struct TextPicture {
  SDL_Surface* surface = nullptr;  // owned; null when there is nothing to draw
  float left = 0, top = 0;
  int lines = 0;
  TextPicture() = default;
  TextPicture(TextPicture&& o) noexcept { *this = std::move(o); }
  TextPicture& operator=(TextPicture&& o) noexcept;
  TextPicture(const TextPicture&) = delete;
  TextPicture& operator=(const TextPicture&) = delete;
  ~TextPicture();
};

// Lays the runs out in a box of `boxWidth` x `boxHeight` canvas units at `scale` raster pixels per
// unit. `labelAlpha` is the label colour's alpha, which the runs already carry and the caller
// applies again when drawing: it is divided out here.
TextPicture RenderText(FontLibrary& fonts, const std::vector<engine::TextRun>& runs, const TextStyle& style,
                       float boxWidth, float boxHeight, float scale, float labelAlpha);

}  // namespace frontend
