/*
 * Turns XML into a tree of PlistValue, and geometry strings into points, sizes and rectangles.
 * parse picks the root element, then readNode and readDict call each other down the tree, passing
 * the depth along. The first error stops the whole walk: its message is set where it arises and
 * false travels back up, so the root may then be partly filled. The geometry parsers are separate
 * from the XML and run on a Cursor; they write their result only after the whole string has
 * matched.
 */
#include "engine/render/PropertyList.h"

#include "engine/core/StringFormat.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

namespace engine {

// ---- PlistValue ----------------------------------------------------------------------------

namespace {

/// An integer written out without a fraction. Integers are kept as doubles, which hold them exactly
/// up to 2^53; one beyond the range of long long is written as the double it became.
std::string integerText(double number) {
    constexpr double kLongLongLimit = 9223372036854775808.0; // 2^63
    // Casting a double outside the range of long long is undefined. -2^63 fits but 2^63 does not,
    // hence the differing comparisons; 9223372036854775807 rounds up to 2^63 as a double and so
    // takes the formatted path.
    if (number >= -kLongLongLimit && number < kLongLongLimit) {
        return std::to_string(static_cast<long long>(number));
    }
    return formatString("%.0f", number);
}

} // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    // A linear search in file order, so the first of two equal keys wins. Values that are not
    // dicts have no entries and give null. The pointer refers into this value and lasts only while
    // the dict is unchanged.
    for (const PlistEntry& entry : dict) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type) {
    case Type::String:
        return text;
    case Type::Integer:
        return integerText(number);
    case Type::Real:
        // std::to_string writes six decimals, so 0.5 becomes "0.500000".
        return std::to_string(number);
    default:
        return fallback;
    }
}

double PlistValue::asNumber(double fallback) const {
    if (type == Type::Integer || type == Type::Real) {
        return number;
    }
    if (type == Type::String) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // The number must use up the whole text: "12" gives 12, while "12px", an empty text and an
        // infinite result give the fallback.
        if (end != text.c_str() && *end == '\0' && std::isfinite(v)) {
            return v;
        }
    }
    if (type == Type::Boolean) {
        return boolean ? 1.0 : 0.0;
    }
    return fallback;
}

bool PlistValue::asBool(bool fallback) const {
    if (type == Type::Boolean) {
        return boolean;
    }
    if (type == Type::Integer || type == Type::Real) {
        return number != 0.0;
    }
    // Strings end up here too, so a String holding "1" gives the fallback although asNumber would
    // read it as 1.
    return fallback;
}

// ---- parsing -------------------------------------------------------------------------------

namespace {

bool readNode(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error);

bool readNumber(const char* text, bool integer, double& out) {
    std::string s = text;
    // Trims the blanks and line breaks that indented XML leaves around a number, because the end
    // check below accepts nothing after the digits.
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return false;
    }
    s = s.substr(b, e - b + 1);
    char* end = nullptr;
    double v = integer ? double(std::strtoll(s.c_str(), &end, 10)) : std::strtod(s.c_str(), &end);
    // An integer such as "1.5" fails because strtoll stops at the point. The finite test is for
    // strtod, which also reads "inf" and "nan".
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

bool readDict(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    out.type = PlistValue::Type::Dict;
    pugi::xml_node child = node.first_child();
    while (child) {
        // Skips text and comments between the elements, which would otherwise break the pairing of
        // keys and values.
        if (child.type() != pugi::node_element) {
            child = child.next_sibling();
            continue;
        }
        if (std::string(child.name()) != "key") {
            error = formatString("a <%s> where a <key> was expected (byte %td)", child.name(),
                                 child.offset_debug());
            return false;
        }
        std::string key = child.text().get();
        // The next element is taken as the value whatever its name. If it is another <key>,
        // readNode refuses it as an unknown element.
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        if (!value) {
            error = formatString("key '%s' has no value (byte %td)", key.c_str(), child.offset_debug());
            return false;
        }
        PlistValue parsed;
        if (!readNode(value, depth, parsed, error)) {
            return false;
        }
        // Duplicate keys are all kept.
        out.dict.push_back({std::move(key), std::move(parsed)});
        child = value.next_sibling();
    }
    return true;
}

bool readNode(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    std::string name = node.name();
    // Bounds the recursion, and so the stack a file can use. The root has depth 0 and each
    // container adds one, so 64 nested containers pass and the 65th fails; plain values inside the
    // 64th are still read.
    if ((name == "dict" || name == "array") && depth >= PropertyList::kMaxDepth) {
        error =
            formatString("nested deeper than %d (byte %td)", PropertyList::kMaxDepth, node.offset_debug());
        return false;
    }
    if (name == "dict") {
        return readDict(node, depth + 1, out, error);
    }
    if (name == "array") {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            PlistValue item;
            if (!readNode(child, depth + 1, item, error)) {
                return false;
            }
            out.array.push_back(std::move(item));
        }
        return true;
    }
    if (name == "string") {
        out.type = PlistValue::Type::String;
        out.text = node.text().get();
        return true;
    }
    if (name == "integer" || name == "real") {
        out.type = name == "integer" ? PlistValue::Type::Integer : PlistValue::Type::Real;
        if (!readNumber(node.text().get(), name == "integer", out.number)) {
            error = formatString("<%s> holds no number (byte %td)", name.c_str(), node.offset_debug());
            return false;
        }
        return true;
    }
    if (name == "true" || name == "false") {
        out.type = PlistValue::Type::Boolean;
        out.boolean = name == "true";
        return true;
    }
    // Dates and binary data keep their raw text, undecoded, and are strings to the caller.
    if (name == "date" || name == "data") {
        out.type = PlistValue::Type::String;
        out.text = node.text().get();
        return true;
    }
    error = formatString("unknown element <%s> (byte %td)", name.c_str(), node.offset_debug());
    return false;
}

/// A strict cursor over a geometry string.
struct Cursor {
    const char* p;
    void skipSpaces() {
        while (*p == ' ' || *p == '\t') {
            ++p;
        }
    }
    bool expect(char c) {
        skipSpaces();
        if (*p != c) {
            return false;
        }
        ++p;
        return true;
    }
    bool number(float& out) {
        skipSpaces();
        // Checking the first character stops strtod from skipping line breaks or reading "inf" and
        // "nan"; a signed "-inf" gets past this and fails the finite test. The cast is needed
        // because isdigit is undefined for negative char values.
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.')) {
            return false;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) {
            return false;
        }
        p = end;
        out = float(v);
        return true;
    }
    bool pair(float& a, float& b) {
        // Stops at the first mismatch, when a may already be written. The callers therefore read
        // into locals.
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    bool atEnd() {
        skipSpaces();
        return *p == '\0';
    }
};

} // namespace

bool PropertyList::parse(const std::string& xml, PlistValue& root, std::string& error) {
    root = PlistValue();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error = formatString("%s at byte %td", result.description(), result.offset);
        return false;
    }
    pugi::xml_node top = doc.child("plist");
    // A document without a <plist> wrapper is accepted too: its first top-level element becomes
    // the root.
    pugi::xml_node first = top ? top.first_child() : doc.first_child();
    while (first && first.type() != pugi::node_element) {
        first = first.next_sibling();
    }
    if (!first) {
        error = "no property list element at byte 0";
        return false;
    }
    return readNode(first, 0, root, error);
}

bool PropertyList::parsePoint(const std::string& text, Vec2& out) {
    Cursor c{text.c_str()};
    float x = 0, y = 0;
    // The end check refuses trailing text, so "{1,2}x" fails.
    if (!c.pair(x, y) || !c.atEnd()) {
        return false;
    }
    out = {x, y};
    return true;
}

bool PropertyList::parseSize(const std::string& text, Size& out) {
    Vec2 p;
    if (!parsePoint(text, p)) {
        return false;
    }
    out = {p.x, p.y};
    return true;
}

bool PropertyList::parseRect(const std::string& text, Rect& out) {
    Cursor c{text.c_str()};
    float x = 0, y = 0, w = 0, h = 0;
    // "{{1,2},{3,4}}" gives x 1, y 2, width 3 and height 4.
    if (!c.expect('{') || !c.pair(x, y) || !c.expect(',') || !c.pair(w, h) || !c.expect('}') || !c.atEnd()) {
        return false;
    }
    out = {x, y, w, h};
    return true;
}

} // namespace engine
