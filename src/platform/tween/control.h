// Internal to the tween pieces. What the handles and the by-target calls do to a root tween
// through the manager: find it, add a new one, complete it, end it.
#pragma once

#include <memory>

#include "platform/tween/stepper.h"

namespace engine::tweening {

// The live tween behind a handle, in the current engine's manager; null when it is gone.
TweenCore* Resolve(const Tween& handle);
// Every new tween goes to the current engine's manager; without an engine there is nothing to run it.
Tween AddToCurrent(std::unique_ptr<TweenCore> core);

// Ends a tween quietly: its target is gone, so nothing of its may run.
void Drop(TweenCore& core);
// Jumps a root to its end (OnComplete), then kills it if auto-kill is on.
void CompleteNow(TweenCore& core);
// Ends a root, at its end first with `complete`; OnKill runs.
void Kill(TweenCore& core, bool complete);

}  // namespace engine::tweening
