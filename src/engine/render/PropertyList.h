#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// One value of an XML property list: a dict, an array, a string, an integer, a real or a boolean.
struct PlistValue {
    enum class Type { None, String, Integer, Real, Boolean, Dict, Array };

    Type type = Type::None;
    std::string text;                                     ///< String
    double number = 0.0;                                  ///< Integer, Real
    bool boolean = false;                                 ///< Boolean
    std::vector<std::pair<std::string, PlistValue>> dict; ///< Dict, in file order
    std::vector<PlistValue> array;                        ///< Array

    /// The entry under `key` of a dict, or null.
    const PlistValue* find(const std::string& key) const;
    /// The string, or the number written out; `fallback` for anything else.
    std::string asString(const std::string& fallback = "") const;
    /// Integer or Real (a numeric String too); `fallback` otherwise.
    double asNumber(double fallback) const;
    /// Boolean, or a non-zero number; `fallback` otherwise.
    bool asBool(bool fallback) const;
};

/// Reads XML property lists (the sheet and particle files) and their geometry strings.
///
/// A dict's keys and values are sibling elements and are walked in pairs; a key without a value or
/// a value without a key is an error. Geometry strings are parsed strictly: "{x,y}", "{w,h}" and
/// "{{x,y},{w,h}}" with decimal numbers, spaces allowed only around numbers; anything else fails.
class PropertyList {
public:
    /// Parses `xml`. On failure returns false with a message naming the byte offset in `error`.
    static bool parse(const std::string& xml, PlistValue& root, std::string& error);

    static bool parsePoint(const std::string& text, Vec2& out);
    static bool parseSize(const std::string& text, Size& out);
    static bool parseRect(const std::string& text, Rect& out);
};

} // namespace engine
