/*
 * Turns a font name into a face and a face into an open SDL_ttf handle. Callers first ask
 * findFace, which tries the search folders and then the font map, and pass the result to font(),
 * which opens each combination of face, size and outline once. The handles belong to this object
 * and stay valid until destroyInstance().
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/FileUtils.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <memory>

namespace engine {

namespace {
constexpr const char* kTag = "font";
} // namespace

FontLibrary* FontLibrary::getInstance() {
    auto& slot = instanceSlot<FontLibrary>();
    if (!slot) {
        slot.reset(new FontLibrary());
    }
    return slot.get();
}

void FontLibrary::destroyInstance() {
    instanceSlot<FontLibrary>().reset();
}

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) {
        ENGINE_LOG_ERROR(kTag, "SDL_ttf does not start: %s", TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, so this loop comes before TTF_Quit.
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    if (ready_) {
        TTF_Quit();
    }
}

std::optional<FontFace> FontLibrary::findFace(const std::string& fontName, bool strict) {
    std::string path = filePathOf(fontName);
    if (!path.empty()) {
        return FontFace{path, 0};
    }
    if (strict) {
        ENGINE_LOG_WARN(kTag, "font '%s' not found (strict)", fontName.c_str());
        return std::nullopt;
    }
    return FontMap::getInstance()->resolve(fontName);
}

std::string FontLibrary::filePathOf(const std::string& fontName) {
    // Every label asks by name, and a name that only the font map knows misses in every search
    // folder twice: that miss is paid once per search configuration, not once per label.
    FileUtils* files = FileUtils::getInstance();
    if (files->searchVersion() != missesSearchVersion_) {
        misses_.clear();
        missesSearchVersion_ = files->searchVersion();
    }
    if (misses_.count(fontName) != 0) {
        return "";
    }
    std::string path = files->fullPathForFilename(fontName);
    // An absolute path or an empty name gains nothing from the "Fonts/" prefix, so neither is
    // tried again.
    if (path.empty() && !fontName.empty() && fontName[0] != '/') {
        path = files->fullPathForFilename("Fonts/" + fontName);
    }
    if (path.empty()) {
        misses_.insert(fontName);
    }
    return path;
}

TTF_Font* FontLibrary::font(const FontFace& face, int size, int outline) {
    if (!ready_) {
        return nullptr;
    }
    // Outline is a setting on the handle itself, so the plain and outlined variants need separate
    // handles; sharing one would change text already using it.
    auto key = std::make_tuple(face.path, face.face, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.face);
    if (!font) {
        // The set only quiets the log: a later call for the same face tries to open it again.
        if (failed_.insert(face.path).second) {
            ENGINE_LOG_WARN(kTag, "cannot open font %s#%d: %s", face.path.c_str(), face.face, TTF_GetError());
        }
        return nullptr;
    }
    if (isPixelFace(face)) {
        TTF_SetFontHinting(font, TTF_HINTING_MONO);
    }
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    fonts_[key] = font;
    return font;
}

bool FontLibrary::isPixelFace(const FontFace& face) {
    // The markers are case-sensitive and match anywhere in the path, folder names included.
    for (const char* marker : {"DotGothic", "misaki", "unifont", "PixelMplus"}) {
        if (face.path.find(marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
