/*
 * Plays keyframed states on a tree of objects, driven by a controller read from JSON. FromJson
 * turns names into state indices, Bind prepares per-controller tables, and the system calls Update
 * once a frame for each enabled animator. Update enters a requested state, advances the clock,
 * follows transitions and then writes the curve values to their targets. When nothing it writes
 * can change any more, the animator rests and merely checks that its targets still read what it
 * left there. Play, SetTrigger and a change of controller end that rest.
 */
#include "platform/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/engine_service.h"
#include "platform/internal/keyframes_json.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace engine {

namespace {

// Pairs a property with its name in controller files; the one table serves both directions of
// lookup.
struct PropertyEntry {
  AnimatedProperty property;
  std::string_view name;
};
constexpr std::array kProperties{
    PropertyEntry{AnimatedProperty::LocalPositionX, "localPosition.x"},
    PropertyEntry{AnimatedProperty::LocalPositionY, "localPosition.y"},
    PropertyEntry{AnimatedProperty::LocalPositionZ, "localPosition.z"},
    PropertyEntry{AnimatedProperty::LocalScale, "localScale"},
    PropertyEntry{AnimatedProperty::LocalScaleX, "localScale.x"},
    PropertyEntry{AnimatedProperty::LocalScaleY, "localScale.y"},
    PropertyEntry{AnimatedProperty::LocalScaleZ, "localScale.z"},
    PropertyEntry{AnimatedProperty::LocalEulerX, "localEulerAngles.x"},
    PropertyEntry{AnimatedProperty::LocalEulerY, "localEulerAngles.y"},
    PropertyEntry{AnimatedProperty::LocalEulerZ, "localEulerAngles.z"},
    PropertyEntry{AnimatedProperty::AnchoredPositionX, "anchoredPosition.x"},
    PropertyEntry{AnimatedProperty::AnchoredPositionY, "anchoredPosition.y"},
    PropertyEntry{AnimatedProperty::CanvasGroupAlpha, "CanvasGroup.alpha"},
    PropertyEntry{AnimatedProperty::ImageAlpha, "Image.alpha"},
    PropertyEntry{AnimatedProperty::ImageFillAmount, "Image.fillAmount"},
    PropertyEntry{AnimatedProperty::TextAlpha, "Text.alpha"},
    PropertyEntry{AnimatedProperty::Active, "active"},
};

std::optional<AnimatedProperty> PropertyFromName(std::string_view name) {
  for (const auto& p : kProperties)
    if (p.name == name) return p.property;
  return std::nullopt;
}

// The properties whose reading tells whether a write of the same value would change anything
// (see ReadProperty); the others are written every evaluation.
bool ReadBack(AnimatedProperty property) {
  // Must agree with ReadProperty: a property that gives true here needs a case there, since
  // resting relies on comparing its readings. A new property falls into the default and so counts
  // as readable.
  switch (property) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ:
    case AnimatedProperty::Active: return false;
    default: return true;
  }
}

// Tells which change counter covers a property: true for the transform's geometry version, false
// for the look version. StillAtRest uses it to re-read just the curves whose counter has moved.
bool Placement(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::CanvasGroupAlpha:
    case AnimatedProperty::ImageAlpha:
    case AnimatedProperty::ImageFillAmount:
    case AnimatedProperty::TextAlpha:
    case AnimatedProperty::Active: return false;
    default: return true;
  }
}

// A curve that reads the same bits at every time: every key holds one finite value, and between
// equal keys the curve adds (0 × the easing) to it, which keeps its bits unless it is -0.
bool Flat(const AnimationCurve& curve) {
  const auto& keys = curve.keys();
  if (keys.empty()) return true;
  const float v = keys.front().value;
  if (!std::isfinite(v) || (v == 0 && std::signbit(v))) return false;
  return std::all_of(keys.begin(), keys.end(),
                     [&](const CurveKey& k) { return std::memcmp(&k.value, &v, sizeof(v)) == 0; });
}

// Advances every enabled animator of one engine once a frame.
struct AnimatorSystem {
  static AnimatorSystem* Get(bool create) { return detail::EngineService<AnimatorSystem>(create); }
  detail::ComponentList<Animator> animators;
  void Step() {
    const TimeState& time = Engine::Current().time();
    // Each animator picks its own clock, so one with unscaledTime set follows the unscaled frame
    // time.
    animators.ForEach([&](Animator& a) { a.Update(a.unscaledTime ? time.unscaledDeltaTime : time.deltaTime); });
  }
};

}  // namespace

std::string_view AnimatedPropertyName(AnimatedProperty property) {
  for (const auto& p : kProperties)
    if (p.property == property) return p.name;
  return "?";
}

// ---- the controller resource --------------------------------------------------------------------

const std::vector<std::string_view>& AnimatorController::Extensions() {
  static const std::vector<std::string_view> extensions{".json"};
  return extensions;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string&, std::string bytes,
                                                              std::string& error) {
  nlohmann::json doc;
  if (!ParseJson(bytes, doc, error)) return nullptr;
  return FromJson(doc, error);
}

namespace {

// Fills one curve of a state. On failure it returns false with the reason in error, prefixed by
// where; out may then be partly filled and the caller drops it.
bool ReadCurve(const nlohmann::json& c, AnimatorController::Curve& out, std::string& error, const std::string& where) {
  if (!c.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  // An absent or null path leaves out.path untouched; ApplyCurves takes an empty path as the
  // animator's own object.
  if (const auto it = c.find("path"); it != c.end() && !it->is_null()) {
    if (!it->is_string()) {
      error = where + ": \"path\" must be a child path";
      return false;
    }
    out.path = it->get<std::string>();
  }
  const auto prop = c.find("property");
  // A property that is missing or not a text ends up as nullopt, so it shares the error for an
  // unknown name.
  const auto property =
      prop != c.end() && prop->is_string() ? PropertyFromName(prop->get<std::string>()) : std::nullopt;
  if (!property) {
    error = where + ": unknown \"property\" " + (prop != c.end() ? QuoteJson(*prop) : std::string("(none)"));
    return false;
  }
  out.property = *property;
  const auto keys = c.find("keys");
  if (keys == c.end() || !keys->is_array() || keys->empty()) {
    error = where + ": needs a list of \"keys\"";
    return false;
  }
  std::vector<CurveKey> list;
  constexpr std::string_view kNeeds = "needs a number \"time\" and a number \"value\"";
  auto readNumber = [](const nlohmann::json& j, float& value) {
    if (!j.is_number()) return false;
    value = j.get<float>();
    return true;
  };
  if (!keyframes::ReadKeys(*keys, list, where, error, readNumber, kNeeds, kNeeds)) return false;
  out.curve = AnimationCurve(std::move(list));
  return true;
}

}  // namespace

// Builds the controller in dependency order: states come before the default and the transitions,
// which refer to them by index. The first error returns null with a message, and the half-built
// controller is dropped.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    error = "expected an object with a list of \"states\"";
    return nullptr;
  }
  // Rejecting unknown members makes a misspelt key, such as "transition" for "transitions", an
  // error instead of a part that is silently ignored.
  for (const auto& [key, value] : doc.items()) {
    if (key != "default" && key != "states" && key != "transitions" && key != "triggers") {
      error = "unknown member " + QuoteText(key) + " (a controller has default, states, transitions, triggers)";
      return nullptr;
    }
  }
  auto c = std::make_shared<AnimatorController>();
  if (const auto it = doc.find("triggers"); it != doc.end()) {
    if (!it->is_array()) {
      error = "\"triggers\" must be a list of names";
      return nullptr;
    }
    for (const auto& t : *it) {
      if (!t.is_string() || t.get<std::string>().empty()) {
        error = "\"triggers\": every entry must be a name";
        return nullptr;
      }
      // Repeated names collapse into one entry, so the position in triggers can serve as the
      // trigger's index.
      if (!c->HasTrigger(t.get<std::string>())) c->triggers.push_back(t.get<std::string>());
    }
  }
  for (std::size_t i = 0; i < doc["states"].size(); ++i) {
    const auto& s = doc["states"][i];
    State state;
    if (!keyframes::ReadEntryName(s, "state", i, state.name, error)) return nullptr;
    const std::string where = "state " + QuoteText(state.name);
    // The new state is not in the list yet, so a hit here is an earlier state with the same name.
    if (c->FindState(state.name) >= 0) {
      error = where + ": the name is used twice";
      return nullptr;
    }
    if (const auto it = s.find("loop"); it != s.end()) {
      if (!it->is_boolean()) {
        error = where + ": \"loop\" must be true or false";
        return nullptr;
      }
      state.loop = it->get<bool>();
    }
    if (const auto it = s.find("speed"); it != s.end()) {
      if (!it->is_number() || it->get<float>() < 0) {
        error = where + ": \"speed\" must be a number, 0 or more";
        return nullptr;
      }
      state.speed = it->get<float>();
    }
    // Starts below 0 so that a state without curves is left with no last key.
    float lastKey = -1;
    if (const auto it = s.find("curves"); it != s.end()) {
      if (!it->is_array()) {
        error = where + ": \"curves\" must be a list";
        return nullptr;
      }
      for (std::size_t k = 0; k < it->size(); ++k) {
        Curve curve;
        if (!ReadCurve((*it)[k], curve, error, fmt::format("{}, curve {}", where, k))) return nullptr;
        lastKey = std::max(lastKey, curve.curve.lastTime());
        state.curves.push_back(std::move(curve));
      }
    }
    // The length defaults to the latest key of the curves: curves ending at 0.5 and 1.25 give
    // 1.25. Without curves, or with keys at time 0 alone, it is 1 second. An explicit "length"
    // below replaces this, even with a shorter one or 0.
    state.length = lastKey > 0 ? lastKey : 1.0f;
    if (const auto it = s.find("length"); it != s.end()) {
      if (!it->is_number() || it->get<float>() < 0) {
        error = where + ": \"length\" must be a number of seconds, 0 or more";
        return nullptr;
      }
      state.length = it->get<float>();
    }
    c->states.push_back(std::move(state));
  }
  if (const auto it = doc.find("default"); it != doc.end()) {
    // A value that is not a text gives -1 and so fails like an unknown name. Without "default" the
    // field keeps its initial value.
    c->defaultState = it->is_string() ? c->FindState(it->get<std::string>()) : -1;
    if (c->defaultState < 0) {
      error = "\"default\" names no state: " + QuoteJson(*it);
      return nullptr;
    }
  }
  if (const auto it = doc.find("transitions"); it != doc.end()) {
    if (!it->is_array()) {
      error = "\"transitions\" must be a list";
      return nullptr;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& t = (*it)[i];
      const std::string where = fmt::format("transition {}", i);
      if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
          !t["to"].is_string()) {
        error = where + ": needs \"from\" and \"to\"";
        return nullptr;
      }
      Transition tr;
      const std::string from = t["from"].get<std::string>();
      // For "*" the from field keeps its initial value; a negative one is treated as any state by
      // the check further down, and FollowTransitions matches -1 against each state.
      if (from != "*") {
        tr.from = c->FindState(from);
        if (tr.from < 0) {
          error = fmt::format("{}: no state {}", where, QuoteText(from));
          return nullptr;
        }
      }
      tr.to = c->FindState(t["to"].get<std::string>());
      if (tr.to < 0) {
        error = fmt::format("{}: no state {}", where, QuoteText(t["to"].get<std::string>()));
        return nullptr;
      }
      if (const auto trig = t.find("trigger"); trig != t.end() && !trig->is_null()) {
        if (!trig->is_string() || trig->get<std::string>().empty()) {
          error = where + ": \"trigger\" must be a name";
          return nullptr;
        }
        tr.trigger = trig->get<std::string>();
        // A trigger used here but not declared is added, so Bind finds an index for it and
        // SetTrigger accepts its name.
        if (!c->HasTrigger(tr.trigger)) c->triggers.push_back(tr.trigger);
      }
      // FollowTransitions consults exitTime just for transitions with a trigger; one without a
      // trigger waits for the end of its state.
      if (const auto exit = t.find("exitTime"); exit != t.end()) {
        if (!exit->is_number() || exit->get<float>() < 0) {
          error = where + ": \"exitTime\" must be a normalized time, 0 or more";
          return nullptr;
        }
        tr.exitTime = exit->get<float>();
      }
      // Without a trigger, such a transition would fire at the end of whichever state is playing,
      // its own target included.
      if (tr.trigger.empty() && tr.from < 0) {
        error = where + ": a transition from any state needs a trigger";
        return nullptr;
      }
      c->transitions.push_back(std::move(tr));
    }
  }
  return c;
}

// Returns the index into states, or -1. FromJson refuses duplicate names, so the first match is
// the sole one in a controller it built.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::HasTrigger(std::string_view name) const {
  return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

// ---- the component ------------------------------------------------------------------------------

void Animator::Describe(FieldList<Animator>& f) {
  f.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::OnEnable() {
  // Shown again (a pooled object, say): start over from the default state.
  boundTo_.reset();
  // Bind returns early for a controller it already holds, so without the reset above playback
  // would carry on from where it stopped.
  Bind(controller);
  AnimatorSystem::Get(true)->animators.Add(this);
}

void Animator::OnDisable() {
  // Asks for the system without creating it: with none there, no list holds this animator.
  if (AnimatorSystem* s = AnimatorSystem::Get(false)) s->animators.Remove(this);
}

namespace {
// Gives the position in the controller's trigger list, or -1 for an unknown name or no controller.
// The same position indexes triggers_.
int TriggerIndex(const AnimatorController* c, std::string_view name) {
  if (c == nullptr) return -1;
  const auto it = std::find(c->triggers.begin(), c->triggers.end(), name);
  return it == c->triggers.end() ? -1 : static_cast<int>(it - c->triggers.begin());
}
}  // namespace

// Switches to a controller and resets the playback state: set triggers, state, time and bindings.
// Binding the same non-null controller again changes nothing, so the callers may ask freely. With
// null it stops after the reset, leaving state_ at -1.
void Animator::Bind(const std::shared_ptr<const AnimatorController>& c) {
  if (boundTo_ == c && boundTo_ != nullptr) return;
  boundTo_ = c;
  // One flag per trigger, in the order of the controller's list.
  triggers_.assign(c != nullptr ? c->triggers.size() : 0, 0);
  state_ = -1;
  time_ = 0;
  bindings_.clear();
  transitionTrigger_.clear();
  stateRestable_.clear();
  stateFlat_.clear();
  resting_ = false;
  if (c == nullptr) return;
  // Looked up once here rather than by name at every evaluation.
  for (const auto& t : c->transitions)
    transitionTrigger_.push_back(t.trigger.empty() ? -1 : TriggerIndex(c.get(), t.trigger));
  // Works out once per state whether it may ever rest. Such a state has no transition without a
  // trigger, as that one needs the clock watched, and each of its curves can be read back.
  // stateFlat_ marks states whose curves all stay constant.
  for (std::size_t i = 0; i < c->states.size(); ++i) {
    const auto& s = c->states[i];
    const bool timed = std::any_of(
        c->transitions.begin(), c->transitions.end(),
        [&](const AnimatorController::Transition& t) { return t.from == static_cast<int>(i) && t.trigger.empty(); });
    const bool readBack = std::all_of(s.curves.begin(), s.curves.end(),
                                      [](const AnimatorController::Curve& k) { return ReadBack(k.property); });
    stateRestable_.push_back(!timed && readBack ? 1 : 0);
    stateFlat_.push_back(
        std::all_of(s.curves.begin(), s.curves.end(), [](const AnimatorController::Curve& k) { return Flat(k.curve); })
            ? 1
            : 0);
  }
  // From here on state_ is a valid index, which Update and its helpers rely on.
  EnterState(c->defaultState, 0);
}

// Only records the request; the next Update enters the state, so of several calls before it the
// last one wins. The layer argument is ignored. A normalizedTime of 0.5 starts a 2 second state at
// 1 second, and NaN or infinity starts it at 0.
void Animator::Play(std::string_view state, int, float normalizedTime) {
  // The index is looked up in the bound controller, so a newly assigned one must be bound first.
  if (controller != boundTo_) Bind(controller);
  if (boundTo_ == nullptr) {
    Log::Warning(fmt::format("Animator {}: no controller to play \"{}\"", name(), state));
    return;
  }
  const int index = boundTo_->FindState(state);
  if (index < 0) {
    Log::Warning(fmt::format("Animator {}: no state \"{}\" in {}", name(), state, boundTo_->path()));
    return;
  }
  pending_ = index;
  pendingNormalized_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  resting_ = false;
}

void Animator::SetTrigger(std::string_view trigger) {
  // Binding clears the flags, so it has to happen before the flag is set or the next Update would
  // lose it.
  if (controller != boundTo_) Bind(controller);
  const int i = TriggerIndex(boundTo_.get(), trigger);
  if (i < 0) {
    Log::Warning(fmt::format("Animator {}: no trigger \"{}\"", name(), trigger));
    return;
  }
  // The flag stays set until a transition uses it, ResetTrigger clears it or the animator is bound
  // anew.
  triggers_[static_cast<std::size_t>(i)] = 1;
  resting_ = false;
}

void Animator::ResetTrigger(std::string_view trigger) {
  const int i = TriggerIndex(boundTo_.get(), trigger);
  // No need to end a rest here: CanRest refuses while a trigger is set, so a resting animator has
  // none to clear.
  if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  const int i = TriggerIndex(boundTo_.get(), trigger);
  return i >= 0 && triggers_[static_cast<std::size_t>(i)] != 0;
}

bool Animator::HasState(std::string_view state) const {
  // Before the first binding the assigned controller answers instead.
  const auto& c = boundTo_ != nullptr ? boundTo_ : controller;
  return c != nullptr && c->FindState(state) >= 0;
}

// Needs a bound controller and a valid state index. Fresh bindings, one per curve in the same
// order, make ApplyCurves look up the target objects again for this state.
void Animator::EnterState(int state, double normalizedTime) {
  state_ = state;
  const auto& s = boundTo_->states[static_cast<std::size_t>(state)];
  time_ = normalizedTime * s.length;
  bindings_.assign(s.curves.size(), Binding{});
  resting_ = false;
}

// One frame of playback. A negative delta counts as 0; otherwise the animator's and the state's
// speeds multiply it, so 0.02 seconds at speeds 2 and 0.5 adds 0.02.
void Animator::Update(float deltaTime) {
  const auto advance = [&] {
    time_ += static_cast<double>(std::max(0.0f, deltaTime)) * speed *
             boundTo_->states[static_cast<std::size_t>(state_)].speed;
  };
  // The resting path skips transitions and curves. Time still moves on, so
  // GetCurrentAnimatorStateInfo keeps reporting progress. No trigger can be missed, since
  // SetTrigger clears resting_.
  if (resting_ && controller == boundTo_ && speed >= 0 && StillAtRest()) {
    advance();
    return;
  }
  resting_ = false;
  if (controller != boundTo_) Bind(controller);
  if (boundTo_ == nullptr) return;
  // Entered before advancing, so a state asked for by Play already receives this frame's time.
  if (pending_ >= 0) {
    EnterState(pending_, pendingNormalized_);
    pending_ = -1;
  }
  advance();
  // A chain of instant states settles within a few steps; a loop of them stops here.
  bool moved = true;
  // The result is kept in moved: if the guard runs out after 8 transitions it is still true, and
  // the animator does not go to rest in the middle of a chain.
  for (int guard = 0; guard < 8 && (moved = FollowTransitions()); ++guard) {
  }
  ApplyCurves();
  if (!moved && CanRest()) {
    resting_ = true;
    // Taken after the curves were written, so the animator's own writes do not look like outside
    // changes in the next frame.
    restGeometry_ = Transform::GeometryVersion();
    restLook_ = LookVersion();
  }
}

// Takes at most one transition and tells whether it did. The list order is the priority: the first
// one that matches the state and its condition wins.
bool Animator::FollowTransitions() {
  const auto& s = boundTo_->states[static_cast<std::size_t>(state_)];
  // Frame times are floats; a sum a hair short of the end counts as the end.
  constexpr double kHair = 1e-5;
  // A state of length 0 counts as finished at once. The value is not wrapped for loops, so it
  // reaches 2.5 halfway through the third pass.
  const double normalized = s.length > 0 ? time_ / s.length : 1.0;
  for (std::size_t i = 0; i < boundTo_->transitions.size(); ++i) {
    const auto& t = boundTo_->transitions[i];
    if (t.from != state_ && t.from != -1) continue;
    if (t.trigger.empty()) {
      // With a length of 0.5, a time of 0.499998 gives 0.999996, which is above 0.99999 and passes
      // as the end.
      if (normalized < 1 - kHair) continue;
      // The state's last frame shows before it hands over; the time past its end carries on.
      const double over = std::max(0.0, time_ - s.length);
      ApplyCurves();
      EnterState(t.to, 0);
      // EnterState has just set the time to 0, so the overrun must be put back after it: 0.52 in a
      // state of 0.5 seconds starts the next one at 0.02 seconds.
      time_ = over;
      return true;
    }
    const int trigger = transitionTrigger_[i];
    if (trigger < 0 || triggers_[static_cast<std::size_t>(trigger)] == 0) continue;
    // Skipping leaves the trigger set, so it waits and fires once the exit time is reached.
    if (t.exitTime >= 0 && normalized < t.exitTime - kHair) continue;
    triggers_[static_cast<std::size_t>(trigger)] = 0;
    EnterState(t.to, 0);
    return true;
  }
  return false;
}

namespace {

// What the property of a curve reads now, as far as its write depends on it (the other parts of a
// rotation or a colour). False for a property whose write depends on more than that (a position
// laid out against the parent's rectangle) or costs nothing to repeat (the active flag).
bool ReadProperty(AnimatedProperty property, const Transform& tr, const CanvasGroup* group, const Graphic* graphic,
                  const Image* image, std::array<float, 4>& out) {
  out = {};
  switch (property) {
    case AnimatedProperty::LocalScale:
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ: {
      const glm::vec3 v = tr.localScale();
      // All three axes are kept even for a single-axis curve, because its write puts the whole
      // vector back.
      out = {v.x, v.y, v.z, 0};
      return true;
    }
    case AnimatedProperty::LocalEulerX:
    case AnimatedProperty::LocalEulerY:
    case AnimatedProperty::LocalEulerZ: {
      const glm::quat q = tr.localRotation();
      out = {q.w, q.x, q.y, q.z};
      return true;
    }
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY: {
      const glm::vec2 v = tr.anchoredPosition();
      out = {v.x, v.y, 0, 0};
      return true;
    }
    case AnimatedProperty::CanvasGroupAlpha:
      // Without the component the reading stays all zeros, equal before and after, so a missing
      // component does not prevent resting.
      if (group != nullptr) out[0] = group->alpha();
      return true;
    case AnimatedProperty::ImageAlpha:
    case AnimatedProperty::TextAlpha:
      if (graphic != nullptr) {
        const Color c = graphic->color();
        out = {c.r, c.g, c.b, c.a};
      }
      return true;
    case AnimatedProperty::ImageFillAmount:
      if (image != nullptr) out[0] = image->fillAmount();
      return true;
    default: return false;
  }
}

// Bit for bit: a write is a function of the bits it reads (-0 and 0 may not give the same).
bool SameBits(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

}  // namespace

// Decides after a full evaluation whether later ones would change nothing. That takes no pending
// state or trigger, a restable state, curve values that can no longer change, and a last write
// that left its property as it found it.
bool Animator::CanRest() const {
  // Written as a negated comparison so that a NaN speed is refused along with a negative one,
  // which would move time back from the end.
  if (pending_ >= 0 || !(speed >= 0)) return false;
  if (std::any_of(triggers_.begin(), triggers_.end(), [](uint8_t t) { return t != 0; })) return false;
  const auto index = static_cast<std::size_t>(state_);
  if (stateRestable_[index] == 0) return false;
  // With time only going forward, a state held at its end reads its last keys from now on.
  const auto& s = boundTo_->states[index];
  const bool held = !s.loop && s.length > 0 && time_ >= static_cast<double>(s.length);
  if (!held && stateFlat_[index] == 0) return false;
  // The last evaluation wrote (or skipped) values that were already there.
  return std::all_of(bindings_.begin(), bindings_.end(), [](const Binding& b) {
    // Curves without a target object do not count. A fade ending at alpha 1 may write over 0.98
    // first: before and after differ, so it stays awake. The next frame writes 1 over 1 and it may
    // rest.
    return !b.resolved || b.object.Get() == nullptr || (b.applied && SameBits(b.before, b.after));
  });
}

// Whether the properties still read what the animator left there.
bool Animator::StillAtRest() {
  // Two shared counters make the usual frame cheap: when neither has moved, no property is read at
  // all.
  const bool placementsMoved = Transform::GeometryVersion() != restGeometry_;
  const bool looksChanged = LookVersion() != restLook_;
  if (!placementsMoved && !looksChanged) return true;
  const auto& s = boundTo_->states[static_cast<std::size_t>(state_)];
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const AnimatedProperty property = s.curves[i].property;
    if (!(Placement(property) ? placementsMoved : looksChanged)) continue;
    const Binding& b = bindings_[i];
    GameObject* go = b.object.Get();
    if (go == nullptr) continue;
    // The group, graphic and image pointers are plain ones, so they are used only while the
    // component reference shows that their component still exists.
    const bool alive = b.component.Get() != nullptr;
    std::array<float, 4> reading;
    (void)ReadProperty(property, go->transform(), alive ? b.group : nullptr, alive ? b.graphic : nullptr,
                       alive ? b.image : nullptr, reading);
    if (!SameBits(reading, b.after)) return false;
  }
  // The counters moved because of other objects, or the values came out the same. Remembering the
  // new numbers lets the next frame take the short way again.
  restGeometry_ = Transform::GeometryVersion();
  restLook_ = LookVersion();
  return true;
}

// Evaluates each curve of the current state and writes the values that are needed. Expects state_
// to be valid and bindings_ to match the state's curves one to one, as EnterState leaves them.
// Curves run in list order, so of two on the same property the later one prevails.
void Animator::ApplyCurves() {
  const auto& s = boundTo_->states[static_cast<std::size_t>(state_)];
  if (s.curves.empty()) return;
  // At a length of 1, a time of 2.25 reads the curves at 0.25 in a loop and at 1 otherwise. A
  // length of 0 uses the time as it is.
  double t = time_;
  if (s.length > 0)
    t = s.loop ? std::fmod(time_, static_cast<double>(s.length)) : std::min(time_, static_cast<double>(s.length));
  const float at = static_cast<float>(t);
  for (std::size_t i = 0; i < s.curves.size(); ++i) {
    const auto& curve = s.curves[i];
    Binding& b = bindings_[i];
    // Looked up once per entry into the state, and a failed lookup is remembered too: a child
    // added later is picked up when the state is entered again.
    if (!b.resolved) {
      b.resolved = true;
      GameObject* go = curve.path.empty() ? &gameObject() : gameObject().FindChild(curve.path);
      b.object = go;
      if (go != nullptr) {
        // Transform properties and the active flag act on the object itself and need no component.
        switch (curve.property) {
          case AnimatedProperty::CanvasGroupAlpha: b.component = b.group = go->GetComponent<CanvasGroup>(); break;
          case AnimatedProperty::ImageAlpha:
          case AnimatedProperty::ImageFillAmount: b.component = b.graphic = b.image = go->GetComponent<Image>(); break;
          case AnimatedProperty::TextAlpha: b.component = b.graphic = go->GetComponent<TextBase>(); break;
          default: break;
        }
      }
    }
    GameObject* go = b.object.Get();
    if (go == nullptr) continue;  // a missing child animates nothing, as in the editor
    // A state held at its end (or a flat curve) asks for the same value frame after frame.
    const float v = b.applied && SameBits(b.time, at) ? b.value : curve.curve.Evaluate(at);
    const bool alive = b.component.Get() != nullptr;
    CanvasGroup* group = alive ? b.group : nullptr;
    Graphic* graphic = alive ? b.graphic : nullptr;
    Image* image = alive ? b.image : nullptr;
    Transform& tr = go->transform();
    std::array<float, 4> reading;
    const bool readable = ReadProperty(curve.property, tr, group, graphic, image, reading);
    // Skips the write only if the value is the same, the last write changed nothing, and the
    // property still reads what it left. Should other code change the property, the readings
    // differ and the curve writes again. Properties that cannot be read back are written each
    // time.
    if (readable && b.applied && SameBits(v, b.value) && SameBits(b.before, b.after) && SameBits(reading, b.after)) {
      // Keeps the cached value usable: the next evaluation at this same time takes b.value without
      // evaluating the curve.
      b.time = at;
      continue;
    }
    b.applied = true;
    b.time = at;
    b.value = v;
    b.before = reading;
    switch (curve.property) {
      case AnimatedProperty::LocalPositionX:
      case AnimatedProperty::LocalPositionY:
      case AnimatedProperty::LocalPositionZ: {
        glm::vec3 p = tr.localPosition();
        // The distance from the X entry picks the component: X gives 0, Y 1 and Z 2. This needs
        // the axes of a property to stay consecutive in the enum, here and in the scale, angle and
        // anchor cases below.
        p[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::LocalPositionX)] = v;
        tr.localPosition(p);
        break;
      }
      case AnimatedProperty::LocalScale: tr.localScale(glm::vec3(v)); break;
      case AnimatedProperty::LocalScaleX:
      case AnimatedProperty::LocalScaleY:
      case AnimatedProperty::LocalScaleZ: {
        glm::vec3 sc = tr.localScale();
        sc[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::LocalScaleX)] = v;
        tr.localScale(sc);
        break;
      }
      case AnimatedProperty::LocalEulerX:
      case AnimatedProperty::LocalEulerY:
      case AnimatedProperty::LocalEulerZ: {
        glm::vec3 e = tr.localEulerAngles();
        e[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::LocalEulerX)] = v;
        tr.localEulerAngles(e);
        break;
      }
      case AnimatedProperty::AnchoredPositionX:
      case AnimatedProperty::AnchoredPositionY: {
        glm::vec2 a = tr.anchoredPosition();
        a[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::AnchoredPositionX)] = v;
        tr.anchoredPosition(a);
        break;
      }
      case AnimatedProperty::CanvasGroupAlpha:
        if (group != nullptr) group->alpha(v);
        break;
      case AnimatedProperty::ImageAlpha:
      case AnimatedProperty::TextAlpha:
        if (graphic != nullptr) {
          // Changes the alpha alone; red, green and blue keep whatever they were set to.
          Color c = graphic->color();
          c.a = v;
          graphic->color(c);
        }
        break;
      case AnimatedProperty::ImageFillAmount:
        if (image != nullptr) image->fillAmount(v);
        break;
      case AnimatedProperty::Active:
        // Values above 0.5 mean active, 0.5 itself does not. This property is evaluated each
        // frame, so the comparison avoids calling SetActive when the flag already matches.
        if (go->activeSelf() != (v > 0.5f)) go->SetActive(v > 0.5f);
        break;
    }
    // Reads the property back instead of assuming v, so the later comparisons use what the setter
    // actually stored.
    if (readable) (void)ReadProperty(curve.property, tr, group, graphic, image, b.after);
  }
}

// Reports the state now playing; one requested by Play shows up after the next Update. Before any
// binding it describes the controller's default state at time 0, and without a controller it
// returns an untouched info. The layer argument is ignored.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  const auto& c = boundTo_ != nullptr ? boundTo_ : controller;
  if (c == nullptr) return info;
  const int index = boundTo_ != nullptr && state_ >= 0 ? state_ : c->defaultState;
  const auto& s = c->states[static_cast<std::size_t>(index)];
  info.name = s.name;
  info.length = s.length;
  info.loop = s.loop;
  info.speed = s.speed;
  const double t = boundTo_ != nullptr && state_ >= 0 ? time_ : 0.0;
  // Not wrapped or clamped: a looping state of 2 seconds at time 5 reports 2.5, and one held at
  // its end goes on past 1.
  info.normalizedTime = s.length > 0 ? static_cast<float>(t / s.length) : 1.0f;
  return info;
}

}  // namespace engine
