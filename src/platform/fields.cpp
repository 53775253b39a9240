/*
 * Turns C++ field values into JSON and back, and looks up registered component types. A read
 * checks the kind of the JSON value first and returns false on a mismatch, while a write replaces
 * whatever the target held. The functions in `detail` do the JSON work for the header's templates,
 * which pass callbacks for the typed part. References take two steps: `PathOf` makes the text on
 * writing, and on reading `ReadPathValue` hands the text to a template that defers the lookup.
 */
#include "platform/fields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/json_text.h"

namespace engine {

using nlohmann::json;

// ---- codecs ----------------------------------------------------------------------------------

bool ReadField(const json& j, int& v, FieldContext&) {
  // Enumerations are read through this overload too. 3 is accepted, but 3.0 is refused because the
  // library stores it as a floating-point number.
  if (!j.is_number_integer()) return false;
  v = j.get<int>();
  return true;
}
bool ReadField(const json& j, int64_t& v, FieldContext&) {
  if (!j.is_number_integer()) return false;
  v = j.get<int64_t>();
  return true;
}
bool ReadField(const json& j, float& v, FieldContext&) {
  // Whole numbers pass as well, so both 1 and 1.5 are valid.
  if (!j.is_number()) return false;
  v = j.get<float>();
  return true;
}
bool ReadField(const json& j, double& v, FieldContext&) {
  if (!j.is_number()) return false;
  v = j.get<double>();
  return true;
}
bool ReadField(const json& j, bool& v, FieldContext&) {
  if (!j.is_boolean()) return false;
  v = j.get<bool>();
  return true;
}
bool ReadField(const json& j, std::string& v, FieldContext&) {
  if (!j.is_string()) return false;
  v = j.get<std::string>();
  return true;
}

namespace {

template <int N>
bool ReadVector(const json& j, glm::vec<N, float>& v) {
  // The length must match exactly: a vec3 takes [1, 2, 3] but neither [1, 2] nor four numbers.
  if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) return false;
  for (int i = 0; i < N; ++i) {
    // Components are stored as they are checked, so [1, 2, "x"] returns false with the first two
    // already assigned.
    if (!j[static_cast<std::size_t>(i)].is_number()) return false;
    v[i] = j[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
}

template <int N>
json WriteVector(const glm::vec<N, float>& v) {
  json out = json::array();
  for (int i = 0; i < N; ++i) out.push_back(v[i]);
  return out;
}

}  // namespace

bool ReadField(const json& j, glm::vec2& v, FieldContext&) { return ReadVector(j, v); }
bool ReadField(const json& j, glm::vec3& v, FieldContext&) { return ReadVector(j, v); }
bool ReadField(const json& j, glm::vec4& v, FieldContext&) { return ReadVector(j, v); }

void WriteField(json& j, int v, const FieldContext&) { j = v; }
void WriteField(json& j, int64_t v, const FieldContext&) { j = v; }
void WriteField(json& j, float v, const FieldContext&) { j = v; }
void WriteField(json& j, double v, const FieldContext&) { j = v; }
void WriteField(json& j, bool v, const FieldContext&) { j = v; }
void WriteField(json& j, const std::string& v, const FieldContext&) { j = v; }
void WriteField(json& j, glm::vec2 v, const FieldContext&) { j = WriteVector(v); }
void WriteField(json& j, glm::vec3 v, const FieldContext&) { j = WriteVector(v); }
void WriteField(json& j, glm::vec4 v, const FieldContext&) { j = WriteVector(v); }

// Paths written for copies: "@" + child indices from the copied root for targets inside it, and
// "#" + an index into the context's outside targets for the rest. Names could be ambiguous.
std::string FieldContext::PathOf(const GameObject* target) const {
  // Climbs from the target, so indices are collected deepest first and written in reverse. For the
  // second child of the root's first child they are {1, 0}, giving "@0/1"; the root itself is "@".
  std::vector<int> indices;
  for (const GameObject* at = target; at != nullptr; at = at->parent()) {
    if (at == root) {
      std::string path = "@";
      for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (path.size() > 1) path += '/';
        path += std::to_string(*it);
      }
      return path;
    }
    // A copy leaves out objects on their way out: they are no siblings there and get no copy, so
    // a reference to one keeps its original target.
    const GameObject* parent = at->parent();
    if (parent == nullptr || at->IsDestroying()) break;
    // Counts only siblings that stay: among A, B (being destroyed) and C, C gets index 1, its
    // position in the copy.
    int index = 0;
    for (const auto& sibling : parent->children()) {
      if (sibling.get() == at) break;
      if (!sibling->IsDestroying()) ++index;
    }
    indices.push_back(index);
  }
  // Appended on each call without looking for an earlier entry, so a target written twice may get
  // "#0" and "#1". The index is therefore the last slot.
  outside.emplace_back(const_cast<GameObject*>(target));
  // fmt, not string operator+: GCC 12 at -O3 reports a false overlap (-Wrestrict) in the latter.
  return fmt::format("#{}", outside.size() - 1);
}

// ---- generic fields --------------------------------------------------------------------------

namespace detail {

PathValue ReadPathValue(const json& j, std::string& path) {
  // Null is a valid value that clears the reference, so it must stay distinct from Bad, which
  // fails the read.
  if (j.is_null()) return PathValue::Null;
  if (!j.is_string()) return PathValue::Bad;
  path = j.get<std::string>();
  return PathValue::Path;
}

void WriteNull(json& j) { j = nullptr; }

bool ReadArray(const json& j, const std::function<void(std::size_t)>& resize,
               const std::function<bool(const json&, std::size_t)>& item) {
  if (!j.is_array()) return false;
  // Called for an empty array too, which is how a list gets emptied. It has to come before any
  // item is read, because the items are read in place.
  resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!item(j[i], i)) return false;
  return true;
}

void WriteArray(json& j, std::size_t size, const std::function<void(json&, std::size_t)>& item) {
  // Set explicitly so that a list of size 0 is written as [] and not as null.
  j = json::array();
  for (std::size_t i = 0; i < size; ++i) {
    json value;
    item(value, i);
    j.push_back(std::move(value));
  }
}

bool ReadMembers(const json& j, std::size_t count, const std::function<const std::string&(std::size_t)>& name,
                 const std::function<bool(std::size_t, const json&)>& read, FieldContext& ctx) {
  if (!j.is_object()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto it = j.find(name(i));
    // A missing member is no error; the field keeps its value.
    if (it == j.end()) continue;
    if (read(i, *it)) continue;
    // Nested records report from the inside out: a bad "x" inside "pos" adds the line for "x",
    // then the false result makes the outer call add one for "pos".
    ctx.errors.push_back("field \"" + name(i) + "\" has the wrong type: " + QuoteJson(*it));
    return false;
  }
  return true;
}

void WriteMembers(json& j, std::size_t count, const std::function<const std::string&(std::size_t)>& name,
                  const std::function<void(std::size_t, json&)>& write) {
  j = json::object();
  // Indexing creates the member as null, and `write` then fills it in place.
  for (std::size_t i = 0; i < count; ++i) write(i, j[name(i)]);
}

}  // namespace detail

// ---- registry --------------------------------------------------------------------------------

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  // The pointer returned refers into `fields`, so it must not be kept across a change to that
  // vector.
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& c) const {
  // Goes from C++ type name to registered name to type. The key must be built as in `Register`,
  // from `typeid(...).name()`. A type registered under two names resolves to the later one.
  auto it = byType_.find(typeid(c).name());
  return it == byType_.end() ? nullptr : Find(it->second);
}

ComponentRegistry& ComponentRegistry::Current() { return Engine::Current().registry(); }

}  // namespace engine
