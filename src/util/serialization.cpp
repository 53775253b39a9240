/*
 * Gives the templates in the header their shared type naming and JSON parsing, and logs a short
 * demonstration at start. Parse failures are logged and come back as an empty optional, so callers
 * test the result.
 */
#include "util/serialization.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace serialization_detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::optional<nlohmann::json> ParseObject(std::string_view text, std::string_view where) {
  // The false argument turns parse exceptions off; bad text yields a discarded value, tested first
  // so that it gets its own message.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    engine::Log::Error(std::string(where) + ": not valid JSON");
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    engine::Log::Error(std::string(where) + ": the text is not a JSON object");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace serialization_detail

void Serialization::Start() {
  std::vector<std::string> list;
  std::map<std::string, std::string> dic;
  for (int i = 0; i < 10; ++i) {
    list.push_back("listvalue_" + std::to_string(i));
    dic.emplace("key_" + std::to_string(i), "value_" + std::to_string(i));
  }
  engine::Log::Info("list to json: " + nlohmann::json(list).dump());
  engine::Log::Info("list to json: " + SerializeList::ListToJson(list));
  engine::Log::Info("dic to json: " + nlohmann::json(dic).dump());
  engine::Log::Info("dic to json: " + SerializeDictionary<std::string, std::string>::DicToJson(dic));
}
