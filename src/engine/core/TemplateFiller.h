#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One argument for a template: a text (for "%s") or an integer (for "%d").
struct TemplateArg {
    enum class Kind { Text, Integer };

    TemplateArg(const char* value) : kind(Kind::Text), text(value ? value : "") {}
    TemplateArg(std::string value) : kind(Kind::Text), text(std::move(value)) {}
    TemplateArg(std::string_view value) : kind(Kind::Text), text(value) {}
    TemplateArg(int value) : kind(Kind::Integer), integer(value) {}
    TemplateArg(long value) : kind(Kind::Integer), integer(value) {}
    TemplateArg(long long value) : kind(Kind::Integer), integer(value) {}

    Kind kind;
    std::string text;
    int64_t integer = 0;
};

/// Fills the placeholders of a string-table text, which comes from a file and so is never trusted
/// as a printf format. Only three sequences are special:
/// - "%s" takes the next argument (an integer argument is written in decimal);
/// - "%d" takes the next argument when it is an integer; a text argument is consumed and the "%d"
///   stays literal;
/// - "%%" gives "%".
/// Every other "%" sequence ("%n", "%x", a lone "%" at the end) and any placeholder left without an
/// argument are copied literally; surplus arguments are ignored. No argument is ever read that was not
/// passed. UTF-8 text around the placeholders passes through unchanged. Any thread.
class TemplateFiller {
public:
    static std::string fill(std::string_view templateText, std::initializer_list<TemplateArg> args);
    static std::string fill(std::string_view templateText, const std::vector<TemplateArg>& args);
};

} // namespace engine
