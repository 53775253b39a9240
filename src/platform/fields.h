// The fields of a type, listed once in a static `Describe` function, and the codecs that read and
// write each field type as a JSON value:
//
//   static void Describe(FieldList<HealthRecover>& f) { f.Field("MaxHealth", &HealthRecover::MaxHealth); }
//
// Only declarations here: JSON values are named through <nlohmann/json_fwd.hpp>, and the codecs of
// generic fields (enumerations, references, lists) reduce to helpers defined in fields.cpp, so a
// header that describes its fields does not parse the JSON library.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/fwd.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace engine {

// What a field codec needs while reading or writing a tree.
class FieldContext {
 public:
  // Reading: a reference to resolve once the tree exists. `assign` receives the object (or nullptr).
  void DeferReference(std::string path, std::function<void(GameObject*)> assign) {
    references_.push_back({std::move(path), std::move(assign)});
  }
  // Writing: the path under which `target` is written.
  std::string PathOf(const GameObject* target) const;

  GameObject* root = nullptr;       // the tree being read or written
  bool sceneRoots = false;          // paths start at a top-level object of the scene
  std::vector<std::string> errors;  // problems met while reading, for the caller to report
  // Targets outside the tree being copied, referred to as "#index".
  mutable std::vector<Ref<GameObject>> outside;

 private:
  friend class PrefabBuilder;
  struct Pending {
    std::string path;
    std::function<void(GameObject*)> assign;
  };
  std::vector<Pending> references_;
};

// ---- field codecs: one pair of overloads per field type ---------------------------------------

bool ReadField(const nlohmann::json& j, int& v, FieldContext&);
bool ReadField(const nlohmann::json& j, int64_t& v, FieldContext&);
bool ReadField(const nlohmann::json& j, float& v, FieldContext&);
bool ReadField(const nlohmann::json& j, double& v, FieldContext&);
bool ReadField(const nlohmann::json& j, bool& v, FieldContext&);
bool ReadField(const nlohmann::json& j, std::string& v, FieldContext&);
bool ReadField(const nlohmann::json& j, glm::vec2& v, FieldContext&);
bool ReadField(const nlohmann::json& j, glm::vec3& v, FieldContext&);
bool ReadField(const nlohmann::json& j, glm::vec4& v, FieldContext&);
void WriteField(nlohmann::json& j, int v, const FieldContext&);
void WriteField(nlohmann::json& j, int64_t v, const FieldContext&);
void WriteField(nlohmann::json& j, float v, const FieldContext&);
void WriteField(nlohmann::json& j, double v, const FieldContext&);
void WriteField(nlohmann::json& j, bool v, const FieldContext&);
void WriteField(nlohmann::json& j, const std::string& v, const FieldContext&);
void WriteField(nlohmann::json& j, glm::vec2 v, const FieldContext&);
void WriteField(nlohmann::json& j, glm::vec3 v, const FieldContext&);
void WriteField(nlohmann::json& j, glm::vec4 v, const FieldContext&);

namespace detail {

// A field written as a path or null (references, resources).
enum class PathValue { Null, Path, Bad };
PathValue ReadPathValue(const nlohmann::json& j, std::string& path);
void WriteNull(nlohmann::json& j);

// A field written as an array: `resize(n)` once, then `item(value, i)` for each element until one fails.
bool ReadArray(const nlohmann::json& j, const std::function<void(std::size_t)>& resize,
               const std::function<bool(const nlohmann::json&, std::size_t)>& item);
void WriteArray(nlohmann::json& j, std::size_t size, const std::function<void(nlohmann::json&, std::size_t)>& item);

}  // namespace detail

template <typename E>
requires std::is_enum_v<E>
bool ReadField(const nlohmann::json& j, E& v, FieldContext& ctx) {
  int value = 0;
  if (!ReadField(j, value, ctx)) return false;
  v = static_cast<E>(value);
  return true;
}
template <typename E>
requires std::is_enum_v<E>
void WriteField(nlohmann::json& j, E v, const FieldContext& ctx) { WriteField(j, static_cast<int>(v), ctx); }

template <typename T>
bool ReadField(const nlohmann::json& j, Ref<T>& v, FieldContext& ctx) {
  std::string path;
  switch (detail::ReadPathValue(j, path)) {
    case detail::PathValue::Null: v.Reset(); return true;
    case detail::PathValue::Bad: return false;
    case detail::PathValue::Path: break;
  }
  ctx.DeferReference(std::move(path), [&v](GameObject* go) {
    if (go == nullptr) {
      v.Reset();
    } else if constexpr (std::is_same_v<T, GameObject>) {
      v = Ref<T>(go);
    } else {
      v = Ref<T>(go->GetComponent<T>());
    }
  });
  return true;
}
template <typename T>
void WriteField(nlohmann::json& j, const Ref<T>& v, const FieldContext& ctx) {
  T* target = v.Get();
  if (target == nullptr) {
    detail::WriteNull(j);
  } else if constexpr (std::is_same_v<T, GameObject>) {
    WriteField(j, ctx.PathOf(target), ctx);
  } else {
    WriteField(j, ctx.PathOf(&target->gameObject()), ctx);
  }
}

template <typename T>
bool ReadField(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx) {
  return detail::ReadArray(
      j,
      [&v](std::size_t size) {
        v.clear();
        v.resize(size);  // sized up front: deferred references keep pointers to the elements
      },
      [&v, &ctx](const nlohmann::json& item, std::size_t i) { return ReadField(item, v[i], ctx); });
}
template <typename T>
void WriteField(nlohmann::json& j, const std::vector<T>& v, const FieldContext& ctx) {
  detail::WriteArray(j, v.size(), [&v, &ctx](nlohmann::json& item, std::size_t i) { WriteField(item, v[i], ctx); });
}

// ---- field lists ------------------------------------------------------------------------------

// One field of a type whose objects are reached as `Base` (a component's fields as Component).
template <typename Base>
struct FieldInfoOf {
  std::string name;
  std::function<bool(Base&, const nlohmann::json&, FieldContext&)> read;
  std::function<void(const Base&, nlohmann::json&, const FieldContext&)> write;
};
using FieldInfo = FieldInfoOf<Component>;

// Components are reached through Component; any other type through itself.
template <typename T>
using FieldBase = std::conditional_t<std::is_base_of_v<Component, T>, Component, T>;

template <typename T>
class FieldList {
 public:
  using Info = FieldInfoOf<FieldBase<T>>;
  explicit FieldList(std::vector<Info>& out) : out_(out) {}
  template <typename V>
  FieldList& Field(std::string name, V T::*member) {
    out_.push_back(Info{std::move(name),
                        [member](FieldBase<T>& o, const nlohmann::json& j, FieldContext& ctx) {
                          return ReadField(j, static_cast<T&>(o).*member, ctx);
                        },
                        [member](const FieldBase<T>& o, nlohmann::json& j, const FieldContext& ctx) {
                          WriteField(j, static_cast<const T&>(o).*member, ctx);
                        }});
    return *this;
  }

 private:
  std::vector<Info>& out_;
};

template <typename T>
concept DescribesFields = requires(FieldList<T>& f) {
  T::Describe(f);
};

// ---- plain records that describe their fields --------------------------------------------------

// A plain record (not a component) with a `Describe` is a field of its own: an object of its
// fields. Members present are read in the order described and the others keep their values;
// members it does not describe are ignored. A bad member stops the read, after an error line
// naming it.
template <typename T>
concept DescribedRecord = DescribesFields<T> && !std::is_base_of_v<Component, T>;

namespace detail {

template <typename T>
const std::vector<FieldInfoOf<T>>& FieldsOf() {
  static const std::vector<FieldInfoOf<T>> fields = [] {
    std::vector<FieldInfoOf<T>> out;
    FieldList<T> list(out);
    T::Describe(list);
    return out;
  }();
  return fields;
}

// `name(i)` is the member name of field i; `read(i, value)` reads it, `write(i, value)` writes it.
bool ReadMembers(const nlohmann::json& j, std::size_t count, const std::function<const std::string&(std::size_t)>& name,
                 const std::function<bool(std::size_t, const nlohmann::json&)>& read, FieldContext& ctx);
void WriteMembers(nlohmann::json& j, std::size_t count, const std::function<const std::string&(std::size_t)>& name,
                  const std::function<void(std::size_t, nlohmann::json&)>& write);

}  // namespace detail

template <DescribedRecord T>
bool ReadField(const nlohmann::json& j, T& v, FieldContext& ctx) {
  const auto& fields = detail::FieldsOf<T>();
  return detail::ReadMembers(
      j, fields.size(), [&fields](std::size_t i) -> const std::string& { return fields[i].name; },
      [&](std::size_t i, const nlohmann::json& member) { return fields[i].read(v, member, ctx); }, ctx);
}
template <DescribedRecord T>
void WriteField(nlohmann::json& j, const T& v, const FieldContext& ctx) {
  const auto& fields = detail::FieldsOf<T>();
  detail::WriteMembers(
      j, fields.size(), [&fields](std::size_t i) -> const std::string& { return fields[i].name; },
      [&](std::size_t i, nlohmann::json& member) { fields[i].write(v, member, ctx); });
}

// ---- the component registry -------------------------------------------------------------------

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

class ComponentRegistry {
 public:
  template <typename T>
  void Register(std::string name) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    if constexpr (DescribesFields<T>) {
      FieldList<T> list(type.fields);
      T::Describe(list);
    }
    byType_[typeid(T).name()] = name;
    types_[name] = std::move(type);
  }
  const ComponentType* Find(std::string_view name) const;
  // The registered type of a live component, if any.
  const ComponentType* TypeOf(const Component& c) const;
  static ComponentRegistry& Current();

 private:
  std::unordered_map<std::string, ComponentType> types_;
  std::unordered_map<std::string, std::string> byType_;  // C++ type name -> registered name
};

}  // namespace engine
