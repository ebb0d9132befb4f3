#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// An installed font file and the face inside it (collections hold several faces).
struct FontFace {
    std::string path;
    int face = 0;
    bool operator<(const FontFace& o) const { return path != o.path ? path < o.path : face < o.face; }
    bool operator==(const FontFace& o) const = default;
};

/// Sends the font names the game asks for to fonts installed on the machine.
///
/// Map file: "fontmap.txt" in the asset root's Fonts folder (found through the file utilities as
/// "Fonts/fontmap.txt", else "fontmap.txt"). One mapping per line:
///
///     requested-name = candidate-path | candidate-path ...
///
/// Candidates are absolute paths, each optionally followed by "#face" (a face index for .ttc
/// collections). The first candidate that exists wins. Blank lines and lines starting with "#" are
/// ignored; the requested name is matched exactly (trimmed). After the file's candidates come the
/// built-in ones:
///   - "PixelMplus12-Bold.ttf": DotGothic16-Regular.ttf (fonts-dotgothic16), misaki_gothic.ttf
///     (fonts-misaki), unifont_jp.otf (fonts-unifont);
///   - "font_1_kokumr_1.00_rls.ttf" and "Arial Rounded MT Bold": VL-Gothic-Regular.ttf
///     (fonts-vlgothic), face 0 of NotoSansCJK-Regular.ttc (fonts-noto-cjk);
///   - any name, last: DotGothic16, IPA Gothic, DejaVu Sans.
/// Each mapping is logged once. Main thread only.
class FontMap {
public:
    static FontMap* getInstance();
    static void destroyInstance();

    /// The installed face for `requestedName`, or nullopt when no candidate exists.
    std::optional<FontFace> resolve(const std::string& requestedName);
    /// Candidates in order (file first, then built-in), existing or not.
    std::vector<FontFace> candidates(const std::string& requestedName);
    /// Parses map text (replaces what was loaded). Bad lines are logged and skipped.
    void loadFromText(const std::string& text);
    /// Forgets the loaded file so the next lookup reads it again.
    void reload() { loaded_ = false; }

    /// A face with broad coverage for glyphs the label's own face `inUse` lacks: the first installed
    /// face of the last-resort list other than `inUse`, or nullopt.
    std::optional<FontFace> fallbackFace(const FontFace& inUse);

private:
    FontMap() = default;
    void loadIfNeeded();

    bool loaded_ = false;
    std::map<std::string, std::vector<FontFace>> entries_;
    std::set<std::string> logged_;
};

} // namespace engine
