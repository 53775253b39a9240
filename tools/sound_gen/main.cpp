// jiachu_sound_gen OUT_DIR: writes every clip of the game as OUT_DIR/<name>.wav
// (16-bit mono, 44.1 kHz). The build runs it; the output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argc > 0 ? argv[0] : "jiachu_sound_gen");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "jiachu_sound_gen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const soundgen::Recipe& recipe : soundgen::Recipes()) {
    const soundgen::Buffer samples = recipe.render();
    std::string error;
    if (!soundgen::WriteWav(dir / (std::string(recipe.name) + ".wav"), samples, error)) {
      std::fprintf(stderr, "jiachu_sound_gen: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("jiachu_sound_gen: %zu clips in %s\n", soundgen::Recipes().size(), dir.string().c_str());
  return 0;
}
