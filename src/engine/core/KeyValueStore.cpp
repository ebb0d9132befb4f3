/*
 * Keeps typed settings in memory and stores them in one text file. The first access loads the
 * file; getters then read the map through find(), setters change it through put(), and only
 * flush() writes it back, and only when something changed. serialize() and parse() are two halves
 * of one format, so a change to one needs the matching change in the other. Loading is all or
 * nothing: a file with one bad line is moved aside and the store starts empty.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace engine {

namespace {

// File layout: a header line, then one value a line: "<type>\t<key>\t<value>", with backslash,
// tab, CR and LF in keys and strings escaped. Types: i int, l 64-bit int, f float, b bool, s string.
// The header line is the application's (AppIdentity::settingsHeader), so a store a player already
// has keeps loading as long as the application keeps its header.
const std::string& header() {
    return AppIdentity::current().settingsHeader;
}

// The backslash must be escaped too, or a literal backslash followed by t would come back as a
// tab. With tabs and line breaks gone from the keys, parse() can split lines and fields by plain
// searches.
std::string escape(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (char ch : raw) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Reverses escape(). Fails on an unknown escape or a lone backslash at the end; out then holds
// only the part decoded so far and must not be used.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            return false;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Succeeds only when the whole text is one number that fits the type: "12x", " 12" and, for an
// int32_t, "3000000000" all fail. from_chars ignores the locale, in line with how serialize()
// writes numbers.
template <class Number> bool parseNumber(std::string_view text, Number& out) {
    if (text.empty()) {
        return false;
    }
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// True for whatever stat() finds at the path, folders included, so keepBrokenFile() treats a name
// taken by a folder as taken.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

KeyValueStore* KeyValueStore::getInstance() {
    auto& slot = instanceSlot<KeyValueStore>();
    if (!slot) {
        slot.reset(new KeyValueStore());
    }
    return slot.get();
}

void KeyValueStore::destroyInstance() {
    instanceSlot<KeyValueStore>().reset();
}

std::string KeyValueStore::filePath() const {
    if (!filePath_.empty()) {
        return filePath_;
    }
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

// The next access loads from the new place, and that load clears the map, so call flush() first to
// keep unsaved changes. An empty path goes back to the default file in the writable folder.
void KeyValueStore::setFilePath(const std::string& path) {
    filePath_ = path;
    loaded_ = false;
}

void KeyValueStore::ensureLoaded() {
    if (!loaded_) {
        load();
    }
}

// Unlike ensureLoaded(), this reads the file even when it was loaded before; changes not yet
// flushed are dropped.
void KeyValueStore::reloadFromDisk() {
    load();
}

void KeyValueStore::load() {
    // Set before reading, so a missing or unreadable file also counts as loaded and is not tried
    // again at each access.
    loaded_ = true;
    dirty_ = false;
    values_.clear();
    std::string path = filePath();
    if (!fileExists(path)) {
        return; // first run: an empty store
    }
    auto bytes = FileUtils::getInstance()->readFile(path);
    if (!bytes) {
        ENGINE_LOG_ERROR("store", "cannot read %s; starting from defaults", path.c_str());
        return;
    }
    // Parsed into a separate map because parse() may have added some values before it meets a bad
    // line; values_ changes only after full success.
    std::map<std::string, Value> parsed;
    if (!parse(std::string(bytes->begin(), bytes->end()), parsed)) {
        keepBrokenFile(path);
        return;
    }
    values_ = std::move(parsed);
}

void KeyValueStore::keepBrokenFile(const std::string& path) const {
    // Keep every broken file: the first free name of settings.kv.broken, settings.kv.broken.2, ...
    std::string target = path + ".broken";
    // The number starts at 2 because the plain .broken name counts as the first. The bound ends
    // the search at .broken.999.
    for (int n = 2; fileExists(target) && n < 1000; ++n) {
        target = path + ".broken." + std::to_string(n);
    }
    if (std::rename(path.c_str(), target.c_str()) == 0) {
        ENGINE_LOG_ERROR("store", "%s cannot be read as settings; kept as %s, starting from defaults",
                         path.c_str(), target.c_str());
    } else {
        ENGINE_LOG_ERROR("store",
                         "%s cannot be read as settings and cannot be moved aside; starting from defaults",
                         path.c_str());
    }
}

// An empty file is a valid empty store, but otherwise the first line must equal the header
// exactly. Returns false at the first bad line, with the earlier values already in the map. If a
// key occurs twice, the later line wins.
bool KeyValueStore::parse(const std::string& text, std::map<std::string, Value>& into) const {
    if (text.empty()) {
        return true;
    }
    size_t lineStart = 0;
    bool sawHeader = false;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            return false; // every line ends in '\n'; a cut-off last line means a damaged file
        }
        std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!sawHeader) {
            if (line != header()) {
                return false;
            }
            sawHeader = true;
            continue;
        }
        // For a line with type i, key coins and value 12, the tabs are at 1 and 7: the key is the
        // 5 characters from 2, and the value starts at 8. A first tab anywhere but at 1 means the
        // type is not a single character.
        size_t firstTab = line.find('\t');
        size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        if (firstTab != 1 || secondTab == std::string_view::npos) {
            return false;
        }
        std::string key;
        std::string_view raw = line.substr(secondTab + 1);
        if (!unescape(line.substr(firstTab + 1, secondTab - firstTab - 1), key) || key.empty()) {
            return false;
        }
        Value value;
        switch (line[0]) {
        case 'i': {
            int32_t number = 0;
            if (!parseNumber(raw, number)) {
                return false;
            }
            value = number;
            break;
        }
        case 'l': {
            int64_t number = 0;
            if (!parseNumber(raw, number)) {
                return false;
            }
            value = number;
            break;
        }
        case 'f': {
            float number = 0;
            // from_chars also accepts "inf" and "nan", which setFloatForKey() refuses, so they are
            // rejected here as well.
            if (!parseNumber(raw, number) || !std::isfinite(number)) {
                return false;
            }
            value = number;
            break;
        }
        case 'b':
            if (raw != "0" && raw != "1") {
                return false;
            }
            value = raw == "1";
            break;
        case 's': {
            std::string decoded;
            if (!unescape(raw, decoded)) {
                return false;
            }
            value = std::move(decoded);
            break;
        }
        default:
            return false;
        }
        into[key] = std::move(value);
    }
    return sawHeader;
}

// Writes the values in the map's key order, so equal contents under the same header give the same
// bytes. A type added to Value needs its own branch here and a case in parse(); otherwise it would
// reach the final else, where std::get throws.
std::string KeyValueStore::serialize() const {
    std::string out = header() + "\n";
    for (const auto& [key, value] : values_) {
        std::string text;
        char type = '?';
        if (const auto* i = std::get_if<int32_t>(&value)) {
            type = 'i';
            text = std::to_string(*i);
        } else if (const auto* l = std::get_if<int64_t>(&value)) {
            type = 'l';
            text = std::to_string(*l);
        } else if (const auto* f = std::get_if<float>(&value)) {
            type = 'f';
            // The shortest round-trip text reads back as the same float, so a value does not drift
            // over repeated saves and loads.
            text = JsonWriter::formatFloat(*f);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            type = 'b';
            text = *b ? "1" : "0";
        } else {
            type = 's';
            text = escape(std::get<std::string>(value));
        }
        out += type;
        out += '\t';
        out += escape(key);
        out += '\t';
        out += text;
        out += '\n';
    }
    return out;
}

bool KeyValueStore::acceptKey(const std::string& key) const {
    if (key.empty() || key.find('\0') != std::string::npos) {
        ENGINE_LOG_WARN("store", "a setting with an empty key or a NUL in its key is refused");
        return false;
    }
    return true;
}

void KeyValueStore::put(const std::string& key, Value value) {
    if (!acceptKey(key)) {
        return;
    }
    // Loading must come before the change: load() clears the map, so a value put in earlier would
    // be lost at the next access.
    ensureLoaded();
    auto it = values_.find(key);
    // Variants are equal only if they hold the same type as well, so replacing int 5 with 64-bit 5
    // counts as a change and is written.
    if (it != values_.end() && it->second == value) {
        return; // unchanged: the next flush has nothing to write
    }
    values_[key] = std::move(value);
    dirty_ = true;
}

// Returns null for a refused key as well as for an absent one. The pointer goes into the map, so
// use it before the key is deleted or the file loaded again.
const KeyValueStore::Value* KeyValueStore::find(const std::string& key) {
    if (!acceptKey(key)) {
        return nullptr;
    }
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueStore::logWrongType(const std::string& key, const char* wanted) const {
    ENGINE_LOG_WARN("store", "setting %s is not %s; the default is used", key.c_str(), wanted);
}

// An absent key gives the default silently; a value of another type gives it with a warning and
// stays stored as it is. A 64-bit value is not narrowed, even when it would fit an int.
int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const auto* i = std::get_if<int32_t>(value)) {
        return *i;
    }
    logWrongType(key, "an int");
    return defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    put(key, static_cast<int32_t>(value));
}

int64_t KeyValueStore::getInt64ForKey(const std::string& key, int64_t defaultValue) {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const auto* l = std::get_if<int64_t>(value)) {
        return *l;
    }
    // A setting stored as a plain int is widened, so a key can move from int to 64-bit without
    // losing its stored value.
    if (const auto* i = std::get_if<int32_t>(value)) {
        return *i;
    }
    logWrongType(key, "a 64-bit int");
    return defaultValue;
}

void KeyValueStore::setInt64ForKey(const std::string& key, int64_t value) {
    put(key, value);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const auto* f = std::get_if<float>(value)) {
        return *f;
    }
    logWrongType(key, "a float");
    return defaultValue;
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    // formatFloat() would write such a value as null, which parse() rejects, and the whole file
    // would then fail to load.
    if (!std::isfinite(value)) {
        ENGINE_LOG_WARN("store", "a non-finite value for setting %s is refused", key.c_str());
        return;
    }
    put(key, value);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const auto* b = std::get_if<bool>(value)) {
        return *b;
    }
    logWrongType(key, "a bool");
    return defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    put(key, value);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const auto* s = std::get_if<std::string>(value)) {
        return *s;
    }
    logWrongType(key, "a string");
    return defaultValue;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    if (value.find('\0') != std::string::npos) {
        ENGINE_LOG_WARN("store", "a value with a NUL byte for setting %s is refused", key.c_str());
        return;
    }
    put(key, value);
}

// True for a value of any type, so a typed getter may still return its default for this key.
bool KeyValueStore::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    if (!acceptKey(key)) {
        return;
    }
    ensureLoaded();
    // Deleting an absent key leaves dirty_ alone, so it causes no write.
    if (values_.erase(key) > 0) {
        dirty_ = true;
    }
}

// True means there is nothing left to save, including when nothing had changed. Loading comes
// first because load() resets dirty_.
bool KeyValueStore::flush() {
    ensureLoaded();
    if (!dirty_) {
        return true;
    }
    std::string path = filePath();
    if (!FileUtils::writeFileAtomically(path, serialize())) {
        ENGINE_LOG_ERROR("store", "settings not saved to %s; they stay in memory", path.c_str());
        return false;
    }
    // Cleared only after a successful write, so after a failure the next flush tries again.
    // writeCount_ likewise counts completed writes, not calls.
    dirty_ = false;
    ++writeCount_;
    return true;
}

} // namespace engine
