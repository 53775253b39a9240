// Reading and writing PNG pictures as plain pixels (screenshots and test pictures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// Pixels as 0xAARRGGBB, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

bool ReadPng(const std::filesystem::path& file, Picture& out, std::string& error);
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);

}  // namespace frontend
