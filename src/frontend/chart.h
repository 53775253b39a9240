// Line charts drawn into a PNG: a few series over a shared x axis, with stretches shaded, labelled
// axes and a legend. For reports (the balance report plots gold, level and pieces over time).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

struct ChartSeries {
  std::string name;
  uint32_t colour = 0xFF1F77B4;                   // ARGB
  std::vector<std::pair<double, double>> points;  // (x, y), x rising
  std::vector<std::pair<double, double>> shaded;  // x stretches drawn as a light band of the colour
  std::vector<std::pair<double, double>> marked;  // x stretches drawn as a strip under the plot
};

struct Chart {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<ChartSeries> series;
  std::string note;  // a line under the title (what the shading means)
  int width = 1000;
  int height = 560;
};

// Draws the chart and writes it as a PNG; false (and why) when it cannot be written. Texts need a
// font (fontconfig); without one the chart is drawn without them.
bool WriteChart(const std::filesystem::path& file, const Chart& chart, std::string& error);

}  // namespace frontend
