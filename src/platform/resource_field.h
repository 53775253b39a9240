// Prefab and scene fields that name a resource: written as its path ("Audio/Cut"), read by
// loading that path through the resource cache. A resource kind with its own static
// `Load(path)` (audio clips, which stand in silently for missing files) is loaded through it.
//
//   static void Describe(FieldList<Player>& f) { f.Field("clip", &Player::clip); }
//   std::shared_ptr<const AudioClip> clip;     // "clip": "Audio/Cut", or null for none
//
// A path that loads nothing leaves the field empty; the cache's own error line names the path.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/fields.h"
#include "platform/resources.h"

namespace engine {

template <typename T>
concept ResourceKind = std::is_base_of_v<Resource, T>;

template <typename T>
concept LoadsItself = ResourceKind<T> && requires(std::string_view path) {
  { T::Load(path) } -> std::convertible_to<std::shared_ptr<const T>>;
};

// The path a resource was loaded under. Kinds that can exist outside the cache keep their own.
template <ResourceKind T>
std::string ResourcePathOf(const T& resource) {
  if constexpr (requires {
                  { resource.resourcePath() } -> std::convertible_to<std::string>;
                }) {
    return resource.resourcePath();
  } else {
    return resource.path();
  }
}

template <ResourceKind T>
std::shared_ptr<const T> LoadResourceField(std::string_view path) {
  if constexpr (LoadsItself<T>) {
    return T::Load(path);
  } else {
    return Resources::Load<T>(path);
  }
}

template <ResourceKind T>
bool ReadField(const nlohmann::json& j, std::shared_ptr<const T>& v, FieldContext&) {
  std::string path;
  switch (detail::ReadPathValue(j, path)) {
    case detail::PathValue::Null: v.reset(); return true;
    case detail::PathValue::Bad: return false;
    case detail::PathValue::Path: break;
  }
  v = path.empty() ? nullptr : LoadResourceField<T>(path);
  return true;
}

template <ResourceKind T>
void WriteField(nlohmann::json& j, const std::shared_ptr<const T>& v, const FieldContext& ctx) {
  if (v) {
    WriteField(j, ResourcePathOf(*v), ctx);
  } else {
    detail::WriteNull(j);
  }
}

}  // namespace engine
