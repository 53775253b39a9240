#include "frontend/text.h"

#ifndef JIACHU_WEB
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace frontend {
namespace {

// Decodes one UTF-8 code point at `i`, moving `i` past it (a bad byte counts as itself).
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
  ++i;
  for (; extra > 0 && i < s.size(); --extra, ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0u) != 0x80u) break;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return cp;
}

// Characters after which (or before which) a line may break on their own: Chinese, Japanese and
// Korean script and the wide forms.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line: it stays with the character before it.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kList[] = {U'，', U'。', U'、', U'；', U'：', U'？', U'！', U'）',
                                       U'」', U'』', U'》', U'〉', U'】', U'…',  U'·',  U',',
                                       U'.',  U';',  U':',  U'?',  U'!',  U')',  U'%'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

struct Atom {
  explicit Atom(int r, std::string t = {}, bool isSpace = false, bool isNewline = false)
      : run(r), text(std::move(t)), space(isSpace), newline(isNewline) {}
  int run = 0;
  std::string text;
  bool space = false;
  bool newline = false;
  bool glue = false;  // no break allowed before it
  int width = 0;
};

struct RunFont {
  TTF_Font* font = nullptr;
  int style = TTF_STYLE_NORMAL;
  int ascent = 0, descent = 0, lineSkip = 0;
  SDL_Color color{255, 255, 255, 255};
};

int Measure(const RunFont& f, const std::string& text) {
  if (text.empty() || f.font == nullptr) return 0;
  TTF_SetFontStyle(f.font, f.style);
  int w = 0, h = 0;
  TTF_SizeUTF8(f.font, text.c_str(), &w, &h);
  TTF_SetFontStyle(f.font, TTF_STYLE_NORMAL);
  return w;
}

// Copies `src` into `dst` at (x, y), keeping the more opaque pixel where pieces overlap, so that
// neighbouring pieces never darken or erase each other's edges.
void Merge(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      const uint32_t s = srow[sx];
      if ((s >> 24) > (drow[dx] >> 24)) drow[dx] = s;
    }
  }
}

}  // namespace

// ---- fonts ------------------------------------------------------------------------------------

#ifdef JIACHU_WEB

// The page has no fontconfig: it packs the one face the game uses, cut down to its characters,
// in both weights.
FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) {
    problem_ = std::string("cannot start the font renderer: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  defaultFace_ = Match("regular", true);
  defaultBold_ = Match("bold", true);
  if (defaultFace_.file.empty()) {
    problem_ = "the packed font " + std::string(kPackedFontFolder) + "/regular.otf is missing";
    return;
  }
  if (defaultBold_.file.empty()) {
    defaultBold_ = defaultFace_;
    defaultBold_.syntheticBold = true;
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [face, fonts] : open_)
    for (OpenFont& f : fonts) TTF_CloseFont(f.font);
  open_.clear();
  if (ttf_) TTF_Quit();
}

// Every family is the packed face; the pattern only says which weight.
FontFace FontLibrary::Match(const std::string& pattern, bool) {
  FontFace face;
  const bool bold = pattern == "bold" || pattern.find(":weight=bold") != std::string::npos;
  const std::string file = std::string(kPackedFontFolder) + (bold ? "/bold.otf" : "/regular.otf");
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
    face.file = file;
  }
  return face;
}

#else

FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) {
    problem_ = std::string("cannot start the font renderer: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  if (FcInit() == FcFalse) {
    problem_ = "cannot read the fontconfig configuration";
    return;
  }
  fontconfig_ = true;
  defaultFace_ = Match("sans-serif:lang=zh-cn", true);
  if (defaultFace_.file.empty()) {
    problem_ = "no font with Chinese characters found through fontconfig (install fonts-noto-cjk)";
    return;
  }
  defaultBold_ = Match("sans-serif:lang=zh-cn:weight=bold", true);
  if (defaultBold_.file.empty() ||
      (defaultBold_.file == defaultFace_.file && defaultBold_.index == defaultFace_.index)) {
    defaultBold_ = defaultFace_;
    defaultBold_.syntheticBold = true;
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [face, fonts] : open_)
    for (OpenFont& f : fonts) TTF_CloseFont(f.font);
  open_.clear();
  if (ttf_) TTF_Quit();
  if (fontconfig_) FcFini();
}

FontFace FontLibrary::Match(const std::string& pattern, bool needCjk) {
  FontFace face;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (pat == nullptr) return face;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match != nullptr) {
    FcChar8* file = nullptr;
    int index = 0;
    FcCharSet* chars = nullptr;
    bool covers = true;
    // "中" and "厨": a face that lacks them would draw boxes for the game's texts.
    if (needCjk && FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch)
      covers = FcCharSetHasChar(chars, 0x4E2D) && FcCharSetHasChar(chars, 0x53A8);
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      face.file = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return face;
}

#endif  // JIACHU_WEB

const FontFace& FontLibrary::Face(const std::string& family, bool bold) {
  if (family.empty()) return bold ? defaultBold_ : defaultFace_;
  const auto key = std::make_pair(family, bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  std::string pattern = family + ":lang=zh-cn";
  if (bold) pattern += ":weight=bold";
  FontFace face = Match(pattern, true);
  if (face.file.empty()) face = bold ? defaultBold_ : defaultFace_;
  if (bold && !face.syntheticBold) {
    const FontFace& regular = Face(family, false);
    if (face.file == regular.file && face.index == regular.index) face.syntheticBold = true;
  }
  return faces_.emplace(key, face).first->second;
}

TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize) {
  if (face.file.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  std::vector<OpenFont>& fonts = open_[face];
  OpenFont* reuse = nullptr;
  for (OpenFont& f : fonts) {
    if (f.size == pixelSize) {
      f.used = layout_;
      return f.font;
    }
    // One handed out for this text keeps its size; otherwise the one used least lately.
    if (f.used != layout_ && (reuse == nullptr || f.used < reuse->used)) reuse = &f;
  }
  if (reuse != nullptr && fonts.size() >= kFontsPerFace) {
    if (TTF_SetFontSize(reuse->font, pixelSize) == 0) {
      reuse->size = pixelSize;
      reuse->used = layout_;
      return reuse->font;
    }
    // It cannot take that size: it goes, and a fresh one is opened at it.
    TTF_CloseFont(reuse->font);
    fonts.erase(fonts.begin() + (reuse - fonts.data()));
  }
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts.push_back(OpenFont{font, pixelSize, layout_});
  return font;
}

void FontLibrary::NextLayout() {
  ++layout_;
  // A text with more sizes of one face than are kept opened more; the extra ones go now.
  for (auto& [face, fonts] : open_) {
    while (fonts.size() > kFontsPerFace) {
      auto oldest = std::min_element(fonts.begin(), fonts.end(),
                                     [](const OpenFont& a, const OpenFont& b) { return a.used < b.used; });
      TTF_CloseFont(oldest->font);
      fonts.erase(oldest);
    }
  }
}

std::size_t FontLibrary::openFonts() const {
  std::size_t n = 0;
  for (const auto& [face, fonts] : open_) n += fonts.size();
  return n;
}

// ---- layout -----------------------------------------------------------------------------------

TextPicture& TextPicture::operator=(TextPicture&& o) noexcept {
  if (this != &o) {
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = o.surface;
    left = o.left;
    top = o.top;
    lines = o.lines;
    o.surface = nullptr;
  }
  return *this;
}

TextPicture::~TextPicture() {
  if (surface != nullptr) SDL_FreeSurface(surface);
}

TextPicture RenderText(FontLibrary& fonts, const std::vector<engine::TextRun>& runs, const TextStyle& style,
                       float boxWidth, float boxHeight, float scale, float labelAlpha) {
  TextPicture picture;
  if (!fonts.ok() || runs.empty() || scale <= 0) return picture;
  fonts.NextLayout();

  // One font per run.
  std::vector<RunFont> runFonts(runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const engine::TextRun& run = runs[r];
    const int size = run.size > 0 ? run.size : style.fontSize;
    const FontFace& face = fonts.Face(style.family, run.bold);
    RunFont& f = runFonts[r];
    f.font = fonts.Open(face, static_cast<int>(std::lround(std::max(1.0f, static_cast<float>(size) * scale))));
    if (f.font == nullptr) return picture;
    f.style = (face.syntheticBold && run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
    f.ascent = TTF_FontAscent(f.font);
    f.descent = -TTF_FontDescent(f.font);
    f.lineSkip = TTF_FontLineSkip(f.font);
    // The runs carry the label's alpha, which the draw applies again: divide it out here.
    const float alpha = labelAlpha > 1e-4f ? std::clamp(run.color.a / labelAlpha, 0.0f, 1.0f) : 1.0f;
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    f.color = {channel(run.color.r), channel(run.color.g), channel(run.color.b), channel(alpha)};
  }

  // Atoms: a Chinese character, a Latin word, a space, or a line break.
  std::vector<Atom> atoms;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    Atom word(static_cast<int>(r));
    auto flush = [&] {
      if (!word.text.empty()) atoms.push_back(word);
      word = Atom(static_cast<int>(r));
    };
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t start = i;
      const char32_t c = NextCodePoint(s, i);
      const std::string piece = s.substr(start, i - start);
      if (c == U'\r') continue;
      if (c == U'\n') {
        flush();
        atoms.push_back(Atom(static_cast<int>(r), {}, false, true));
      } else if (c == U' ' || c == U'\t' || c == 0x3000) {
        flush();
        atoms.push_back(Atom(static_cast<int>(r), c == U'\t' ? std::string("    ") : piece, true));
      } else if (IsWide(c) || NoBreakBefore(c)) {
        if (NoBreakBefore(c) && !IsWide(c)) {
          word.text += piece;  // Latin punctuation stays in its word
          continue;
        }
        flush();
        Atom a(static_cast<int>(r), piece);
        a.glue = NoBreakBefore(c);
        atoms.push_back(a);
      } else {
        word.text += piece;
      }
    }
    flush();
  }
  for (Atom& a : atoms) a.width = Measure(runFonts[static_cast<std::size_t>(a.run)], a.text);

  // Lines, greedily; a word wider than the whole box is split between its characters.
  const bool wrap = style.horizontal == engine::HorizontalWrapMode::Wrap;
  const float boxW = boxWidth * scale;
  const float boxH = boxHeight * scale;
  std::vector<std::vector<Atom>> lines(1);
  float lineW = 0;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    Atom a = atoms[i];
    if (a.newline) {
      lines.emplace_back();
      lineW = 0;
      continue;
    }
    if (wrap && !a.space && static_cast<float>(a.width) > boxW && a.text.size() > 1) {
      // Split an over-long word into characters and lay them out one by one.
      std::vector<Atom> chars;
      for (std::size_t k = 0; k < a.text.size();) {
        const std::size_t start = k;
        NextCodePoint(a.text, k);
        Atom c(a.run, a.text.substr(start, k - start));
        c.width = Measure(runFonts[static_cast<std::size_t>(a.run)], c.text);
        chars.push_back(c);
      }
      if (chars.size() > 1) {
        atoms.erase(atoms.begin() + static_cast<std::ptrdiff_t>(i));
        atoms.insert(atoms.begin() + static_cast<std::ptrdiff_t>(i), chars.begin(), chars.end());
        --i;
        continue;
      }
    }
    if (wrap && !lines.back().empty() && !a.space && lineW + static_cast<float>(a.width) > boxW + 0.5f) {
      std::vector<Atom>& line = lines.back();
      std::vector<Atom> carry;
      // Punctuation that may not begin a line takes the character before it along.
      if (a.glue && line.size() > 1 && !line.back().space) {
        carry.push_back(line.back());
        line.pop_back();
      }
      while (!line.empty() && line.back().space) line.pop_back();
      lines.emplace_back(std::move(carry));
      lineW = 0;
      for (const Atom& c : lines.back()) lineW += static_cast<float>(c.width);
    }
    if (a.space && lines.back().empty() && lines.size() > 1 && wrap) continue;  // no leading space after a wrap
    lines.back().push_back(a);
    lineW += static_cast<float>(a.width);
  }

  // Vertical metrics per line.
  struct LineBox {
    int ascent = 0, descent = 0, skip = 0, width = 0;
  };
  std::vector<LineBox> boxes(lines.size());
  const RunFont& first = runFonts.front();
  for (std::size_t l = 0; l < lines.size(); ++l) {
    LineBox& b = boxes[l];
    for (const Atom& a : lines[l]) {
      const RunFont& f = runFonts[static_cast<std::size_t>(a.run)];
      b.ascent = std::max(b.ascent, f.ascent);
      b.descent = std::max(b.descent, f.descent);
      b.skip = std::max(b.skip, f.lineSkip);
      b.width += a.width;
    }
    if (lines[l].empty()) {
      b.ascent = first.ascent;
      b.descent = first.descent;
      b.skip = first.lineSkip;
    }
  }
  // Line tops from the first line's top.
  std::vector<float> tops(lines.size());
  float y = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    tops[l] = y;
    y += static_cast<float>(boxes[l].skip) * style.lineSpacing;
  }
  std::size_t shown = lines.size();
  if (style.vertical == engine::VerticalWrapMode::Truncate) {
    // Lines that do not fit the box are dropped; the first one always shows.
    shown = 1;
    while (shown < lines.size() &&
           tops[shown] + static_cast<float>(boxes[shown].ascent + boxes[shown].descent) <= boxH + 0.5f)
      ++shown;
  }
  const float blockH = tops[shown - 1] + static_cast<float>(boxes[shown - 1].ascent + boxes[shown - 1].descent);

  const int anchor = static_cast<int>(style.alignment);
  const int column = anchor % 3;  // 0 left, 1 centre, 2 right
  const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
  const float y0 = row == 0 ? 0.0f : row == 1 ? (boxH - blockH) / 2 : boxH - blockH;

  // Extents of the picture against the box.
  float minX = 1e30f, maxX = -1e30f;
  std::vector<float> lefts(shown);
  for (std::size_t l = 0; l < shown; ++l) {
    const auto w = static_cast<float>(boxes[l].width);
    lefts[l] = column == 0 ? 0.0f : column == 1 ? (boxW - w) / 2 : boxW - w;
    lefts[l] = std::floor(lefts[l]);
    minX = std::min(minX, lefts[l]);
    maxX = std::max(maxX, lefts[l] + w);
  }
  // Italic and bold glyphs reach a little past their advance.
  const int pad = std::max(2, first.ascent / 6);
  const int width = static_cast<int>(std::ceil(maxX - minX)) + 2 * pad;
  const int height = static_cast<int>(std::ceil(blockH)) + 2 * pad;
  if (maxX <= minX || width <= 0 || height <= 0 || width > 8192 || height > 8192) return picture;
  const float originX = std::floor(minX) - static_cast<float>(pad);
  const float originY = std::floor(y0) - static_cast<float>(pad);

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return picture;
  SDL_FillRect(surface, nullptr, 0);
  for (std::size_t l = 0; l < shown; ++l) {
    float x = lefts[l];
    const float lineTop = y0 + tops[l];
    // Consecutive atoms of one run go out as one piece (kerning and shaping stay intact).
    for (std::size_t i = 0; i < lines[l].size();) {
      const int run = lines[l][i].run;
      std::string text;
      int advance = 0;
      std::size_t j = i;
      for (; j < lines[l].size() && lines[l][j].run == run; ++j) {
        text += lines[l][j].text;
        advance += lines[l][j].width;
      }
      const RunFont& f = runFonts[static_cast<std::size_t>(run)];
      if (!text.empty() && text.find_first_not_of(' ') != std::string::npos) {
        TTF_SetFontStyle(f.font, f.style);
        SDL_Surface* piece = TTF_RenderUTF8_Blended(f.font, text.c_str(), f.color);
        TTF_SetFontStyle(f.font, TTF_STYLE_NORMAL);
        if (piece != nullptr) {
          SDL_Surface* argb = piece->format->format == SDL_PIXELFORMAT_ARGB8888
                                  ? piece
                                  : SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0);
          if (argb != nullptr) {
            const float baselineTop = lineTop + static_cast<float>(boxes[l].ascent - f.ascent);
            Merge(surface, argb, static_cast<int>(std::lround(x - originX)),
                  static_cast<int>(std::lround(baselineTop - originY)));
            if (argb != piece) SDL_FreeSurface(argb);
          }
          SDL_FreeSurface(piece);
        }
      }
      x += static_cast<float>(advance);
      i = j;
    }
  }
  picture.surface = surface;
  picture.left = originX;
  picture.top = originY;
  picture.lines = static_cast<int>(shown);
  return picture;
}

}  // namespace frontend
