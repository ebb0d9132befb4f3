/*
 * Loads property-list sheets into frames that are found by name, and remembers which names each
 * sheet brought so that a sheet can be removed as a unit. Loading from a file resolves the path,
 * picks and fetches the picture, then passes the XML on to addSpriteFramesWithContents, which
 * checks and registers the entries. Names share one map across all sheets, so a later frame
 * replaces an earlier one of the same name. The per-sheet lists hold names only; the frame map
 * holds the references.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
constexpr const char* kTag = "sheet";
// The slash is kept so that a file name can be appended directly: "ui/a.plist" gives "ui/", and a
// bare name gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
} // namespace

// Created on first use. After destroyInstance the next call makes a new, empty cache, so a pointer
// must not be kept across that.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& slot = instanceSlot<SpriteFrameCache>();
    if (!slot) {
        slot.reset(new SpriteFrameCache());
    }
    return slot.get();
}

void SpriteFrameCache::destroyInstance() {
    instanceSlot<SpriteFrameCache>().reset();
}

// The resolved path lets different spellings of one file share an entry. A name that does not
// resolve serves as its own key.
std::string SpriteFrameCache::plistKey(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string key = plistKey(plist);
    std::optional<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readFile(key);
    if (!bytes) {
        ENGINE_LOG_WARN(kTag, "sheet '%s' not found", plist.c_str());
        return 0;
    }
    std::string xml(bytes->begin(), bytes->end());
    PlistValue root;
    std::string error;
    // This parse serves only to find the picture's name and to stop before loading a picture for a
    // broken sheet; the frames are read from the same text again later.
    if (!PropertyList::parse(xml, root, error)) {
        ENGINE_LOG_WARN(kTag, "sheet '%s' does not parse: %s", plist.c_str(), error.c_str());
        return 0;
    }
    std::string textureName = textureFile;
    if (textureName.empty()) {
        const PlistValue* meta = root.find("metadata");
        const PlistValue* name = meta ? meta->find("textureFileName") : nullptr;
        textureName = name ? name->asString() : "";
        if (textureName.empty()) {
            // Fall back to the plist's own name with ".png".
            size_t dot = plist.find_last_of('.');
            // "hero.plist" gives "hero.png". Without a dot, find_last_of returns npos and substr
            // keeps the whole name.
            textureName = plist.substr(0, dot) + ".png";
        }
        // Prefer the picture next to the plist.
        std::string beside = folderOf(key) + textureName;
        // If nothing lies beside the plist, the name goes to the texture cache as it is. A texture
        // file given by the caller skips this step.
        if (FileUtils::getInstance()->isFileExist(beside)) {
            textureName = beside;
        }
    }
    TextureCache* textures = TextureCache::getInstance();
    bool wasStrict = textures->isStrict();
    textures->setStrict(true); // a missing sheet picture keeps the frames; they draw the placeholder
    Texture* texture = textures->addImage(textureName);
    // The flag belongs to the shared texture cache, so it is put back straight after this one
    // load.
    textures->setStrict(wasStrict);
    return addSpriteFramesWithContents(xml, key, texture, textureName);
}

// Returns the number of entries registered, including those that replaced an older frame. Text
// that does not parse or has no frames dictionary gives 0 and leaves the cache unchanged, whereas
// a malformed entry is skipped on its own.
int SpriteFrameCache::addSpriteFramesWithContents(const std::string& xml, const std::string& plist,
                                                  Texture* texture, const std::string& textureName) {
    PlistValue root;
    std::string error;
    if (!PropertyList::parse(xml, root, error)) {
        ENGINE_LOG_WARN(kTag, "sheet '%s' does not parse: %s", plist.c_str(), error.c_str());
        return 0;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) {
        ENGINE_LOG_WARN(kTag, "sheet '%s' has no \"frames\" dict", plist.c_str());
        return 0;
    }
    float sheetW = texture ? float(texture->pixelsWide()) : 0.0f;
    float sheetH = texture ? float(texture->pixelsHigh()) : 0.0f;
    // Without a picture, the size written in the sheet's metadata sets the bounds. If that is
    // missing too, both stay 0 and the clamping below is skipped.
    if (!texture) {
        const PlistValue* meta = root.find("metadata");
        const PlistValue* size = meta ? meta->find("size") : nullptr;
        Size s;
        if (size && PropertyList::parseSize(size->asString(), s)) {
            sheetW = s.width;
            sheetH = s.height;
        }
    }
    int added = 0;
    // Creates the list even if no entry turns out usable, so the sheet then counts as loaded.
    // Loading it again adds to the existing list.
    std::vector<std::string>& names = framesByPlist_[plist];
    for (const auto& [name, entry] : frames->dict) {
        const PlistValue* frameText = entry.find("frame");
        Rect rect;
        // Negative sizes are refused here because the std::min calls below would let them through;
        // a size of zero is accepted.
        if (!frameText || !PropertyList::parseRect(frameText->asString(), rect) || rect.size.width < 0 ||
            rect.size.height < 0) {
            ENGINE_LOG_WARN(kTag, "sheet '%s': frame '%s' has a malformed \"frame\"; skipped", plist.c_str(),
                            name.c_str());
            continue;
        }
        Vec2 offset;
        const PlistValue* offsetText = entry.find("offset");
        if (offsetText && !PropertyList::parsePoint(offsetText->asString(), offset)) {
            ENGINE_LOG_WARN(kTag, "sheet '%s': frame '%s' has a malformed \"offset\"; skipped", plist.c_str(),
                            name.c_str());
            continue;
        }
        // Taken before the clamping below, so a picture 60 wide that gets cut to 40 still reports
        // a source 60 wide when the sheet gives none.
        Size source = rect.size;
        const PlistValue* sourceText = entry.find("sourceSize");
        if (sourceText && !PropertyList::parseSize(sourceText->asString(), source)) {
            ENGINE_LOG_WARN(kTag, "sheet '%s': frame '%s' has a malformed \"sourceSize\"; skipped",
                            plist.c_str(), name.c_str());
            continue;
        }
        const PlistValue* rotatedValue = entry.find("rotated");
        bool rotated = rotatedValue && rotatedValue->asBool(false);
        // The stored footprint is h × w when rotated; keep it inside the sheet.
        if (sheetW > 0 && sheetH > 0) {
            float storedW = rotated ? rect.size.height : rect.size.width;
            float storedH = rotated ? rect.size.width : rect.size.height;
            float x = std::clamp(rect.origin.x, 0.0f, sheetW), y = std::clamp(rect.origin.y, 0.0f, sheetH);
            // A rotated 30 × 80 picture at (200, 0) in a 256 × 256 sheet is stored 80 × 30. Only
            // 56 columns fit, so w = 56 and h = 30, and swapping back gives a picture of 30 × 56.
            float w = std::min(storedW, sheetW - x), h = std::min(storedH, sheetH - y);
            if (x != rect.origin.x || y != rect.origin.y || w != storedW || h != storedH) {
                ENGINE_LOG_WARN(kTag, "sheet '%s': frame '%s' lies outside the %gx%g sheet; clamped",
                                plist.c_str(), name.c_str(), double(sheetW), double(sheetH));
                rect = rotated ? Rect(x, y, h, w) : Rect(x, y, w, h);
            }
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, source);
        frame->setName(name);
        // Sprites already showing a replaced frame hold their own reference and keep the old one.
        frames_[name] = frame;
        // The name may be listed from an earlier load of this sheet; the check keeps reloads from
        // growing the list.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
        ++added;
    }
    if (!texture) {
        ENGINE_LOG_WARN(kTag, "sheet '%s': picture '%s' is missing; its %d frames draw the placeholder",
                        plist.c_str(), textureName.c_str(), added);
    }
    return added;
}

// Loading from a file registers the resolved path, while addSpriteFramesWithContents takes its key
// as given, so both forms are tried.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesByPlist_.count(plistKey(plist)) > 0 || framesByPlist_.count(plist) > 0;
}

// A frame that already has a name keeps it, even when registered under another one. The name is
// not added to any sheet's list.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    if (frame->getName().empty()) {
        frame->setName(name);
    }
    frames_[name] = frame;
}

// The silent lookup, for callers to whom a missing name is normal; getSpriteFrameByName adds the
// warning.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) {
        ENGINE_LOG_WARN(kTag, "no sprite frame named '%s'", name.c_str());
    }
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesByPlist_.find(plistKey(plist));
    if (it == framesByPlist_.end()) {
        it = framesByPlist_.find(plist);
    }
    if (it == framesByPlist_.end()) {
        return;
    }
    // Erases by name, whichever sheet registered the current frame of that name. Names already
    // gone are passed over.
    for (const std::string& name : it->second) {
        frames_.erase(name);
    }
    // Comes last because the loop above reads the name list that this destroys.
    framesByPlist_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that the cache holds the only reference. erase returns the next valid
        // iterator, so the loop header does not advance. The sheet lists stay as they are, so a
        // sheet still counts as loaded afterwards.
        it = it->second->referenceCount() == 1 ? frames_.erase(it) : std::next(it);
    }
}

// Frames held elsewhere, such as by a sprite, live on; they can just no longer be found by name.
void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    framesByPlist_.clear();
}

} // namespace engine
