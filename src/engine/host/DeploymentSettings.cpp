/*
 * Turns JSON text into deployment settings and back through one table, layout, which ties each
 * file key to a member of the settings object. fromJsonText starts from the defaults, and
 * readObject walks the keys found in the file and lets the matching Field overwrite its member, so
 * a missing key leaves its default. toJsonText walks the same table the other way. The Field
 * functions hold references into the settings object, so a table can be used only while that
 * object stays in place.
 */
#include "engine/host/DeploymentSettings.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

namespace engine {

namespace {

using nlohmann::json;
constexpr const char* kTag = "settings";

// The scheme may be in either letter case. Something must follow it that does not begin with a
// slash, so a bare scheme or one with three slashes is refused.
bool isHttpAddress(const std::string& url) {
    auto lower = [&](size_t n) {
        std::string head = url.substr(0, n);
        for (char& c : head) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return head;
    };
    size_t hostStart = lower(8) == "https://" ? 8 : (lower(7) == "http://" ? 7 : 0);
    if (hostStart == 0 || url.size() <= hostStart || url[hostStart] == '/') {
        return false;
    }
    for (char c : url) {
        // The unsigned cast keeps bytes of 0x80 and up, as in UTF-8 text, from looking negative
        // and failing the test.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

/// One key of the file and how it is read into and written from the settings.
struct Field {
    const char* key;
    std::function<void(const json&, const std::string& where)> read;
    std::function<json()> write;
};

// A value of the wrong type leaves out untouched, but a malformed address replaces the default
// with empty text. An empty address is accepted without a warning.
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

// Reads entry by entry, so one entry of the wrong type keeps only its own default. With N = 3 and
// two entries, the third stays at its default; with four, the last is ignored.
template <size_t N>
void readStrings(const json& value, std::array<std::string, N>& out, const std::string& where,
                 bool isAddress) {
    if (!value.is_array()) {
        ENGINE_LOG_WARN(kTag, "%s should be a list of %zu texts; using its defaults", where.c_str(), N);
        return;
    }
    if (value.size() != N) {
        ENGINE_LOG_WARN(kTag, "%s has %zu entries, expected %zu; missing ones keep their defaults",
                        where.c_str(), value.size(), N);
    }
    for (size_t i = 0; i < N && i < value.size(); ++i) {
        readString(value[i], out[i], where + "[" + std::to_string(i) + "]", isAddress);
    }
}

// Writes exactly N entries, the count readStrings expects.
template <size_t N> json writeStrings(const std::array<std::string, N>& values) {
    return json(std::vector<std::string>(values.begin(), values.end()));
}

// The lambdas capture target by reference and key is kept as a bare pointer, so both must outlive
// the Field.
Field text(const char* key, std::string& target, bool isAddress = false) {
    return {
        key,
        [&target, isAddress](const json& v, const std::string& w) { readString(v, target, w, isAddress); },
        [&target] { return json(target); }};
}

Field flag(const char* key, bool& target) {
    return {key, [&target](const json& v, const std::string& w) { readBool(v, target, w); },
            [&target] { return json(target); }};
}

template <size_t N> Field texts(const char* key, std::array<std::string, N>& target, bool isAddress = false) {
    return {
        key,
        [&target, isAddress](const json& v, const std::string& w) { readStrings(v, target, w, isAddress); },
        [&target] { return writeStrings(target); }};
}

/// A group of keys under one object of the file ("" for the top level).
struct Section {
    const char* name;
    std::vector<Field> fields;
};

// The top-level section must stay first, as fromJsonText takes it with front() and passes the rest
// as named sections. An entry added here is both read and written; true marks a value that must be
// an http or https address.
std::vector<Section> layout(DeploymentSettings& s) {
    return {
        {"",
         {texts("achievementIds", s.achievementIds), texts("leaderboardIds", s.leaderboardIds),
          texts("webPages", s.webPages, true), text("creditText", s.creditText)}},
        {"shareLinks",
         {text("iosJapan", s.shareLinkIosJapan, true), text("iosOther", s.shareLinkIosOther, true),
          text("android", s.shareLinkAndroid, true)}},
        {"store",
         {text("pluginName", s.storePluginName), text("appKey", s.storeAppKey),
          texts("productIds", s.productIds)}},
        {"ads",
         {text("bannerSpotId", s.bannerSpotId), text("rewardedSpotId", s.rewardedSpotId),
          text("interstitialSpotId", s.interstitialSpotId)}},
        {"javaClasses",
         {text("hostActivity", s.hostActivityClass), text("banner", s.bannerClass),
          text("rewarded", s.rewardedClass), text("interstitial", s.interstitialClass)}},
        {"servers",
         {text("eventBase", s.eventServerUrl, true), text("second", s.secondServerUrl, true),
          text("webPicture", s.webPictureUrl, true)}},
        {"desktop",
         {flag("signedIn", s.desktopSignedIn), flag("networkOnline", s.desktopNetworkOnline),
          flag("scoresAnswer", s.desktopScoresAnswer), flag("openBrowser", s.desktopOpenBrowser)}},
    };
}

// Goes by the file's keys rather than the table's, which is what lets it report unknown ones.
// prefix builds the name shown in warnings, such as ads.bannerSpotId.
void readObject(const json& object, const std::vector<Field>& fields, std::span<const Section> sections,
                const std::string& prefix) {
    for (const auto& [key, value] : object.items()) {
        std::string where = prefix + key;
        bool known = false;
        for (const Field& field : fields) {
            if (key == field.key) {
                field.read(value, where);
                known = true;
            }
        }
        for (const Section& section : sections) {
            if (key == section.name) {
                known = true;
                if (value.is_object()) {
                    // No sections are passed down, so the recursion stops after one level.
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

DeploymentSettings DeploymentSettings::fromJsonText(const std::string& text) {
    DeploymentSettings settings;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return settings; // an empty file is all defaults
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so it has to be caught first for its byte
        // position to be reported.
        ENGINE_LOG_WARN(kTag, "deployment settings are not valid JSON (at byte %zu); using defaults", e.byte);
        return settings;
    } catch (const json::exception& e) {
        // A number beyond a double (1e999) is read as valid JSON but thrown as out of range.
        ENGINE_LOG_WARN(kTag, "deployment settings cannot be read (%s); using defaults", e.what());
        return settings;
    }
    // A file holding just null counts as empty, without a warning.
    if (root.is_null()) {
        return settings;
    }
    if (!root.is_object()) {
        ENGINE_LOG_WARN(kTag, "deployment settings must be one JSON object; using defaults");
        return settings;
    }
    std::vector<Section> sections = layout(settings);
    // subspan(1) leaves out the top-level section, whose empty name would otherwise match an empty
    // key in the file.
    readObject(root, sections.front().fields, std::span<const Section>(sections).subspan(1), "");
    return settings;
}

DeploymentSettings DeploymentSettings::loadFile(const std::string& path) {
    // Asked first so that a missing file is this one line and not also the file reader's warning.
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        ENGINE_LOG_INFO(kTag, "no deployment settings at %s; using defaults", path.c_str());
        return DeploymentSettings();
    }
    std::optional<std::vector<uint8_t>> bytes = files->readFile(path);
    if (!bytes) {
        return DeploymentSettings(); // unreadable: the reader has said so
    }
    return fromJsonText(std::string(bytes->begin(), bytes->end()));
}

std::string DeploymentSettings::toJsonText() const {
    // layout needs a mutable object to refer to, so this const method works on a copy.
    DeploymentSettings copy = *this;
    std::vector<Section> sections = layout(copy);
    json root = json::object();
    for (const Section& section : sections) {
        // Indexing root with a new name adds a null value, which becomes an object at the first
        // key written to it.
        json& target = section.name[0] == '\0' ? root : root[section.name];
        for (const Field& field : section.fields) {
            target[field.key] = field.write();
        }
    }
    return root.dump(2) + "\n";
}

} // namespace engine
