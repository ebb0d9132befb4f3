/*
 * Builds and cuts display text without keeping state. The functions return new strings or lists;
 * the three-argument split also changes the vector it is given.
 */
#include "game/app/TZStringUtils.h"

#include "engine/core/StringFormat.h"

#include <cstdint>
#include <sstream>

std::string TZStringUtils::getStageTitleName(int dungeonId, int stageId, const std::string& stageName) {
    (void)dungeonId;
    (void)stageId;
    return engine::formatString("%s", stageName.c_str());
}

std::string TZStringUtils::getItemTitle(const std::string& name, int plus) {
    if (plus >= 1) {
        return engine::formatString("%s + %d", name.c_str(), plus);
    }
    return name;
}

std::vector<std::string> TZStringUtils::split(const std::string& text, char delimiter,
                                              std::vector<std::string>& items) {
    std::stringstream stream(text);
    std::string piece;
    // The text "a,,b," gives "a", "" and "b"; an empty text gives no piece at all.
    while (std::getline(stream, piece, delimiter)) {
        items.push_back(piece);
    }
    // The copy also holds whatever was in `items` before the call.
    return items;
}

std::vector<std::string> TZStringUtils::split(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    split(text, delimiter, items);
    return items;
}

std::string TZStringUtils::YennToCR(std::string text) {
    size_t from = 0;
    size_t marker;
    while ((marker = text.find("\\n", from)) != std::string::npos) {
        text.replace(marker, 2, "\n");
        // The two-character marker shrank to one character, so the search goes on right behind the
        // new line break.
        from = marker + 1;
    }
    return text;
}

std::string TZStringUtils::formatNumber(int value) {
    // Work in 64 bits so that the smallest int has a magnitude too.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::vector<int> groups;
    // Groups are collected lowest first: 1234567 stores 567, then 234, and leaves 1 as the leading
    // part. They are therefore written out in reverse.
    while (magnitude / 1000 != 0) {
        groups.push_back(static_cast<int>(magnitude % 1000));
        magnitude /= 1000;
    }
    std::string out = engine::formatString("%s%lld", value < 0 ? "-" : "", static_cast<long long>(magnitude));
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        // The padding keeps inner zeros, so 1005 becomes "1,005" and not "1,5".
        out += engine::formatString(",%03d", *group);
    }
    return out;
}
