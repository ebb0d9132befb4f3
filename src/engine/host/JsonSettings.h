#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A settings file in JSON, read key by key into fields the caller owns and written back in the same
/// layout. The caller describes the file once (a list of sections, each a list of keys bound to its
/// fields) and keeps its defaults in the fields themselves: whatever is missing or wrong keeps them.
///
/// Reading logs one line (tag "settings") for each problem and never throws: a value of the wrong
/// type keeps that key's default; an address that is not http or https is emptied (an empty one is
/// allowed); a list of the wrong length fills what it can; an unknown key is ignored; invalid JSON or
/// a root that is not an object leaves every field as it was. An empty text or `null` is all
/// defaults, silently. The bound fields must outlive the layout. Main thread only.
class JsonSettings {
public:
    /// One key and the field it is bound to. Made by the builders below.
    struct Field {
        enum class Kind { Text, Address, Flag, Texts, Addresses };
        const char* key = "";
        Kind kind = Kind::Text;
        std::string* text = nullptr;
        bool* flag = nullptr;
        std::span<std::string> texts;
    };

    /// The keys under one object of the file; the first section of a layout is the top level and has
    /// the name "".
    struct Section {
        const char* name;
        std::vector<Field> fields;
    };
    using Layout = std::vector<Section>;

    static Field text(const char* key, std::string& target);
    /// A text that must be an http or https address (or empty).
    static Field address(const char* key, std::string& target);
    static Field flag(const char* key, bool& target);
    /// A fixed-length list of texts (its length is the span's).
    static Field texts(const char* key, std::span<std::string> target);
    /// A fixed-length list of addresses.
    static Field addresses(const char* key, std::span<std::string> target);

    /// Reads `text` into the fields of `layout`. `what` names the file in log lines ("deployment
    /// settings").
    static void read(const std::string& text, const Layout& layout, const char* what);
    /// The fields of `layout` as the file format writes them: indented by 2, ending in a newline.
    static std::string write(const Layout& layout);
    /// The bytes of the file at `path` (found through FileUtils). A missing file is one info line and
    /// nullopt; an unreadable one is nullopt (the file reader logs it).
    static std::optional<std::string> loadText(const std::string& path, const char* what);
};

} // namespace engine
