/*
 * Moves settings between JSON text and variables the caller owns, with a layout of pointers and
 * spans as the map in both directions. read() parses the text and gives the root to readObject(),
 * which matches keys against the top-level fields and the section names and goes one level down
 * into a matching section. The readers check a value's JSON type before they assign, so a mismatch
 * leaves the caller's variable alone. write() walks the same layout the other way, and loadText()
 * only fetches bytes.
 */
#include "engine/host/JsonSettings.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;
using Field = JsonSettings::Field;
using Kind = JsonSettings::Field::Kind;
constexpr const char* kTag = "settings";

bool isHttpAddress(const std::string& url) {
    auto lower = [&](size_t n) {
        std::string head = url.substr(0, n);
        for (char& c : head) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return head;
    };
    // 0 stands for neither scheme. substr() clamps to the end of the text, so a url shorter than 8
    // characters does not throw.
    size_t hostStart = lower(8) == "https://" ? 8 : (lower(7) == "http://" ? 7 : 0);
    if (hostStart == 0 || url.size() <= hostStart || url[hostStart] == '/') {
        return false;
    }
    for (char c : url) {
        // The cast keeps UTF-8 bytes above 0x7F from turning negative where char is signed, which
        // would reject them as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// The two failures differ: a value that is not text leaves `out` at its default, but a malformed
// address replaces the default with an empty string.
void readString(const json& value, std::string& out, const std::string& where, bool isAddress) {
    if (!value.is_string()) {
        ENGINE_LOG_WARN(kTag, "%s should be text; using its default", where.c_str());
        return;
    }
    std::string text = value.get<std::string>();
    if (isAddress && !text.empty() && !isHttpAddress(text)) {
        ENGINE_LOG_WARN(kTag, "%s is not an http or https address; emptied", where.c_str());
        text.clear();
    }
    out = std::move(text);
}

void readBool(const json& value, bool& out, const std::string& where) {
    if (!value.is_boolean()) {
        ENGINE_LOG_WARN(kTag, "%s should be true or false; using its default", where.c_str());
        return;
    }
    out = value.get<bool>();
}

// Entries pair up by position, and a bad one fails alone. With n = 3, a list of 2 leaves out[2] at
// its default and a list of 5 has its last two ignored.
void readStrings(const json& value, std::span<std::string> out, const std::string& where, bool isAddress) {
    const size_t n = out.size();
    if (!value.is_array()) {
        ENGINE_LOG_WARN(kTag, "%s should be a list of %zu texts; using its defaults", where.c_str(), n);
        return;
    }
    if (value.size() != n) {
        ENGINE_LOG_WARN(kTag, "%s has %zu entries, expected %zu; missing ones keep their defaults",
                        where.c_str(), value.size(), n);
    }
    for (size_t i = 0; i < n && i < value.size(); ++i) {
        readString(value[i], out[i], where + "[" + std::to_string(i) + "]", isAddress);
    }
}

void readField(const Field& field, const json& value, const std::string& where) {
    // The builders set only the member that belongs to the kind, so a new kind needs a case here,
    // one in writeField() and a builder that fills the member both use.
    switch (field.kind) {
    case Kind::Text:
    case Kind::Address:
        readString(value, *field.text, where, field.kind == Kind::Address);
        break;
    case Kind::Flag:
        readBool(value, *field.flag, where);
        break;
    case Kind::Texts:
    case Kind::Addresses:
        readStrings(value, field.texts, where, field.kind == Kind::Addresses);
        break;
    }
}

json writeField(const Field& field) {
    switch (field.kind) {
    case Kind::Text:
    case Kind::Address:
        return json(*field.text);
    case Kind::Flag:
        return json(*field.flag);
    case Kind::Texts:
    case Kind::Addresses:
        return json(std::vector<std::string>(field.texts.begin(), field.texts.end()));
    }
    return json();
}

void readObject(const json& object, const std::vector<Field>& fields,
                std::span<const JsonSettings::Section> sections, const std::string& prefix) {
    for (const auto& [key, value] : object.items()) {
        std::string where = prefix + key;
        bool known = false;
        for (const Field& field : fields) {
            if (key == field.key) {
                readField(field, value, where);
                known = true;
            }
        }
        for (const JsonSettings::Section& section : sections) {
            if (key == section.name) {
                known = true;
                if (value.is_object()) {
                    // The empty section list ends the recursion: a section holds fields but no
                    // further sections. A key "b" inside section "a" is logged as "a.b".
                    readObject(value, section.fields, {}, where + ".");
                } else {
                    ENGINE_LOG_WARN(kTag, "%s should be an object; its keys keep their defaults",
                                    where.c_str());
                }
            }
        }
        if (!known) {
            ENGINE_LOG_WARN(kTag, "unknown key %s ignored", where.c_str());
        }
    }
}

} // namespace

Field JsonSettings::text(const char* key, std::string& target) {
    return Field{key, Kind::Text, &target, nullptr, {}};
}

Field JsonSettings::address(const char* key, std::string& target) {
    return Field{key, Kind::Address, &target, nullptr, {}};
}

Field JsonSettings::flag(const char* key, bool& target) {
    return Field{key, Kind::Flag, nullptr, &target, {}};
}

Field JsonSettings::texts(const char* key, std::span<std::string> target) {
    return Field{key, Kind::Texts, nullptr, nullptr, target};
}

Field JsonSettings::addresses(const char* key, std::span<std::string> target) {
    return Field{key, Kind::Addresses, nullptr, nullptr, target};
}

void JsonSettings::read(const std::string& text, const Layout& layout, const char* what) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return; // an empty file is all defaults
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        ENGINE_LOG_WARN(kTag, "%s are not valid JSON (at byte %zu); using defaults", what, e.byte);
        return;
    } catch (const json::exception& e) {
        // A number beyond a double (1e999) is read as valid JSON but thrown as out of range.
        ENGINE_LOG_WARN(kTag, "%s cannot be read (%s); using defaults", what, e.what());
        return;
    }
    // front() and subspan(1) below need at least one section in the layout.
    if (root.is_null() || layout.empty()) {
        return;
    }
    if (!root.is_object()) {
        ENGINE_LOG_WARN(kTag, "%s must be one JSON object; using defaults", what);
        return;
    }
    readObject(root, layout.front().fields, std::span<const Section>(layout).subspan(1), "");
}

std::string JsonSettings::write(const Layout& layout) {
    json root = json::object();
    for (const Section& section : layout) {
        // The top level is known here by its empty name, but in read() by being first, so the
        // unnamed section has to stay at the front for both to agree.
        json& target = section.name[0] == '\0' ? root : root[section.name];
        for (const Field& field : section.fields) {
            target[field.key] = writeField(field);
        }
    }
    // json objects keep their keys sorted, so the output is in alphabetical order and not in that
    // of the layout.
    return root.dump(2) + "\n";
}

std::optional<std::string> JsonSettings::loadText(const std::string& path, const char* what) {
    // Asked first so that a missing file is this one line and not also the file reader's warning.
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        ENGINE_LOG_INFO(kTag, "no %s at %s; using defaults", what, path.c_str());
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = files->readFile(path);
    if (!bytes) {
        return std::nullopt; // unreadable: the reader has said so
    }
    return std::string(bytes->begin(), bytes->end());
}

} // namespace engine
