// Running an action after a number of seconds of game time, in two ways: as a sequence the
// caller runs on one of its own components (the wait dies with that component's object), or on
// the DelayAction single instance (the wait outlives the caller).
#pragma once

#include <functional>
#include <type_traits>

#include "platform/log.h"
#include "platform/sequence.h"
#include "util/singleton.h"

namespace Marrowfield {

class DelayAction final : public Singleton<DelayAction> {
 public:
  std::string_view TypeName() const override { return "DelayAction"; }

  // Waits `Delay` seconds of game time, then runs `action` if it is set.
  static engine::Sequence DelayFunc(float Delay, std::function<void()> action);
  // The same wait, run by the single instance.
  engine::SequenceHandle StartDelayFunc(float delay, std::function<void()> action);
  engine::Sequence Delay(float delay, std::function<void()> action) { return DelayFunc(delay, std::move(action)); }

  // Typed forms: the arguments are kept with the wait and passed to `action` when it ends.
  // The action is required; an unset one is reported and skipped.
  template <typename... Ts>
  static engine::Sequence Func(float Delay, std::type_identity_t<std::function<void(Ts...)>> action, Ts... args) {
    co_await engine::Seconds(Delay);
    if (action) {
      action(args...);
    } else {
      engine::Log::Error("DelayAction.Func: no action to run");
    }
  }
};

}  // namespace Marrowfield
