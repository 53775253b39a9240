// The placement helpers: tweens of a transform's position, rectangle, scale and rotation, with the
// transform as their target.
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/tween/control.h"
#include "platform/tween/value_steppers.h"

namespace engine {

using tweening::AddToCurrent;

namespace {

// The values the helpers animate, each read and written whole.
struct WorldPosition {
  static glm::vec3 Get(const Transform& t) { return t.position(); }
  static void Set(Transform& t, glm::vec3 v) { t.position(v); }
};
struct LocalPosition {
  static glm::vec3 Get(const Transform& t) { return t.localPosition(); }
  static void Set(Transform& t, glm::vec3 v) { t.localPosition(v); }
};
struct AnchoredPosition {
  static glm::vec2 Get(const Transform& t) { return t.anchoredPosition(); }
  static void Set(Transform& t, glm::vec2 v) { t.anchoredPosition(v); }
};
struct SizeDelta {
  static glm::vec2 Get(const Transform& t) { return t.sizeDelta(); }
  static void Set(Transform& t, glm::vec2 v) { t.sizeDelta(v); }
};
struct LocalScale {
  static glm::vec3 Get(const Transform& t) { return t.localScale(); }
  static void Set(Transform& t, glm::vec3 v) { t.localScale(v); }
};
struct WorldEulerAngles {
  // glm::eulerAngles gives radians, so they are turned into degrees here and back into radians in
  // Set. Several triples describe the same orientation and the middle angle comes back within -90
  // to 90: a turn set as (0, 120, 0) can read back as (180, 60, 180).
  static glm::vec3 Get(const Transform& t) { return glm::degrees(glm::eulerAngles(t.rotation())); }
  static void Set(Transform& t, glm::vec3 e) { t.rotation(glm::quat(glm::radians(e))); }
};
struct LocalEulerAngles {
  static glm::vec3 Get(const Transform& t) { return t.localEulerAngles(); }
  static void Set(Transform& t, glm::vec3 e) { t.localEulerAngles(e); }
};

// The type Get returns, so the builders below need only the value's name: glm::vec2 for
// AnchoredPosition, glm::vec3 for LocalScale.
template <typename Value>
using ValueOf = decltype(Value::Get(std::declval<const Transform&>()));

// A tween made on the transform, with it as its target.
Tween OnTransform(Transform& t, std::unique_ptr<TweenCore> core) {
  // The core is given away here, so whatever is still to be set afterwards has to go through the
  // returned handle.
  Tween tween = AddToCurrent(std::move(core));
  // The target is the address of the transform's Object part. The calls by target take a plain
  // address, and a base part can lie at another address than the whole object, so callers should
  // convert to Object in the same way.
  tween.SetTarget(static_cast<const Object*>(&t));
  return tween;
}

// Fills a PropertyCore from two callables. Nothing is read from the transform here: the start
// value is taken in PropertyCore::Begin, so changes made between this call and Begin still count.
template <typename T, typename G, typename S>
Tween On(Transform& t, G get, S set, T end, float duration, bool snapping = false) {
  auto core = std::make_unique<tweening::PropertyCore<T>>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->end = end;
  // A negative duration becomes 0.
  core->duration = std::max(0.0f, duration);
  core->snapping = snapping;
  return OnTransform(t, std::move(core));
}

// The whole value.
template <typename Value>
Tween Whole(Transform& t, ValueOf<Value> to, float duration, bool snapping = false) {
  using T = ValueOf<Value>;
  // The closures keep a plain pointer and do not own the transform, so it has to be alive whenever
  // the tween reads or writes it.
  Transform* p = &t;
  return On<T>(
      t, [p] { return Value::Get(*p); }, [p](T v) { Value::Set(*p, v); }, to, duration, snapping);
}

// One axis of it; the others stay as they are at every step.
template <typename Value, int Axis>
Tween OneAxis(Transform& t, float to, float duration) {
  // The index picks the component: 0 for x, 1 for y, 2 for z. It must exist in the value, so the
  // two-component ones take only 0 and 1.
  Transform* p = &t;
  return On<float>(
      t, [p] { return Value::Get(*p)[Axis]; },
      [p](float v) {
        // Read again at each step instead of being kept from the start. A DOMoveX and a DOMoveY
        // can therefore run together, as each writes back the latest value of the other's axis.
        auto w = Value::Get(*p);
        w[Axis] = v;
        Value::Set(*p, w);
      },
      to, duration);
}

// Builds a RotateCore instead of going through On, because the mode matters when the change per
// axis is worked out in RotateCore::Begin. Angles decides whether world or local angles are read
// and written.
template <typename Angles>
Tween Rotation(Transform& t, glm::vec3 to, float duration, RotateMode mode) {
  auto core = std::make_unique<tweening::RotateCore>();
  Transform* p = &t;
  core->get = [p] { return Angles::Get(*p); };
  core->set = [p](glm::vec3 e) { Angles::Set(*p, e); };
  core->end = to;
  core->mode = mode;
  core->duration = std::max(0.0f, duration);
  return OnTransform(t, std::move(core));
}

// No end value is given: the path is made in ShakeCore::Begin around the value found then, and it
// starts and finishes with a zero offset. Strength is the largest offset per axis before rounding.
template <typename Value>
Tween Shake(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
  auto core = std::make_unique<tweening::ShakeCore>();
  Transform* p = &t;
  core->get = [p] { return Value::Get(*p); };
  core->set = [p](glm::vec3 v) { Value::Set(*p, v); };
  core->duration = std::max(0.0f, duration);
  core->strength = strength;
  // Vibrato counts path segments per second, so 10 over 0.5 seconds gives 5. Values below 1 are
  // raised to 1.
  core->vibrato = std::max(1, vibrato);
  core->randomness = randomness;
  core->snapping = snapping;
  core->fadeOut = fadeOut;
  core->ease = Ease::Linear;  // the path itself carries the motion
  return OnTransform(t, std::move(core));
}

}  // namespace

// The end is a point in world space, written through position(). DOLocalMove does the same through
// localPosition(), relative to the parent.
Tween DOMove(Transform& t, glm::vec3 to, float duration, bool snapping) {
  return Whole<WorldPosition>(t, to, duration, snapping);
}
Tween DOMoveX(Transform& t, float to, float duration) { return OneAxis<WorldPosition, 0>(t, to, duration); }
Tween DOMoveY(Transform& t, float to, float duration) { return OneAxis<WorldPosition, 1>(t, to, duration); }
Tween DOMoveZ(Transform& t, float to, float duration) { return OneAxis<WorldPosition, 2>(t, to, duration); }
Tween DOLocalMove(Transform& t, glm::vec3 to, float duration, bool snapping) {
  return Whole<LocalPosition>(t, to, duration, snapping);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) { return OneAxis<LocalPosition, 0>(t, to, duration); }
Tween DOLocalMoveY(Transform& t, float to, float duration) { return OneAxis<LocalPosition, 1>(t, to, duration); }
Tween DOLocalMoveZ(Transform& t, float to, float duration) { return OneAxis<LocalPosition, 2>(t, to, duration); }

// Asks for a RectTransform although the helpers underneath take a Transform, which keeps calls on
// plain transforms from compiling.
Tween DOAnchorPos(RectTransform& t, glm::vec2 to, float duration, bool snapping) {
  return Whole<AnchoredPosition>(t, to, duration, snapping);
}
Tween DOAnchorPosX(RectTransform& t, float to, float duration) { return OneAxis<AnchoredPosition, 0>(t, to, duration); }
Tween DOAnchorPosY(RectTransform& t, float to, float duration) { return OneAxis<AnchoredPosition, 1>(t, to, duration); }
Tween DOSizeDelta(RectTransform& t, glm::vec2 to, float duration) { return Whole<SizeDelta>(t, to, duration); }

Tween DOScale(Transform& t, glm::vec3 to, float duration) { return Whole<LocalScale>(t, to, duration); }
// One factor for all three axes: 2 becomes (2, 2, 2).
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, glm::vec3(to), duration); }
Tween DOScaleX(Transform& t, float to, float duration) { return OneAxis<LocalScale, 0>(t, to, duration); }
Tween DOScaleY(Transform& t, float to, float duration) { return OneAxis<LocalScale, 1>(t, to, duration); }
Tween DOScaleZ(Transform& t, float to, float duration) { return OneAxis<LocalScale, 2>(t, to, duration); }

// Each step sets the whole orientation from three angles in degrees, so a tween of one world angle
// still writes the other two.
Tween DORotate(Transform& t, glm::vec3 to, float duration, RotateMode mode) {
  return Rotation<WorldEulerAngles>(t, to, duration, mode);
}
Tween DOLocalRotate(Transform& t, glm::vec3 to, float duration, RotateMode mode) {
  return Rotation<LocalEulerAngles>(t, to, duration, mode);
}
// Follows the shortest arc between two orientations, so it cannot make a full turn. For that, use
// DOLocalRotate with a mode other than Fast, which keeps the whole difference between the angles.
Tween DOLocalRotateQuaternion(Transform& t, glm::quat to, float duration) {
  auto core = std::make_unique<tweening::QuaternionCore>();
  Transform* p = &t;
  core->get = [p] { return p->localRotation(); };
  core->set = [p](glm::quat q) { p->localRotation(q); };
  core->end = to;
  core->duration = std::max(0.0f, duration);
  return OnTransform(t, std::move(core));
}

// Shakes the local position, so the object keeps following its parent meanwhile.
Tween DOShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return Shake<LocalPosition>(t, duration, strength, vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  // A single strength shakes x and y only: 5 becomes (5, 5, 0), which leaves the depth alone.
  return DOShakePosition(t, duration, glm::vec3(strength, strength, 0), vibrato, randomness, snapping, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake<LocalEulerAngles>(t, duration, strength, vibrato, randomness, false, fadeOut);
}
// Snapping is off here: with rounding to whole numbers, a scale of 1 shaken by less than 0.5 would
// stay at 1.
Tween DOShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake<LocalScale>(t, duration, strength, vibrato, randomness, false, fadeOut);
}

}  // namespace engine
