// Stored moments ("YYYY-MM-DD HH:MM:SS" local text): the text reader on its own, a moment read
// back from its own text, and the stored-settings path the stamina and the daily checks use.
#include <cstdlib>

#include "core/check_time.h"
#include "fuzz_engine.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& game = fuzzing::QuietEngine();
  const std::string text = fuzzing::Text(data, size);
  if (const auto moment = engine::LocalClock::Parse(text)) {
    // The text a moment is stored as must read back as the same moment.
    const std::string again = engine::LocalClock::Format(*moment);
    const auto reread = engine::LocalClock::Parse(again);
    if (!reread || *reread != *moment) std::abort();
  }
  game.settings().SetString("FuzzTime", text);
  CheckTime check("FuzzTime");
  (void)check.lastDataTime();
  (void)check.GetLostTime();
  (void)check.Check();
  return 0;
}
