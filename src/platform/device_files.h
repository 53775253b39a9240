// Files that go between the game and the player's device outside the data folder. On a web page
// the data folder lives in the page's memory, where the player cannot reach it: a file is handed
// over as a download and taken in through the browser's file picker. Elsewhere (the desktop, the
// node runner) the player reaches the data folder itself, and none of this is available.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class DeviceFiles {
 public:
  // Whether files reach the player this way (only in a browser page).
  static bool Available();
  // Hands `file` to the player under `name` (a download). False when unavailable or unreadable.
  static bool Offer(const std::filesystem::path& file, const std::string& name);
  // Asks the player for a file, which is copied to `to`; `picked` runs at the start of a later frame
  // once it is there (never inside the browser's event, which runs between frames). Nothing runs
  // when the player cancels. A second request replaces the first. False when unavailable.
  static bool Pick(const std::filesystem::path& to, std::function<void()> picked);

  // The page's side of a pick: the file is in place (or the reading failed). Runs the waiting
  // request's `picked` in the next frame of the current engine.
  static void Picked(bool ok);
};

}  // namespace engine
