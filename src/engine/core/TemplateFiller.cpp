/*
 * Expands placeholders in one left-to-right scan, with nextArg tracking the next unused argument.
 * Inserted text goes straight to the output and is not scanned again, so a "%s" inside an argument
 * stays literal.
 */
#include "engine/core/TemplateFiller.h"

namespace engine {

std::string TemplateFiller::fill(std::string_view templateText, std::initializer_list<TemplateArg> args) {
    return fill(templateText, std::vector<TemplateArg>(args));
}

std::string TemplateFiller::fill(std::string_view templateText, const std::vector<TemplateArg>& args) {
    std::string out;
    out.reserve(templateText.size() + 16);
    size_t nextArg = 0;
    for (size_t i = 0; i < templateText.size(); ++i) {
        char ch = templateText[i];
        if (ch != '%' || i + 1 >= templateText.size()) {
            out += ch;
            continue;
        }
        char spec = templateText[i + 1];
        if (spec == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (spec != 's' && spec != 'd') {
            out += ch; // not ours: the '%' stays and the next character is copied on the next turn
            continue;
        }
        ++i;
        // With the arguments used up, the placeholder is written back: "%s-%s" with only "a" gives
        // "a-%s".
        if (nextArg >= args.size()) {
            out += '%';
            out += spec;
            continue;
        }
        // The index advances before the kind is checked, so "%d %s" with texts "a" and "b" gives
        // "%d b".
        const TemplateArg& arg = args[nextArg++];
        if (arg.kind == TemplateArg::Kind::Integer) {
            out += std::to_string(arg.integer);
        } else if (spec == 's') {
            out += arg.text;
        } else {
            out += "%d";
        }
    }
    return out;
}

} // namespace engine
