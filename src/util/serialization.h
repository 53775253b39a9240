// Lists and dictionaries to JSON text and back, each wrapped in a small record whose fields are
// written instead (a list as {"target":[...]}, a dictionary as {"keys":[...],"values":[...]}),
// and a property copier between two record types.
//
// Elements are written as nlohmann-json writes their type (strings, numbers, booleans, and any
// type with to_json/from_json). Bad input is an error line naming the helper and the problem,
// and an absent result.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"

namespace serialization_detail {

// The readable name of a type, for error lines.
std::string TypeName(const std::type_info& type);

// Parses `text` as a JSON object; on failure writes "<where>: <problem>" and answers absent.
std::optional<nlohmann::json> ParseObject(std::string_view text, std::string_view where);

// Reads the array member `member` of `object` into `out`; a missing member leaves it empty.
template <typename T>
bool ReadArray(const nlohmann::json& object, const char* member, std::vector<T>& out, std::string_view where) {
  out.clear();
  auto it = object.find(member);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) {
    engine::Log::Error(std::string(where) + ": \"" + member + "\" is not a list");
    return false;
  }
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    try {
      out.push_back((*it)[i].template get<T>());
    } catch (const nlohmann::json::exception& e) {
      engine::Log::Error(std::string(where) + ": element " + std::to_string(i) + " of \"" + member +
                         "\" has the wrong kind (" + e.what() + ")");
      return false;
    }
  }
  return true;
}

}  // namespace serialization_detail

// ---- lists -----------------------------------------------------------------------------------

template <typename T>
class SerializationList {
 public:
  std::vector<T> target;

  SerializationList() = default;
  explicit SerializationList(std::vector<T> list) : target(std::move(list)) {}

  std::vector<T> ToList() const { return target; }

  std::string ToJson() const { return "{\"target\":" + nlohmann::json(target).dump() + "}"; }
  // Absent, with an error line, when the text is not such a wrapper.
  static std::optional<SerializationList> FromJson(std::string_view text) {
    constexpr std::string_view where = "SerializeList.ListFromJson";
    auto object = serialization_detail::ParseObject(text, where);
    if (!object) return std::nullopt;
    SerializationList list;
    if (!serialization_detail::ReadArray(*object, "target", list.target, where)) return std::nullopt;
    return list;
  }
};

struct SerializeList {
  template <typename T>
  static std::string ListToJson(const std::vector<T>& list) {
    return SerializationList<T>(list).ToJson();
  }
  template <typename T>
  static std::optional<std::vector<T>> ListFromJson(std::string_view str) {
    auto wrapper = SerializationList<T>::FromJson(str);
    if (!wrapper) return std::nullopt;
    return wrapper->ToList();
  }
};

// ---- dictionaries ----------------------------------------------------------------------------

// The wrapper of a dictionary. `Map` is any map type; its own iteration order is the order written
// (std::map: by key; nlohmann::ordered_map: as inserted).
template <typename TKey, typename TValue, typename Map = std::map<TKey, TValue>>
class SerializeDictionary {
 public:
  std::vector<TKey> keys;
  std::vector<TValue> values;
  Map target;  // not written

  SerializeDictionary() = default;
  explicit SerializeDictionary(Map dic) : target(std::move(dic)) {}

  Map ToDictionary() const { return target; }

  // Just before writing: keys and values from the dictionary, in its own order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : target) {
      keys.push_back(key);
      values.push_back(value);
    }
  }
  // Just after reading: keys[i] -> values[i] for as many pairs as both lists have; surplus keys or
  // values are ignored. A repeated key is refused (false, with the key in `repeated`).
  bool OnAfterDeserialize(TKey& repeated) {
    target = Map();
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (!target.emplace(keys[i], values[i]).second) {
        repeated = keys[i];
        return false;
      }
    }
    return true;
  }

  std::string ToJson() {
    OnBeforeSerialize();
    return "{\"keys\":" + nlohmann::json(keys).dump() + ",\"values\":" + nlohmann::json(values).dump() + "}";
  }
  static std::optional<SerializeDictionary> FromJson(std::string_view text) {
    constexpr std::string_view where = "SerializeDictionary.DicFromJson";
    auto object = serialization_detail::ParseObject(text, where);
    if (!object) return std::nullopt;
    SerializeDictionary wrapper;
    if (!serialization_detail::ReadArray(*object, "keys", wrapper.keys, where)) return std::nullopt;
    if (!serialization_detail::ReadArray(*object, "values", wrapper.values, where)) return std::nullopt;
    TKey repeated{};
    if (!wrapper.OnAfterDeserialize(repeated)) {
      engine::Log::Error(std::string(where) + ": the key " + nlohmann::json(repeated).dump() +
                         " appears more than once");
      return std::nullopt;
    }
    return wrapper;
  }

  static std::string DicToJson(const Map& dic) { return SerializeDictionary(dic).ToJson(); }
  static std::optional<Map> DicFromJson(std::string_view str) {
    auto wrapper = FromJson(str);
    if (!wrapper) return std::nullopt;
    return wrapper->ToDictionary();
  }
};

// A plain record: a number and its list of named numbers.
struct SerializableDictionary {
  int32_t key = 0;
  std::vector<std::pair<std::string, int32_t>> values;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SerializableDictionary, key, values)

// An empty record.
struct Serialize {};

// ---- property copier -------------------------------------------------------------------------

// The properties of a record type, listed once in a static `Properties` function:
//
//   struct Dish {
//     int id = 0;
//     std::string name;
//     static void Properties(PropertyList<Dish>& p) { p.Property("id", &Dish::id).Property("name", &Dish::name); }
//   };
//
// `ReadOnly` lists a property that can be copied from but is never written.
template <typename T>
class PropertyList {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<const void*(const T&)> address;  // where the value sits in a record
    std::function<void(T&, const void*)> assign;   // copies in a value of `type`; empty when read-only
  };

  template <typename V>
  PropertyList& Property(std::string name, V T::*member) {
    entries_.push_back(
        Entry{std::move(name), std::type_index(typeid(V)),
              [member](const T& record) -> const void* { return &(record.*member); },
              [member](T& record, const void* value) { record.*member = *static_cast<const V*>(value); }});
    return *this;
  }
  template <typename V>
  PropertyList& ReadOnly(std::string name, V T::*member) {
    entries_.push_back(Entry{std::move(name), std::type_index(typeid(V)),
                             [member](const T& record) -> const void* { return &(record.*member); }, nullptr});
    return *this;
  }

  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* Find(std::string_view name) const {
    for (const auto& entry : entries_)
      if (entry.name == name) return &entry;
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

template <typename T>
concept ListsProperties = requires(PropertyList<T>& p) {
  T::Properties(p);
};

// Copies every writable property of TOut from the property of the same name and type of TIn.
// The copier of a pair of types is built the first time the pair is used and kept for the run; a
// property of TOut that TIn lacks (or holds as another type) is reported then, once, and left at
// its default in every copy.
template <typename TIn, typename TOut>
requires ListsProperties<TIn> && ListsProperties<TOut> && std::default_initializable<TOut>
class TransExp {
 public:
  static TOut Trans(const TIn& tIn) {
    TOut out{};
    for (const auto& copy : Copier().steps) copy(tIn, out);
    return out;
  }
  // What the copier of this pair could not pair up (also logged once, when it was built).
  static const std::vector<std::string>& Problems() { return Copier().problems; }

 private:
  struct Built {
    std::vector<std::function<void(const TIn&, TOut&)>> steps;
    std::vector<std::string> problems;
  };

  static const Built& Copier() {
    static const Built built = Build();
    return built;
  }

  static Built Build() {
    PropertyList<TIn> from;
    TIn::Properties(from);
    PropertyList<TOut> to;
    TOut::Properties(to);
    const std::string pair =
        serialization_detail::TypeName(typeid(TIn)) + " -> " + serialization_detail::TypeName(typeid(TOut));
    Built built;
    for (const auto& target : to.entries()) {
      if (!target.assign) continue;
      const auto* source = from.Find(target.name);
      if (source == nullptr) {
        built.problems.push_back("TransExp " + pair + ": no property \"" + target.name + "\" to copy from");
      } else if (source->type != target.type) {
        built.problems.push_back("TransExp " + pair + ": the property \"" + target.name + "\" has another type");
      } else {
        built.steps.push_back(
            [read = source->address, write = target.assign](const TIn& in, TOut& out) { write(out, read(in)); });
      }
    }
    for (const auto& problem : built.problems) engine::Log::Error(problem);
    return built;
  }
};

// Shows the helpers at work: when it first starts it writes a list and a dictionary, bare and
// wrapped, to the log.
class Serialization final : public engine::Component {
 public:
  std::string_view TypeName() const override { return "Serialization"; }

 protected:
  void Start() override;
};
