/*
 * Rasterises a line chart in software into a pixel buffer and passes it to WritePng; SDL_ttf
 * supplies the lettering. WriteChart scans the points for the axis ranges, derives round tick
 * steps and the plot rectangle, and builds from those the two mappings X and Y that place the data
 * on the canvas. Painting goes in layers, with later calls covering earlier ones, so the order of
 * the loops decides what stays visible. Fills, lines and text all end in Canvas::Blend, which does
 * the bounds check and the colour mixing.
 */
#include "frontend/chart.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "frontend/png.h"
#include "frontend/text.h"

namespace frontend {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kAxis = 0xFF404040;
constexpr uint32_t kGrid = 0xFFE4E4E4;
constexpr uint32_t kInk = 0xFF202020;

class Canvas {
 public:
  Canvas(int width, int height) {
    picture_.width = width;
    picture_.height = height;
    picture_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite);
  }
  const Picture& picture() const { return picture_; }

  // Blends `colour` (its alpha times `cover`) over the pixel.
  void Blend(int x, int y, uint32_t colour, double cover = 1.0) {
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    uint32_t& at = picture_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) +
                                   static_cast<std::size_t>(x)];
    // Opacity is the colour's alpha times the cover, so an opaque line pixel half covered and a
    // half-transparent fill mix alike.
    const double a = std::clamp(cover * static_cast<double>(colour >> 24) / 255.0, 0.0, 1.0);
    auto mix = [a](uint32_t over, uint32_t under, int shift) {
      const double o = static_cast<double>((over >> shift) & 0xFF);
      const double u = static_cast<double>((under >> shift) & 0xFF);
      return static_cast<uint32_t>(std::lround(o * a + u * (1 - a))) << shift;
    };
    // The result is stored fully opaque whatever went in, so the picture, white at the start,
    // never gains transparent pixels.
    at = 0xFF000000u | mix(colour, at, 16) | mix(colour, at, 8) | mix(colour, at, 0);
  }

  // The right and bottom edges are exclusive: Fill(5, y, 6, ...) is one pixel wide. Clipping the
  // loop bounds first keeps a rectangle far off the canvas from costing time.
  void Fill(int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, picture_.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, picture_.width); ++x) Blend(x, y, colour);
  }

  // A line `width` pixels wide, its edges smoothed: every pixel near it is covered by its distance.
  void Line(double x0, double y0, double x1, double y1, uint32_t colour, double width) {
    const double half = width / 2;
    // The box reaches one pixel beyond the half width, enough to hold the smoothed edge; parts of
    // it off the canvas are dropped by Blend.
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        const double px = x + 0.5 - x0, py = y + 0.5 - y0;
        // t is the nearest point along the segment, 0 at its start and 1 at its end. Clamping it
        // rounds the ends, which closes the joints between successive segments. A segment of no
        // length keeps t at 0 and becomes a dot.
        const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = px - t * dx, ey = py - t * dy;
        const double distance = std::sqrt(ex * ex + ey * ey);
        // The edge fades over one pixel. At width 2 a pixel centre up to 0.5 from the line is
        // fully covered, at 1.0 half covered, and from 1.5 on not at all.
        const double cover = std::clamp(half + 0.5 - distance, 0.0, 1.0);
        if (cover > 0) Blend(x, y, colour, cover);
      }
  }

  // Text with its top-left corner at (x, y); `anchor` 0 left, 1 centre, 2 right of x.
  void Text(FontLibrary* fonts, const std::string& text, int x, int y, int size, int anchor = 0,
            uint32_t colour = kInk) {
    if (fonts == nullptr || !fonts->ok() || text.empty()) return;
    TTF_Font* font = fonts->Open(fonts->defaultFace(), size);
    if (font == nullptr) return;
    const SDL_Color ink{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                        static_cast<Uint8>(colour & 0xFF), 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (drawn == nullptr) return;
    // Converting gives a known layout, alpha in the top byte, which the shift below and Blend both
    // rely on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (argb == nullptr) return;
    const int left = anchor == 0 ? x : anchor == 1 ? x - argb->w / 2 : x - argb->w;
    for (int row = 0; row < argb->h; ++row) {
      // Rows are found through the pitch, since a surface may pad them beyond its width times
      // four.
      const auto* line =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
      for (int col = 0; col < argb->w; ++col) {
        const uint32_t px = line[col];
        if ((px >> 24) != 0) Blend(left + col, y + row, px);
      }
    }
    SDL_FreeSurface(argb);
  }

 private:
  Picture picture_;
};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `count` parts.
double NiceStep(double span, int count) {
  if (span <= 0) return 1;
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// Thousands are shortened only when the step is that coarse too: 12000 at step 2000 reads "12k",
// but 12500 at step 500 stays "12500", as neighbouring ticks need their digits. Below step 1, the
// six significant digits of {:g} hide the rounding error that repeated adding leaves.
std::string TickText(double value, double step) {
  if (std::abs(value) >= 10000 && step >= 1000) return fmt::format("{:g}k", value / 1000);
  if (step >= 1) return fmt::format("{:.0f}", value);
  return fmt::format("{:g}", value);
}

}  // namespace

bool WriteChart(const std::filesystem::path& file, const Chart& chart, std::string& error) {
  Canvas canvas(std::max(chart.width, 200), std::max(chart.height, 150));
  const int width = canvas.picture().width, height = canvas.picture().height;
  FontLibrary fonts;
  FontLibrary* text = fonts.ok() ? &fonts : nullptr;

  double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
  // Starting at 0 rather than at the lowest value pins the y axis to zero; negative values do not
  // extend it downwards.
  double yMax = 0;
  for (const ChartSeries& s : chart.series)
    for (const auto& [x, y] : s.points) {
      xMin = std::min(xMin, x);
      xMax = std::max(xMax, x);
      yMax = std::max(yMax, y);
    }
  // The limits are still crossed when no series has a point, which gives an empty plot over 0..1.
  // A single x is widened to one unit, so X never divides by zero.
  if (xMin > xMax) xMin = 0, xMax = 1;
  if (xMax <= xMin) xMax = xMin + 1;
  const double yStep = NiceStep(yMax > 0 ? yMax : 1, 6);
  // Rounds the top up to a whole step, so the highest grid line closes the plot: a maximum of 37
  // with step 10 gives 40.
  const double yTop = std::max(std::ceil((yMax > 0 ? yMax : 1) / yStep) * yStep, yStep);
  const double xStep = NiceStep(xMax - xMin, 10);

  const int stripPer = 5;
  int stripCount = 0;
  for (const ChartSeries& s : chart.series)
    if (!s.marked.empty()) ++stripCount;
  const int left = 80, right = width - 170, top = 64;
  // Each series with marked stretches takes a row of five pixels under the plot, so the plot gives
  // up that height: 560 high with two such series puts the bottom at 494.
  const int bottom = height - 56 - stripCount * stripPer;
  auto X = [&](double x) { return left + (x - xMin) / (xMax - xMin) * (right - left); };
  // Pixel rows grow downwards, so y is subtracted from the bottom: 0 lands on the axis and yTop on
  // `top`.
  auto Y = [&](double y) { return bottom - y / yTop * (bottom - top); };

  // Shading first, under the grid and the lines.
  for (const ChartSeries& s : chart.series) {
    // Swaps the series' alpha for 0x30, about 19%, so overlapping bands of different series both
    // show through.
    const uint32_t band = (s.colour & 0x00FFFFFFu) | 0x30000000u;
    for (const auto& [from, to] : s.shaded)
      canvas.Fill(static_cast<int>(X(from)), top, std::max(static_cast<int>(X(to)), static_cast<int>(X(from)) + 1),
                  bottom, band);
  }
  // The half step of slack makes sure the top line is drawn even when adding yStep repeatedly
  // overshoots yTop slightly.
  for (double y = 0; y <= yTop + yStep / 2; y += yStep) {
    const int at = static_cast<int>(std::lround(Y(y)));
    canvas.Fill(left, at, right, at + 1, kGrid);
    canvas.Text(text, TickText(y, yStep), left - 8, at - 9, 14, 2);
  }
  for (double x = std::ceil(xMin / xStep) * xStep; x <= xMax + xStep / 100; x += xStep) {
    const int at = static_cast<int>(std::lround(X(x)));
    canvas.Fill(at, top, at + 1, bottom, kGrid);
    canvas.Text(text, TickText(x, xStep), at, bottom + 6 + stripCount * stripPer, 14, 1);
  }
  canvas.Fill(left, bottom, right + 1, bottom + 1, kAxis);
  canvas.Fill(left, top, left + 1, bottom + 1, kAxis);

  int strip = 0;
  for (const ChartSeries& s : chart.series) {
    if (s.marked.empty()) continue;
    // A strip is four pixels high and the fifth is the gap to the next. The minimum width of one
    // pixel keeps a very short stretch visible.
    const int y0 = bottom + 2 + strip * stripPer;
    for (const auto& [from, to] : s.marked)
      canvas.Fill(static_cast<int>(X(from)), y0, std::max(static_cast<int>(X(to)), static_cast<int>(X(from)) + 1),
                  y0 + stripPer - 1, s.colour);
    ++strip;
  }
  for (const ChartSeries& s : chart.series)
    for (std::size_t i = 1; i < s.points.size(); ++i)
      canvas.Line(X(s.points[i - 1].first), Y(s.points[i - 1].second), X(s.points[i].first), Y(s.points[i].second),
                  s.colour, 2.0);

  canvas.Text(text, chart.title, left, 12, 20);
  canvas.Text(text, chart.note, left, 38, 13, 0, 0xFF606060);
  canvas.Text(text, chart.xLabel, (left + right) / 2, height - 26, 15, 1);
  canvas.Text(text, chart.yLabel, 8, top - 22, 14);
  int legend = top;
  for (const ChartSeries& s : chart.series) {
    canvas.Fill(right + 16, legend + 8, right + 40, legend + 11, s.colour);
    canvas.Text(text, s.name, right + 46, legend, 14);
    legend += 22;
  }
  return WritePng(file, canvas.picture(), error);
}

}  // namespace frontend
