/*
 * Reads text and JSON files, parses JSON within a nesting limit, and turns JSON values back into
 * text, in full or cut short for messages. Loading runs in stages: the file is read whole, its
 * bracket depth is scanned, and then the library parses it. A failed stage gives an empty optional
 * and, if the caller passed an error string, a reason in it.
 */
#include "engine/core/JsonText.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rw {

namespace {
// The library's message without its "[json.exception...]" prefix, cut to a readable length.
std::string ShortReason(const char* what) {
    std::string s = what;
    if (s.starts_with("[json.exception.")) {
        if (auto end = s.find("] "); end != std::string::npos) s.erase(0, end + 2);
    }
    constexpr std::size_t kMax = 160;
    // 157 characters plus the three dots make exactly 160.
    if (s.size() > kMax) s = s.substr(0, kMax - 3) + "...";
    return s;
}

// Appends compact JSON and stops descending once out is longer than budget. The result may
// overshoot and lack proper closing, so the caller must trim it. Each nesting level adds at least
// one character, so the budget bounds the recursion too.
void Put(const Json& j, std::string& out, std::size_t budget) {
    if (out.size() > budget) return;
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (out.size() > budget) return;
                if (!first) out += ',';
                first = false;
                Put(Json(it.key()), out, budget);
                out += ':';
                Put(it.value(), out, budget);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& e : j) {
                if (out.size() > budget) return;
                if (!first) out += ',';
                first = false;
                Put(e, out, budget);
            }
            out += ']';
            return;
        }
        case Json::value_t::string: {
            const auto& s = j.get_ref<const std::string&>();
            // Cannot wrap below zero, as the check on entry ensures out.size() <= budget. A cut
            // string still ends past the budget, so the caller sees that it must trim: with budget
            // 10 and empty out, 11 characters plus two quotes make 13.
            const std::size_t room = budget - out.size() + 1;
            out += DumpJson(s.size() > room ? Json(s.substr(0, room)) : j);
            return;
        }
        default: out += j.dump(); return;
    }
}
}  // namespace

// A plain loop, so hostile nesting cannot exhaust the stack here. Brackets inside strings don't
// count: [["]["]] has depth 2. The scan ends at the first level beyond limit, so a result above
// limit is not the full depth.
int JsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if (c == ']' || c == '}') {
            // Unmatched closing brackets must not drive the depth negative and hide later nesting;
            // the parser reports them.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error, int maxDepth) {
    if (JsonDepth(text, maxDepth) > maxDepth) {
        if (error) *error = "not valid JSON: nested more than " + std::to_string(maxDepth) + " deep";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::out_of_range& e) {
        // Must precede the handler for Json::exception, its base class, which would otherwise
        // catch this too.
        if (error) *error = "not valid JSON: a number out of range (" + ShortReason(e.what()) + ")";
    } catch (const Json::exception& e) {
        if (error) *error = "not valid JSON (" + ShortReason(e.what()) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st)) return fail("cannot be read (no such file)");
    if (std::filesystem::is_directory(st)) return fail("cannot be read (it is a folder)");
    // Opening a pipe, for example, could block until a writer appears.
    if (!std::filesystem::is_regular_file(st)) return fail("cannot be read (not a regular file)");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    std::string out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; only the stream's flag, read before
    // closing, tells them apart. An empty file yields an empty string, not a failure.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return fail("cannot be read (read error)");
    return out;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, std::string* error, int maxDepth) {
    auto text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    std::string why;
    auto j = ParseJson(*text, &why, maxDepth);
    // Only parse errors get the path here; ReadTextFile has already put it in its own.
    if (!j && error) *error = path.string() + ": " + why;
    return j;
}

std::string DescribeJson(const Json& value, std::size_t maxChars) {
    // Keeps maxChars - 3 below at 1 or more.
    if (maxChars < 4) maxChars = 4;
    std::string out;
    Put(value, out, maxChars);
    if (out.size() > maxChars) out = out.substr(0, maxChars - 3) + "...";
    return out;
}

std::string DumpJson(const Json& value, int indent) {
    // Invalid UTF-8, such as a character split by the cut in Put, becomes U+FFFD instead of
    // throwing.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace rw
