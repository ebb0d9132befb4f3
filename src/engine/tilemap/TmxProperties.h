#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The text properties of a map, layer, object group, object or tile, in file order, with the
/// conversions the game reads them through.
///
/// Every value is text as the file stores it. Conversions: int is decimal text, float is decimal
/// text in the C locale (never the process locale), bool is false for "0" and "false" and true for
/// any other text. A missing key gives the caller's default; text that does not parse as a number
/// also gives the default, with one log line per (source file, key). Main thread only.
class TmxProperties {
public:
    TmxProperties() = default;
    /// `sourceFile` names the map in log lines about values that do not parse.
    explicit TmxProperties(std::string sourceFile) : sourceFile_(std::move(sourceFile)) {}

    /// Sets or replaces a value; a new key goes to the end of the order.
    void set(const std::string& key, std::string value);
    bool has(const std::string& key) const { return find(key) != nullptr; }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool getBool(const std::string& key, bool fallback = false) const;

    /// The type a custom property declares in the file ("int", "bool", "float", ...); "" when it
    /// declares none (a string). Values are text whatever the type; this is for tools that check maps.
    void setDeclaredType(const std::string& key, std::string type);
    std::string declaredType(const std::string& key) const;
    /// The declared types, in file order, of the keys that have one.
    const std::vector<std::pair<std::string, std::string>>& declaredTypes() const { return declaredTypes_; }

    const std::string& sourceFile() const { return sourceFile_; }
    void setSourceFile(std::string sourceFile) { sourceFile_ = std::move(sourceFile); }

    /// An empty set, for lookups that find nothing.
    static const TmxProperties& none();

    /// Number text for a float that reads back to the same float.
    static std::string formatFloat(float value);

private:
    const std::string* find(const std::string& key) const;
    void logUnparsed(const std::string& key, const std::string& text, const char* kind) const;

    std::string sourceFile_;
    std::vector<std::pair<std::string, std::string>> entries_;
    std::vector<std::pair<std::string, std::string>> declaredTypes_;
};

} // namespace engine
