// Animation controllers: named states with a length, optional property curves that animate the
// object (or a child) while the state plays, triggers, and transitions between states.
//
// A controller is a resource (.json under assets/, loaded by path without extension):
//
//   { "triggers": ["Load", "Selected", "Normal"],
//     "default": "None",
//     "states": [
//       { "name": "None", "length": 1, "loop": true },
//       { "name": "Join-1", "length": 0.5, "loop": false, "speed": 1,
//         "curves": [ { "path": "", "property": "localPosition.x",
//                       "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": -400, "ease": "InQuad" } ] },
//                     { "path": "Icon", "property": "CanvasGroup.alpha", "keys": [ ... ] } ] } ],
//     "transitions": [
//       { "from": "Join-1", "to": "None" },                      // at the end of Join-1
//       { "from": "None", "to": "Join-1", "trigger": "Load" },   // when "Load" is set
//       { "from": "*", "to": "None", "trigger": "Normal" },      // from any state
//       { "from": "Idle", "to": "Walk", "trigger": "Go", "exitTime": 1 } ] }   // trigger, once played through
//
// "length" defaults to the last key of the state's curves (1 s without curves); "loop" to false;
// "default" to the first state. Animated properties: "localPosition.x|y|z", "localScale" (uniform),
// "localScale.x|y|z", "localEulerAngles.x|y|z", "anchoredPosition.x|y", "CanvasGroup.alpha",
// "Image.alpha", "Image.fillAmount", "Text.alpha", "active" (the object is shown while the value
// is above 0.5).
//
// The Animator component evaluates its state every frame (AfterUpdate phase, game time × speed, or
// real time with `unscaledTime`). Play and triggers take effect at the next evaluation; `Update(0)`
// runs one at once. Transitions switch instantly (no blending). Re-enabling the component restarts
// the default state, as a pooled object shown again should.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/resource_field.h"
#include "platform/resources.h"
#include "platform/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScale,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
  AnchoredPositionX,
  AnchoredPositionY,
  CanvasGroupAlpha,
  ImageAlpha,
  ImageFillAmount,
  TextAlpha,
  Active,
};
std::string_view AnimatedPropertyName(AnimatedProperty property);

class AnimatorController final : public Resource {
 public:
  static constexpr std::string_view kKind = "animator";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<AnimatorController> Parse(const std::string& path, std::string bytes, std::string& error);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, std::string& error);

  struct Curve {
    std::string path;  // child path from the animated object ("" is the object itself)
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;
  };
  struct State {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    std::vector<Curve> curves;
  };
  struct Transition {
    int from = -1;  // state index; -1: any state
    int to = 0;
    std::string trigger;  // "" : at the end of the state (normalized time 1)
    float exitTime = -1;  // with a trigger: also wait until this normalized time (-1: no wait)
  };

  std::vector<std::string> triggers;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int defaultState = 0;

  int FindState(std::string_view name) const;  // -1 when missing
  bool HasTrigger(std::string_view name) const;
};

struct AnimatorStateInfo {
  std::string name;
  float length = 0;          // seconds, at speed 1
  float normalizedTime = 0;  // time / length; the whole part counts the loops played
  bool loop = false;
  float speed = 1;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator final : public Component {
 public:
  static void Describe(FieldList<Animator>& f);
  std::string_view TypeName() const override { return "Animator"; }

  // ---- fields ----
  std::shared_ptr<const AnimatorController> controller;  // "controller": a resource path
  float speed = 1;
  bool unscaledTime = false;

  // Plays `state` from `normalizedTime` at the next evaluation. An unknown state: a warning line,
  // nothing changes. (The layer argument is accepted for familiarity; there is one layer.)
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  // Triggers stay set until a transition uses them or they are reset. An unknown trigger: a warning.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Evaluates now: applies a pending Play, advances by `deltaTime` (before `speed`), follows due
  // transitions and applies the state's curves. The frame system calls it with the frame time.
  void Update(float deltaTime);

  // The state being played (the default state before any evaluation); empty without a controller.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool HasState(std::string_view state) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Component::Update;  // the per-frame hook stays unused; the frame system drives animators

  int state_ = -1;
  double time_ = 0;  // seconds into the state, at the state's speed
  int pending_ = -1;
  double pendingNormalized_ = 0;
  std::vector<uint8_t> triggers_;  // one flag per controller trigger
  std::shared_ptr<const AnimatorController> boundTo_;
  struct Binding {
    Ref<GameObject> object;
    Ref<Component> component;
    // The component as the type the property needs, valid while `component` reads alive.
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    Image* image = nullptr;
    bool resolved = false;
    // The last application: the curve's time and value, and what the property read before and
    // after the write. A write that changed nothing, asked again of the same value on the same
    // reading, changes nothing again, so it is skipped; any other write to the property since
    // shows in the reading and the curve applies as usual.
    bool applied = false;
    float time = 0;
    float value = 0;
    std::array<float, 4> before{};
    std::array<float, 4> after{};
  };
  std::vector<Binding> bindings_;       // one per curve of the current state
  std::vector<int> transitionTrigger_;  // per controller transition, its trigger's index (-1: none)
  // Per controller state: whether it can come to rest (no transition leaves it by time alone,
  // and no curve writes a property that is not read back), and whether all its curves are flat.
  std::vector<uint8_t> stateRestable_;
  std::vector<uint8_t> stateFlat_;
  // At rest, an evaluation would write nothing: the state's values no longer change with time, no
  // transition can come without a Play or a trigger, and the last writes changed nothing. The
  // frame then only advances the clock, and reads the properties again only when some placement
  // or look changed since (Transform::GeometryVersion, LookVersion) to find another writer's value.
  bool resting_ = false;
  uint64_t restGeometry_ = 0;
  uint64_t restLook_ = 0;

  void Bind(const std::shared_ptr<const AnimatorController>& c);
  void EnterState(int state, double normalizedTime);
  void ApplyCurves();
  bool FollowTransitions();
  bool CanRest() const;
  bool StillAtRest();
};

}  // namespace engine
