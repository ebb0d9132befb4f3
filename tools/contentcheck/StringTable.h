#pragma once

#include <map>
#include <string>
#include <vector>

namespace contentcheck {

/// One entry of a string table as written: its line and the key and text between the quotes.
struct StringEntry {
    int line = 0;
    std::string key;
    std::string text;
};

/// A "Localizable.strings" file read twice: once by the written form `"KEY" = "text";` (one entry a
/// line, which is how the pack writes them) and once by the game's own parser (parseStringTable).
/// Comparing the two shows every text the game would read differently from how it was written.
class StringTable {
public:
    void parse(const std::string& bytes);

    bool hasBom() const { return bom_; }
    /// Entries in the written form, in file order (duplicates included).
    const std::vector<StringEntry>& entries() const { return entries_; }
    /// Lines that are neither blank nor an entry in the written form.
    const std::vector<std::pair<int, std::string>>& strayLines() const { return stray_; }
    /// What the game's parser makes of the file.
    const std::map<std::string, std::string>& gameView() const { return game_; }

    /// The game's trim: blank, tab, vertical tab, CR, LF, double and single quote at both ends.
    static std::string trim(const std::string& text);

private:
    bool bom_ = false;
    std::vector<StringEntry> entries_;
    std::vector<std::pair<int, std::string>> stray_;
    std::map<std::string, std::string> game_;
};

} // namespace contentcheck
