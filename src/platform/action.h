// Callback lists: an ordered multicast list of callbacks with identity.
//
// A callback's identity is its target plus its function (an object and a member function, a free
// function, or an explicit key for a lambda), so adding and removing the same pair is exact.
// `Remove` takes out the most recently added entry with that identity. Raising calls the entries
// present when the raise starts, in order; an entry whose target component has been destroyed
// since is skipped, so a list never calls into a destroyed component.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace engine {

template <typename... Args>
class Callback {
 public:
  Callback() = default;

  // A free function: its address is the identity.
  Callback(void (*fn)(Args...))  // NOLINT(google-explicit-constructor): reads like a delegate
      : fn_(fn), target_(nullptr) {
    SetMethodKey(fn);
  }

  // An object and one of its member functions.
  template <typename T>
  static Callback Bind(T* target, void (T::*method)(Args...)) {
    Callback c;
    c.fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    c.target_ = target;
    c.SetMethodKey(method);
    if constexpr (std::is_base_of_v<Component, T>) c.owner_ = Ref<Component>(target);
    return c;
  }

  // A lambda or other callable, identified by `key` (any stable address the caller owns, usually
  // `this` or the address of a member). With an `owner` component it is skipped after that
  // component is destroyed.
  template <typename F>
  static Callback Keyed(const void* key, F&& fn, Component* owner = nullptr) {
    Callback c;
    c.fn_ = std::forward<F>(fn);
    c.target_ = key;
    if (owner != nullptr) c.owner_ = Ref<Component>(owner);
    return c;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }

  // Same target and same function.
  bool SameAs(const Callback& other) const { return target_ == other.target_ && method_ == other.method_; }

  // False once the component the callback is bound to has been destroyed.
  bool Alive() const { return !owner_.Bound() || owner_.Get() != nullptr; }

  void operator()(Args... args) const {
    if (fn_ && Alive()) fn_(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> fn_;
  const void* target_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  Ref<Component> owner_;

  template <typename M>
  void SetMethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(method_), "member function pointer larger than expected");
    std::memcpy(method_.data(), &method, sizeof(M));
  }
};

// An ordered multicast list.
template <typename... Args>
class Action {
 public:
  using CallbackType = Callback<Args...>;

  void Add(CallbackType callback) {
    if (callback) entries_.push_back(std::move(callback));
  }

  // Removes the most recently added entry with the same identity; no-op if none.
  void Remove(const CallbackType& callback) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->SameAs(callback)) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

  // Calls the entries present at the start of the raise, in order. Entries added or removed by a
  // callback take effect from the next raise.
  void Raise(Args... args) const {
    if (entries_.empty()) return;
    if (entries_.size() == 1) {
      const CallbackType only = entries_.front();
      only(args...);
      return;
    }
    const std::vector<CallbackType> snapshot = entries_;
    for (const auto& entry : snapshot) entry(args...);
  }

  void operator()(Args... args) const { Raise(args...); }

 private:
  std::vector<CallbackType> entries_;
};

}  // namespace engine
