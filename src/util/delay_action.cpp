/*
 * A coroutine holds its own copy of the action through the wait, then runs it unless it is unset.
 */
#include "util/delay_action.h"

namespace Marrowfield {

engine::Sequence DelayAction::DelayFunc(float Delay, std::function<void()> action) {
  co_await engine::Seconds(Delay);
  if (action) action();
}

engine::SequenceHandle DelayAction::StartDelayFunc(float delay, std::function<void()> action) {
  return StartSequence(DelayFunc(delay, std::move(action)));
}

}  // namespace Marrowfield
