/*
 * Chooses column names by language and formats reals for SQL text.
 */
#include "game/data/SqlText.h"

#include "game/app/GameApplication.h"

#include <charconv>
#include <cmath>

const char* SqlText::pick(const char* japaneseColumn, const char* englishColumn) {
    const GameApplication* app = GameApplication::getInstance();
    const bool japanese = app == nullptr || app->getIsJapanese();
    return japanese ? japaneseColumn : englishColumn;
}

std::string SqlText::real(double value) {
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    char buffer[64];
    // to_chars ignores the locale and writes no terminating zero, so the end comes from
    // result.ptr; 1.5 becomes "1.500000".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}
