#include "platform/json_text.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace engine {

using nlohmann::json;

bool JsonDepthWithin(std::string_view text, int maxDepth, std::string& error, bool allowComments) {
  int depth = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '"') {
      // Skip the string; a backslash takes the next character with it.
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        error = fmt::format("nested deeper than {} levels", maxDepth);
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (allowComments && c == '/' && i + 1 < n) {
      if (text[i + 1] == '/') {
        while (i < n && text[i] != '\n') ++i;
      } else if (text[i + 1] == '*') {
        const std::size_t end = text.find("*/", i + 2);
        i = end == std::string_view::npos ? n : end + 1;
      }
    }
  }
  return true;
}

bool ParseJson(std::string_view text, json& out, std::string& error) {
  if (!JsonDepthWithin(text, kJsonMaxDepth, error)) return false;
  out = json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return true;
}

namespace {

// The length of the longest start of `text` of at most `bytes` bytes that ends on a whole UTF-8
// character.
std::size_t WholeCharacters(std::string_view text, std::size_t bytes) {
  if (bytes >= text.size()) return text.size();
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0u) == 0x80u) --bytes;
  return bytes;
}

void AppendString(std::string_view s, std::string& out, std::size_t budget) {
  // Only as much as can show; invalid bytes are written as U+FFFD rather than refused.
  const std::size_t room = budget >= out.size() ? budget - out.size() + 1 : 1;
  out += json(std::string(s.substr(0, WholeCharacters(s, room)))).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Writes `v` compactly until `out` is longer than `budget`. Each level writes at least one
// bracket, so the recursion ends within `budget` levels whatever the depth of the value.
void Append(const json& v, std::string& out, std::size_t budget) {
  if (out.size() > budget) return;
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      AppendString(key, out, budget);
      out += ':';
      Append(member, out, budget);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : v) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      Append(element, out, budget);
    }
    out += ']';
  } else if (v.is_string()) {
    AppendString(v.get_ref<const std::string&>(), out, budget);
  } else if (v.is_binary()) {
    out += "(binary)";
  } else {
    out += v.dump();
  }
}

std::string Shorten(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  text.resize(WholeCharacters(text, limit));
  text += "…";
  return text;
}

}  // namespace

std::string QuoteJson(const json& value, std::size_t limit) {
  std::string out;
  Append(value, out, limit);
  return Shorten(std::move(out), limit);
}

std::string QuoteText(std::string_view text, std::size_t limit) {
  std::string out;
  AppendString(text, out, limit);
  return Shorten(std::move(out), limit);
}

}  // namespace engine
