#pragma once

#include <string>
#include <vector>

/// Text helpers shared by the screens. Stateless.
class TZStringUtils {
public:
    /// The stage name as shown in titles (the ids are not used).
    static std::string getStageTitleName(int dungeonId, int stageId, const std::string& stageName);
    /// "name + plus" when plus is 1 or more, else the name.
    static std::string getItemTitle(const std::string& name, int plus);
    /// Appends the pieces of `text` cut at `delimiter` to `items` (not cleared) and returns a copy.
    /// A trailing delimiter adds no empty piece; leading or doubled ones do.
    static std::vector<std::string> split(const std::string& text, char delimiter,
                                          std::vector<std::string>& items);
    static std::vector<std::string> split(const std::string& text, char delimiter);
    /// Every backslash-n marker of a catalogue text becomes a line break.
    static std::string YennToCR(std::string text);
    /// Decimal with comma thousands separators, whatever the locale: 1234567 -> "1,234,567".
    static std::string formatNumber(int value);
};
