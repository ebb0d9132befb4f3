/*
 * Loads pictures into renderer textures and shares them by key. A name is resolved to a full path,
 * looked up in the map, and only on a miss read, decoded and handed to the current renderer. The
 * placeholder lives outside the map, so clearing or counting entries does not touch it. Returned
 * pointers are borrowed: a caller that keeps one past a removal must hold its own reference.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"

#include <memory>

namespace engine {

namespace {
constexpr const char* kTag = "texture";
constexpr const char* kPlaceholderKey = "<placeholder>";
} // namespace

TextureCache* TextureCache::getInstance() {
    auto& slot = instanceSlot<TextureCache>();
    if (!slot) {
        // The constructor is private, so the instance is made with new here rather than through a
        // helper such as std::make_unique.
        slot.reset(new TextureCache());
    }
    return slot.get();
}

// A later getInstance starts afresh, with an empty map and strict mode off; pointers to the old
// instance are then invalid.
void TextureCache::destroyInstance() {
    instanceSlot<TextureCache>().reset();
}

std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name serves as its own key, so the key is empty only if the name is.
    return full.empty() ? name : full;
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string key = keyFor(name);
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second.get();
    }
    std::optional<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readFile(key);
    Image image;
    // This text stands when there are no bytes, because the && below then skips the decoder.
    std::string error = "file not found";
    bool decoded = bytes && ImageCodec::decode(bytes->data(), bytes->size(), image, error);
    RefPtr<Texture> texture;
    if (decoded) {
        texture = RenderContext::renderer().createTexture(image.width, image.height, image.rgba.data(), key);
        if (!texture) {
            error = "the renderer refused it";
        }
    }
    if (!texture) {
        ENGINE_LOG_WARN(kTag, "cannot load picture '%s': %s", name.c_str(), error.c_str());
        // A failure is not stored under the key, so the next request tries the file again and logs
        // again.
        return strict_ ? nullptr : placeholderTexture();
    }
    // The raw pointer is taken before the move, which empties the local reference.
    Texture* raw = texture.get();
    textures_[key] = std::move(texture);
    return raw;
}

// The key is stored exactly as given, without path resolution. A failure leaves an existing entry
// under that key in place, and strict mode plays no part.
Texture* TextureCache::addImageFromMemory(const std::vector<uint8_t>& bytes, const std::string& key) {
    Image image;
    std::string error;
    if (!ImageCodec::decode(bytes.data(), bytes.size(), image, error)) {
        ENGINE_LOG_WARN(kTag, "cannot decode picture bytes for '%s': %s", key.c_str(), error.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture =
        RenderContext::renderer().createTexture(image.width, image.height, image.rgba.data(), key);
    if (!texture) {
        return nullptr;
    }
    Texture* raw = texture.get();
    textures_[key] = std::move(texture);
    return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    // The literal name goes first because addImageFromMemory stores unresolved keys; the resolved
    // path then finds what addImage stored.
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        it = textures_.find(keyFor(name));
    }
    return it == textures_.end() ? nullptr : it->second.get();
}

Size TextureCache::imagePixelSize(const std::string& name) const {
    if (const Texture* cached = getTextureForKey(name)) {
        return {float(cached->pixelsWide()), float(cached->pixelsHigh())};
    }
    // Only the size is decoded and no texture is made or cached. A missing picture does not report
    // the placeholder's size.
    std::optional<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readFile(keyFor(name));
    int w = 0, h = 0;
    if (!bytes || !ImageCodec::decodeSize(bytes->data(), bytes->size(), w, h)) {
        ENGINE_LOG_WARN(kTag, "cannot read the size of picture '%s'", name.c_str());
        return {};
    }
    return {float(w), float(h)};
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name) == 0) {
        textures_.erase(keyFor(name));
    }
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            // Erasing invalidates the iterator, so the loop must end here.
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. Erasing returns the next iterator, so the walk
        // goes on without touching the removed entry.
        it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

Texture* TextureCache::placeholderTexture() {
    Renderer& renderer = RenderContext::renderer();
    // A texture belongs to the renderer that made it, so a change of renderer forces a new
    // placeholder. The owner pointer is only compared, not dereferenced.
    if (!placeholder_ || placeholderOwner_ != &renderer) {
        // A magenta and black checker of 8 px squares: plainly visible, never mistaken for art.
        constexpr int n = kPlaceholderPixels;
        std::vector<uint8_t> rgba(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Pixel (8, 0) gives 1 + 0, odd, so black; pixel (8, 8) gives 1 + 1, even, so
                // magenta.
                bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
                uint8_t* p = rgba.data() + (size_t(y) * n + size_t(x)) * 4;
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        placeholder_ = renderer.createTexture(n, n, rgba.data(), kPlaceholderKey);
        placeholderOwner_ = &renderer;
    }
    return placeholder_.get();
}

bool TextureCache::isPlaceholder(const Texture* texture) const {
    // The null checks keep a null texture from matching a placeholder that has not been made yet.
    return texture && placeholder_ && texture == placeholder_.get();
}

} // namespace engine
