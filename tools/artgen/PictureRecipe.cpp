/*
 * Parameters stay as strings and are converted on each lookup, with the caller's fallback standing
 * in for an absent key.
 */
#include "PictureRecipe.h"

#include <charconv>

namespace artgen {

std::uint32_t stableHash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    // Unsigned bytes keep the result the same whether plain char is signed or not.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string PictureRecipe::text(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

int PictureRecipe::number(const std::string& key, int fallback) const {
    auto it = params.find(key);
    if (it == params.end()) {
        return fallback;
    }
    int value = fallback;
    const std::string& s = it->second;
    // Parsing stops at the first non-digit, so "12px" gives 12, while "px", "+5" or an
    // out-of-range number gives the fallback.
    auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

Color PictureRecipe::color(const std::string& key, Color fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : Color::parse(it->second, fallback);
}

std::uint32_t PictureRecipe::seed() const {
    auto it = params.find("seed");
    return stableHash(it == params.end() ? name : it->second);
}

} // namespace artgen
