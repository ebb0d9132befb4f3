/*
 * Stores properties as text pairs in vectors that are searched linearly, and converts a value anew
 * on each typed read. The number getters share one path: find the text, parse the whole of it, and
 * on failure log once and return the caller's default. Values and declared types are separate
 * lists, so setting one leaves the other alone.
 */
#include "engine/tilemap/TmxProperties.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace engine {

namespace {

constexpr const char* kLogTag = "tmx";

// Returns a view into the caller's text, so that text must outlive the result. A lone "+" is kept
// and then fails to parse.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    // from_chars takes no leading plus; the files may carry one.
    if (text.size() > 1 && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

// Succeeds only if the number uses up the whole trimmed text. For "12px" it returns false although
// `out` already holds 12, so callers read `out` only after true.
template <typename T> bool parseWhole(std::string_view text, T& out) {
    text = trimmed(text);
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

/// Sets or replaces `key` in a list kept in first-set order.
void setEntry(Entries& entries, const std::string& key, std::string value) {
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

const std::string* findEntry(const Entries& entries, const std::string& key) {
    for (const auto& entry : entries) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

} // namespace

void TmxProperties::set(const std::string& key, std::string value) {
    setEntry(entries_, key, std::move(value));
}

const std::string* TmxProperties::find(const std::string& key) const {
    return findEntry(entries_, key);
}

std::string TmxProperties::getString(const std::string& key, const std::string& fallback) const {
    const std::string* text = find(key);
    return text ? *text : fallback;
}

int TmxProperties::getInt(const std::string& key, int fallback) const {
    const std::string* text = find(key);
    if (!text) {
        return fallback;
    }
    int value = 0;
    if (parseWhole(*text, value)) {
        return value;
    }
    // Geometry and hand-edited values may be written with a fraction ("32.0"): take the whole part.
    double real = 0.0;
    // The range test comes before the cast because converting a double outside int range is
    // undefined. "1e3" gives 1000 and "-2.7" gives -2, while "3000000000" fails both parses and
    // gives the default.
    if (parseWhole(*text, real) && std::isfinite(real) && real >= -2147483648.0 && real < 2147483648.0) {
        return static_cast<int>(real);
    }
    logUnparsed(key, *text, "int");
    return fallback;
}

float TmxProperties::getFloat(const std::string& key, float fallback) const {
    const std::string* text = find(key);
    if (!text) {
        return fallback;
    }
    float value = 0.0f;
    // from_chars also accepts "inf" and "nan"; the finite test turns them into the default.
    if (parseWhole(*text, value) && std::isfinite(value)) {
        return value;
    }
    logUnparsed(key, *text, "float");
    return fallback;
}

bool TmxProperties::getBool(const std::string& key, bool fallback) const {
    const std::string* text = find(key);
    if (!text) {
        return fallback;
    }
    // The comparison is exact, with no trimming or case folding: "False", " 0" and empty text all
    // read as true.
    return !(*text == "0" || *text == "false");
}

void TmxProperties::logUnparsed(const std::string& key, const std::string& text, const char* kind) const {
    // Once per (file, key): a bad value read every frame must not flood the log.
    static std::set<std::pair<std::string, std::string>> logged;
    // The set is shared by all property maps, so two objects of one file with the same bad key log
    // only once between them.
    if (!logged.emplace(sourceFile_, key).second) {
        return;
    }
    ENGINE_LOG_WARN(kLogTag, "%s: property \"%s\" = \"%s\" is not a valid %s; using the default",
                    sourceFile_.empty() ? "(map)" : sourceFile_.c_str(), key.c_str(), text.c_str(), kind);
}

const TmxProperties& TmxProperties::none() {
    static const TmxProperties empty;
    return empty;
}

// to_chars without a precision writes the shortest text that restores the float, such as "32" for
// 32.0f, and 32 characters are enough for any float.
std::string TmxProperties::formatFloat(float value) {
    char buffer[32];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void TmxProperties::setDeclaredType(const std::string& key, std::string type) {
    setEntry(declaredTypes_, key, std::move(type));
}

std::string TmxProperties::declaredType(const std::string& key) const {
    const std::string* type = findEntry(declaredTypes_, key);
    return type ? *type : std::string();
}

} // namespace engine
