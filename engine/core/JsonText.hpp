// Reading JSON text that a player or another program may have changed:
// nesting is bounded before parsing, numbers out of range and malformed text
// are errors (never exceptions), and messages quote values only in part.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rw {

using Json = nlohmann::json;

// Deepest nesting of arrays and objects a file may have.
inline constexpr int kMaxJsonDepth = 200;

// Depth of the deepest array or object in the text (0 for a plain value);
// counting stops at the first level past `limit`. Strings are skipped.
int JsonDepth(std::string_view text, int limit = kMaxJsonDepth);

// Parses the text; none, with `error` set to "not valid JSON (...)", "not valid
// JSON: a number out of range (...)" or "not valid JSON: nested more than N
// deep", when it cannot be used. Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth);

// The bytes of a regular file; none, with `error` set to "<file>: <why>", when
// it is missing, a folder or another kind of file, or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error = nullptr);

// ReadTextFile, then ParseJson; errors read "<file>: <why>".
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string* error = nullptr,
                                 int maxDepth = kMaxJsonDepth);

// A value as compact JSON of at most `maxChars` characters ("..." ends a cut);
// only as much of the value as fits is visited.
std::string DescribeJson(const Json& value, std::size_t maxChars = 40);

// JSON text of a value (compact, or indented by `indent`); invalid UTF-8 in
// its strings is replaced rather than thrown on.
std::string DumpJson(const Json& value, int indent = -1);

}  // namespace rw
