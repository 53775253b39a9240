// Reading the JSON of packed files and quoting their values in messages, the same way in every
// reader. A file can hold anything: a value nested many thousand levels deep would exhaust the
// stack in any recursive step afterwards (copying, comparing, writing it out), and a message that
// quoted a whole large value would be as long as the file.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How deep objects and lists may nest in a file. The deepest shipped file nests 16 levels (an
// object and its "children" list are two).
inline constexpr int kJsonMaxDepth = 128;

// What a quoted value shows at most, in bytes of UTF-8, before "…".
inline constexpr std::size_t kQuoteLimit = 80;

// False with `error` ("nested deeper than 128 levels") when objects and lists in `text` nest
// deeper than `maxDepth`. Reads strings and, if asked, // and /* */ comments as the parser does,
// so the count is exact for any text that parses.
bool JsonDepthWithin(std::string_view text, int maxDepth, std::string& error, bool allowComments = false);

// Parses a whole file. False with `error` when the text is too deeply nested or is not JSON
// ("not valid JSON").
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

// A value as a message quotes it: its compact JSON text, cut after `limit` bytes (on a whole character) with "…".
// Safe on a value of any size and depth: it writes no more than it shows.
std::string QuoteJson(const nlohmann::json& value, std::size_t limit = kQuoteLimit);

// A text from a file as a message quotes it: in double quotes, cut likewise.
std::string QuoteText(std::string_view text, std::size_t limit = kQuoteLimit);

}  // namespace engine
