#pragma once

#include <list>
#include <map>
#include <string>

/// The characters stripped around string-table entries, keys and texts: space, tab, vertical tab,
/// carriage return, line feed, double and single quote.
inline constexpr const char* kLocalizedTrimCharacters = " \t\v\r\n\"'";

/// The text without the longest runs at both ends made only of characters of `characters`.
std::string trim(const std::string& text, const char* characters);

/// The pieces of `text` between the delimiter characters, each trimmed of kLocalizedTrimCharacters.
/// Delimiters at the ends or next to each other give no piece; a piece of blanks gives "".
std::list<std::string> split(std::string text, std::string delimiters);

/// What the game reads from the bytes of a string table: entries cut at every ";", key and text
/// cut at every "=" (the first two pieces), both trimmed by split; the first of two equal keys
/// wins. A mark at the start of the file stays part of the first key. The content checker reads the
/// pack's tables through this too.
std::map<std::string, std::string> parseStringTable(const std::string& text);

/// The current language's text for `key` with every backslash-n turned into a line break;
/// "" when the key or the table is missing.
std::string LocalizedString(const char* key);

/// The stored text for `key`, unchanged, or `fallback` when the key or the table is missing.
/// Never null: a null fallback gives "". The returned text lives as long as the process.
const char* LocalizedString(const char* key, const char* fallback);
