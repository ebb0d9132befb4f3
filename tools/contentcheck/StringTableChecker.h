#pragma once

#include "Findings.h"
#include "StringTable.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

/// Section "strings": the two string tables. No byte-order mark; every line a `"KEY" = "text";`
/// entry that the game reads back unchanged (no ";" or "=" in a text, no blank or quote at its
/// ends); no key twice; the same key set in both languages; no empty text; format texts with
/// exactly their conversions, every other text without "%"; the line-break marker only in the
/// keys read with the one-argument lookup; every key the screens ask for present.
class StringTableChecker {
public:
    /// Checks "Text/ja.lproj" and "Text/en.lproj" under the asset root.
    void check(const std::filesystem::path& assetRoot, Findings& findings) const;
    /// Checks two tables given as text (file labels for the findings).
    void checkTexts(const std::string& jaBytes, const std::string& enBytes, Findings& findings) const;

    /// Keys used as printf formats and the conversions each must hold, in order ("%%" included).
    static const std::map<std::string, std::string>& formatKeys();
    /// Keys whose backslash-n marker becomes a line break.
    static const std::set<std::string>& lineBreakKeys();
    /// Every key the screens ask for.
    static std::vector<std::string> requiredKeys();
    /// The conversions of a text in order ("%d%s%%"); a lone "%" at the end shows as "%".
    static std::string conversions(const std::string& text);

private:
    void checkOne(const std::string& label, const StringTable& table, Findings& findings) const;
};

} // namespace contentcheck
