/*
 * Reads one string table by its strict written form and by the game's parser, keeping both results
 * for comparison.
 */
#include "StringTable.h"

#include "game/app/LocalizedString.h"

#include <regex>
#include <sstream>

namespace contentcheck {

std::string StringTable::trim(const std::string& text) {
    // The leading :: is needed, as a plain trim would name this member itself.
    return ::trim(text, kLocalizedTrimCharacters);
}

void StringTable::parse(const std::string& bytes) {
    bom_ = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    entries_.clear();
    stray_.clear();
    game_.clear();

    // Written form: one `"KEY" = "text";` a line.
    static const std::regex entry(R"re(^"([^"]*)" = "(.*)";$)re");
    // The mark is dropped here so the first line can match, while the game's parser below still
    // gets it.
    std::istringstream in(bom_ ? bytes.substr(3) : bytes);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A leftover CR would make every line of a CRLF file stray.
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

    // The game's own reading of the same bytes.
    game_ = parseStringTable(bytes);
}

} // namespace contentcheck
