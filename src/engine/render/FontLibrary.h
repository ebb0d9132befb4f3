#pragma once

#include "engine/render/FontMap.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Opens TrueType faces once per (face, size, outline) and keeps them for the whole run, so a font's
/// size never changes per frame (a resize would clear the library's glyph cache). Initialises
/// SDL_ttf on first use. Main thread only.
class FontLibrary {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    static FontLibrary* getInstance();
    /// Closes every font and shuts SDL_ttf down (tests; the end of the run).
    static void destroyInstance();

    /// Finds the face for a font name: the file through the search paths, else (unless strict) the
    /// font map. nullopt when nothing is found. A name not found in the search folders is not looked
    /// for there again until the search paths change (FileUtils::searchVersion): a font file put
    /// into a search folder later is seen after the next change.
    std::optional<FontFace> findFace(const std::string& fontName, bool strict);
    /// The opened font, or null (logged once per face) when it cannot be opened. `outline` > 0 gives
    /// the outline variant. Sizes are clamped to kMinSize..kMaxSize by the caller.
    TTF_Font* font(const FontFace& face, int size, int outline = 0);
    /// True for the bitmap-style faces drawn without anti-aliasing.
    static bool isPixelFace(const FontFace& face);
    /// Number of faces opened so far (tests check fonts are not reopened).
    size_t openedCount() const { return fonts_.size(); }

    ~FontLibrary();

private:
    FontLibrary();
    /// The font's file through the search paths (also under "Fonts/"), or "".
    std::string filePathOf(const std::string& fontName);

    bool ready_ = false;
    std::map<std::tuple<std::string, int, int, int>, TTF_Font*> fonts_;
    std::set<std::string> failed_;
    std::set<std::string> misses_;
    unsigned missesSearchVersion_ = 0;
};

} // namespace engine
