#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A small streaming JSON writer whose output depends only on the calls made: object members keep
/// the order they were written in, numbers are printed in the C locale whatever the process locale
/// (integers as decimals, floating-point values in their shortest form that reads back to the same
/// value, non-finite ones as null), strings are escaped as JSON requires and UTF-8 passes through.
///
/// Usage: beginObject(); key("frame"); value(300); ... endObject(); then str(). Inside an object
/// every value must follow a key(); a misuse is logged and the value dropped, so the text stays
/// well formed. Not thread-safe; one writer per document.
class JsonWriter {
public:
    /// `indent` spaces per level (0: the whole document on one line).
    explicit JsonWriter(int indent = 2);

    void beginObject();
    void endObject();
    void beginArray();
    /// An array written on one line ("[0, 0]"): for short lists of numbers such as points.
    void beginInlineArray();
    void endArray();

    /// The name of the next member of the current object.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text ? text : "")); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(bool flag);
    void value(int number) { writeSigned(number); }
    void value(unsigned number) { writeUnsigned(number); }
    void value(long number) { writeSigned(number); }
    void value(long long number) { writeSigned(number); }
    void value(unsigned long number) { writeUnsigned(number); }
    void value(unsigned long long number) { writeUnsigned(number); }
    void value(float number);
    void value(double number);
    void nullValue();

    /// key(name) then value(v).
    template <class T> void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

    /// The text written so far (a whole document once every object and array is closed), with a final
    /// line break when complete and indented.
    std::string str() const;
    /// True once one top-level value has been written and every container is closed.
    bool isComplete() const { return stack_.empty() && wroteTopLevel_; }

    /// The shortest C-locale text that reads back as exactly `number` ("0.3" for 0.3f).
    static std::string formatFloat(float number);
    static std::string formatDouble(double number);
    /// `text` as a quoted, escaped JSON string.
    static std::string quote(std::string_view text);

private:
    struct Level {
        bool isObject = false;
        bool empty = true;
        bool expectingValue = false; // objects: a key was written, its value not yet
        bool isInline = false;       // arrays: elements on one line
    };

    void writeSigned(long long number);
    void writeUnsigned(unsigned long long number);
    bool beforeValue();
    void newline(size_t depth);

    int indent_;
    std::string out_;
    std::vector<Level> stack_;
    bool wroteTopLevel_ = false;
};

} // namespace engine
