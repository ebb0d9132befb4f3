#include "StringTable.h"

#include <regex>
#include <sstream>

namespace contentcheck {

namespace {

const char* const kTrimSet = " \t\v\r\n\"'";

std::vector<std::string> splitTrimmed(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string rest = text;
    std::size_t p = 0;
    while ((p = rest.find(delimiter)) != std::string::npos) {
        if (p > 0) {
            out.push_back(StringTable::trim(rest.substr(0, p)));
        }
        rest = rest.substr(p + 1);
    }
    if (!rest.empty()) {
        out.push_back(StringTable::trim(rest));
    }
    return out;
}

} // namespace

std::string StringTable::trim(const std::string& text) {
    std::size_t b = text.find_first_not_of(kTrimSet);
    if (b == std::string::npos) {
        return "";
    }
    std::size_t e = text.find_last_not_of(kTrimSet);
    return text.substr(b, e - b + 1);
}

void StringTable::parse(const std::string& bytes) {
    bom_ = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    entries_.clear();
    stray_.clear();
    game_.clear();

    // Written form: one `"KEY" = "text";` a line.
    static const std::regex entry(R"re(^"([^"]*)" = "(.*)";$)re");
    std::istringstream in(bom_ ? bytes.substr(3) : bytes);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        std::smatch m;
        if (std::regex_match(line, m, entry)) {
            entries_.push_back(StringEntry{number, m[1], m[2]});
        } else {
            stray_.push_back({number, line});
        }
    }

    // The game's reading of the same bytes (a mark at the start stays part of the first key).
    for (const std::string& piece : splitTrimmed(bytes, ';')) {
        std::vector<std::string> parts = splitTrimmed(piece, '=');
        if (parts.size() >= 2) {
            game_.emplace(parts[0], parts[1]);
        }
    }
}

} // namespace contentcheck
