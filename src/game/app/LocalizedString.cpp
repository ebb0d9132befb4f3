#include "game/app/LocalizedString.h"

#include "engine/core/FileUtils.h"

#include <cstring>
#include <map>

namespace {

using StringTable = std::map<std::string, std::string>;

constexpr const char* kStringTableFile = "Localizable.strings";

/// Fills `table` from the string table file unless it already holds entries. Returns whether the
/// table has entries afterwards. An empty or missing file leaves the table empty, so the next
/// lookup tries again.
bool ensureLoaded(StringTable& table) {
    if (!table.empty()) {
        return true;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(kStringTableFile);
    std::string text = path.empty() ? std::string() : files->getStringFromFile(path);
    if (text.empty()) {
        return false;
    }
    table = parseStringTable(text);
    return !table.empty();
}

} // namespace

std::string trim(const std::string& text, const char* characters) {
    const std::string set = characters ? characters : "";
    size_t first = text.find_first_not_of(set);
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

std::list<std::string> split(std::string text, std::string delimiters) {
    // One pass from a moving start: erasing each piece from the front would make a long line of
    // delimiters quadratic.
    std::list<std::string> pieces;
    size_t start = 0;
    size_t p;
    while ((p = text.find_first_of(delimiters, start)) != std::string::npos) {
        if (p > start) {
            pieces.push_back(trim(text.substr(start, p - start), kLocalizedTrimCharacters));
        }
        start = p + 1;
    }
    if (start < text.size()) {
        pieces.push_back(trim(text.substr(start), kLocalizedTrimCharacters));
    }
    return pieces;
}

std::map<std::string, std::string> parseStringTable(const std::string& text) {
    std::map<std::string, std::string> table;
    for (const std::string& entry : split(text, ";")) {
        std::list<std::string> parts = split(entry, "=");
        if (parts.size() < 2) {
            continue;
        }
        auto part = parts.begin();
        const std::string& key = *part++;
        table.emplace(key, *part); // the first entry of a key wins
    }
    return table;
}

std::string LocalizedString(const char* key) {
    static StringTable table;
    if (!key || !ensureLoaded(table)) {
        return "";
    }
    auto found = table.find(key);
    if (found == table.end()) {
        return "";
    }
    std::string text = found->second;
    size_t marker = 0;
    while ((marker = text.find("\\n", marker)) != std::string::npos) {
        text.replace(marker, 2, "\n");
        ++marker;
    }
    return text;
}

const char* LocalizedString(const char* key, const char* fallback) {
    static StringTable table;
    // Callers print the result directly, so a missing text must never come back as null.
    const char* safeFallback = fallback ? fallback : "";
    if (!key || !ensureLoaded(table)) {
        return safeFallback;
    }
    auto found = table.find(key);
    return found == table.end() ? safeFallback : found->second.c_str();
}
