// The window's slower pace while only the figures move: what takes it, what keeps it and what
// brings the display's rate back, frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "frontend/pace.h"

namespace {

// One character a frame: '.' only the figures moved, 'x' something else changed too.
// Returns, after each frame, whether the next one may wait the slow period ('s'), comes at the
// display's rate with the slow pace held ('l', looking again) or at the display's rate ('f').
std::string PaceAfter(const std::string& frames) {
  frontend::FiguresPace pace;
  std::string out;
  for (char c : frames) {
    pace.Seen(c == 'x');
    out += pace.slow() ? 's' : pace.held() ? 'l' : 'f';
  }
  return out;
}

TEST(FiguresPaceTest, QuietFramesTakeItAndOnlyRepeatedChangesLeaveIt) {
  const std::string quiet(frontend::FiguresPace::kQuietFrames, '.');
  const std::string fastQuiet(frontend::FiguresPace::kQuietFrames - 1, 'f');
  struct Case {
    const char* what;
    std::string frames, expected;
  };
  const Case cases[] = {
      {"half a second of only the figures", quiet, fastQuiet + "s"},
      {"a frame short of it", quiet.substr(1), fastQuiet},
      {"a lone change is drawn slowly, the next frame looks again", quiet + "x..", fastQuiet + "slss"},
      {"a lone change every few frames keeps the pace", quiet + "x...x...", fastQuiet + "slssslsss"},
      {"something that keeps moving brings the full rate back", quiet + "xx.", fastQuiet + "slff"},
      {"and the pace is taken again only after quiet frames", quiet + "xx" + quiet,
       fastQuiet + "slf" + fastQuiet + "s"},
      {"a change while still at the full rate starts the count again", quiet.substr(5) + "x" + quiet,
       std::string(frontend::FiguresPace::kQuietFrames - 4, 'f') + fastQuiet + "s"},
  };
  for (const Case& c : cases) EXPECT_EQ(PaceAfter(c.frames), c.expected) << c.what;
}

}  // namespace
