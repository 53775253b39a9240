// Shutting SDL's subsystems down. In sanitizer builds they stay up until the process ends: SDL
// unloads the system libraries it opened (X11 extensions, sound and GL drivers) when a subsystem
// quits, and the leak checker can then no longer name, nor be told to ignore, the blocks those
// libraries keep for the life of a process.
#pragma once

#include <SDL.h>

#include "platform/sanitizer.h"

namespace frontend {

inline void QuitSdl(Uint32 subsystems) {
#if JIACHU_UNDER_ASAN
  (void)subsystems;
#else
  SDL_QuitSubSystem(subsystems);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
#endif
}

}  // namespace frontend
