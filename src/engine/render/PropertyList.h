#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace engine {

struct PlistEntry;

/// One value of an XML property list: a dict, an array, a string, an integer, a real or a boolean.
struct PlistValue {
    enum class Type { None, String, Integer, Real, Boolean, Dict, Array };

    Type type = Type::None;
    std::string text;              ///< String
    double number = 0.0;           ///< Integer, Real
    bool boolean = false;          ///< Boolean
    std::vector<PlistEntry> dict;  ///< Dict, in file order
    std::vector<PlistValue> array; ///< Array

    /// The entry under `key` of a dict, or null.
    const PlistValue* find(const std::string& key) const;
    /// The string, or the number written out; `fallback` for anything else.
    std::string asString(const std::string& fallback = "") const;
    /// Integer or Real (a numeric String too); `fallback` otherwise.
    double asNumber(double fallback) const;
    /// Boolean, or a non-zero number; `fallback` otherwise.
    bool asBool(bool fallback) const;
};

/// One key of a dict and its value. A named type rather than a std::pair: a pair may not hold the
/// still incomplete PlistValue inside PlistValue itself.
struct PlistEntry {
    std::string key;
    PlistValue value;
};

/// Reads XML property lists (the sheet and particle files) and their geometry strings.
///
/// A dict's keys and values are sibling elements and are walked in pairs; a key without a value or
/// a value without a key is an error, and so is nesting deeper than kMaxDepth. Geometry strings are parsed
/// strictly: "{x,y}", "{w,h}" and
/// "{{x,y},{w,h}}" with decimal numbers, spaces allowed only around numbers; anything else fails.
class PropertyList {
public:
    /// The deepest nesting of dicts and arrays a file may have; the game's own go three deep.
    static constexpr int kMaxDepth = 64;

    /// Parses `xml`. On failure returns false with a message naming the byte offset in `error`.
    static bool parse(const std::string& xml, PlistValue& root, std::string& error);

    static bool parsePoint(const std::string& text, Vec2& out);
    static bool parseSize(const std::string& text, Size& out);
    static bool parseRect(const std::string& text, Rect& out);
};

} // namespace engine
