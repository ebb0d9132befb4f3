#pragma once

#include <string>

/// Pieces the table classes put into their statement texts: only numbers and program-chosen names.
class SqlText {
public:
    /// The Japanese or the English column name, by the application's language flag (Japanese when
    /// there is no application).
    static const char* pick(const char* japaneseColumn, const char* englishColumn);
    /// "name_jp" or "name_en": the item name column of the weapon, armour, skill and relic catalogues.
    static const char* nameColumn() { return pick("name_jp", "name_en"); }
    /// "flavor_text_jp" or "flavor_text_en": the flavour text column of every item catalogue.
    static const char* flavorColumn() { return pick("flavor_text_jp", "flavor_text_en"); }
    /// The real as the "%f" conversion writes it in the C locale (six decimals, '.' as separator),
    /// whatever the process locale. A value that is not finite gives "0.000000".
    static std::string real(double value);
};
