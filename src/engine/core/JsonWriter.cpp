/*
 * Builds JSON text in one string, with a stack of open containers that decides commas, line breaks
 * and whether a call is allowed. Scalars and the begin calls first go through beforeValue(), which
 * writes the separator or refuses the value; key() does the same job for object members, and the
 * end calls pop the stack. A refused call is logged and adds nothing to the text. The number and
 * string formatters are static, so they also serve callers without a writer.
 */
#include "engine/core/JsonWriter.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// JSON has no notation for NaN or infinity, so they become null. The number's own type matters:
// 0.3f gives 0.3 as a float, but widened to double first it would give 0.30000001192092896.
template <class Number> std::string shortestText(Number number) {
    if (!std::isfinite(number)) {
        return "null";
    }
    // to_chars ignores the locale and, without a precision, gives the shortest round-trip text.
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // result.ec needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

} // namespace

JsonWriter::JsonWriter(int indent) : indent_(indent < 0 ? 0 : indent) {}

std::string JsonWriter::formatFloat(float number) {
    return shortestText(number);
}

std::string JsonWriter::formatDouble(double number) {
    return shortestText(number);
}

std::string JsonWriter::quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the < 0x20 test; the
        // unsigned copy keeps them out of the escapes.
        auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                quoted += escape;
            } else {
                quoted += ch;
            }
        }
    }
    quoted += '"';
    return quoted;
}

void JsonWriter::newline(size_t depth) {
    if (indent_ == 0) {
        return;
    }
    out_ += '\n';
    out_.append(depth * static_cast<size_t>(indent_), ' ');
}

// Must run before the text of a value is appended. In an object, key() has already written the
// comma, so only the pending flag is cleared; in an array the comma and line break are written
// here. On false the caller must append nothing.
bool JsonWriter::beforeValue() {
    if (stack_.empty()) {
        if (wroteTopLevel_) {
            ENGINE_LOG_ERROR("json", "a second top-level value is dropped");
            return false;
        }
        wroteTopLevel_ = true;
        return true;
    }
    Level& level = stack_.back();
    if (level.isObject) {
        if (!level.expectingValue) {
            ENGINE_LOG_ERROR("json", "an object member without a key is dropped");
            return false;
        }
        level.expectingValue = false;
        return true;
    }
    if (!level.empty) {
        out_ += level.isInline && indent_ > 0 ? ", " : ",";
    }
    level.empty = false;
    if (!level.isInline) {
        // With indent 2, the elements of an array inside one object sit at depth 2, so 4 spaces
        // in.
        newline(stack_.size());
    }
    return true;
}

// After a refused second key the first one stays pending: key a, key b, value 1 gives member a the
// value 1.
void JsonWriter::key(std::string_view name) {
    if (stack_.empty() || !stack_.back().isObject || stack_.back().expectingValue) {
        ENGINE_LOG_ERROR("json", "a key outside an object, or two keys in a row, is dropped");
        return;
    }
    Level& level = stack_.back();
    if (!level.empty) {
        out_ += ',';
    }
    level.empty = false;
    level.expectingValue = true;
    newline(stack_.size());
    out_ += quote(name);
    out_ += indent_ == 0 ? ":" : ": ";
}

void JsonWriter::beginObject() {
    if (!beforeValue()) {
        return;
    }
    out_ += '{';
    stack_.push_back(Level{true, true, false, false});
}

void JsonWriter::beginArray() {
    if (!beforeValue()) {
        return;
    }
    out_ += '[';
    stack_.push_back(Level{false, true, false, false});
}

void JsonWriter::beginInlineArray() {
    if (!beforeValue()) {
        return;
    }
    out_ += '[';
    stack_.push_back(Level{false, true, false, true});
}

void JsonWriter::endObject() {
    if (stack_.empty() || !stack_.back().isObject) {
        ENGINE_LOG_ERROR("json", "endObject without a matching beginObject");
        return;
    }
    if (stack_.back().expectingValue) {
        out_ += "null"; // keep the text well formed after a key without a value
    }
    // Read before the pop, which destroys the level. The closing brace is then indented for the
    // parent's depth, and an empty object stays {}.
    bool wasEmpty = stack_.back().empty;
    stack_.pop_back();
    if (!wasEmpty) {
        newline(stack_.size());
    }
    out_ += '}';
}

void JsonWriter::endArray() {
    if (stack_.empty() || stack_.back().isObject) {
        ENGINE_LOG_ERROR("json", "endArray without a matching beginArray");
        return;
    }
    bool onSeparateLines = !stack_.back().empty && !stack_.back().isInline;
    stack_.pop_back();
    if (onSeparateLines) {
        newline(stack_.size());
    }
    out_ += ']';
}

void JsonWriter::value(std::string_view text) {
    if (beforeValue()) {
        out_ += quote(text);
    }
}

void JsonWriter::value(bool flag) {
    if (beforeValue()) {
        out_ += flag ? "true" : "false";
    }
}

void JsonWriter::writeSigned(long long number) {
    if (beforeValue()) {
        out_ += std::to_string(number);
    }
}

void JsonWriter::writeUnsigned(unsigned long long number) {
    if (beforeValue()) {
        out_ += std::to_string(number);
    }
}

void JsonWriter::value(float number) {
    if (beforeValue()) {
        out_ += formatFloat(number);
    }
}

void JsonWriter::value(double number) {
    if (beforeValue()) {
        out_ += formatDouble(number);
    }
}

void JsonWriter::nullValue() {
    if (beforeValue()) {
        out_ += "null";
    }
}

// Leaves out_ unchanged, so a call midway does not disturb later writes.
std::string JsonWriter::str() const {
    if (isComplete() && indent_ > 0) {
        return out_ + "\n";
    }
    return out_;
}

} // namespace engine
