#pragma once

#include "Findings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace contentcheck {

/// A text whose characters must be drawable, with where it comes from (for the finding).
struct CoveredText {
    std::string source;
    std::string text;
};

/// Section "fonts": every character of the given texts has a glyph in the face the font map gives
/// the label font, or in the label code's fallback face (used only when it is another face).
///
/// The face is the first existing candidate of the font map line for the requested name, then the
/// label code's built-in candidates; the fallback is the first installed face of the label code's
/// last-resort list. Texts that are not valid UTF-8 are findings of their own.
class FontCoverage {
public:
    static constexpr const char* kLabelFont = "PixelMplus12-Bold.ttf";

    /// Resolves the faces from "<assets>/Fonts/fontmap.txt". A finding when no face exists.
    bool resolve(const std::filesystem::path& assetRoot, Findings& findings);
    /// Resolves from font-map text (for tests).
    bool resolveFromText(const std::string& fontMap, Findings& findings);

    void check(const std::vector<CoveredText>& texts, Findings& findings) const;

    /// The characters the screens draw beyond the tables: ASCII, full-width ASCII, kana and the marks.
    static std::vector<CoveredText> fixedTexts();
    /// Decodes UTF-8; false on a malformed sequence.
    static bool decode(const std::string& text, std::vector<char32_t>& out);

    const std::string& facePath() const { return face_; }
    const std::string& fallbackPath() const { return fallback_; }

private:
    std::string face_;
    int faceIndex_ = 0;
    std::string fallback_;
};

} // namespace contentcheck
