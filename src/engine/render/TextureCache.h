#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Renderer.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The pictures loaded from files (PNG, JPEG), keyed by resolved full path, so a bare name and the
/// path it resolves to share one entry.
///
/// Ownership: the cache holds one reference per texture; sprites hold their own, so a texture
/// removed from the cache lives until its last sprite is gone. Textures are made by the current
/// renderer (RenderContext). Main thread only.
///
/// Failure: a missing or undecodable file logs one line with the decoder's message and gives the
/// placeholder texture (32 × 32 px), or null in strict mode.
class TextureCache {
public:
    static constexpr int kPlaceholderPixels = 32;

    static TextureCache* getInstance();
    /// Drops every texture and the instance (tests start clean; call before the renderer goes).
    static void destroyInstance();

    /// Loads (or finds) the picture `name` through the search paths. Null only in strict mode.
    Texture* addImage(const std::string& name);
    /// Makes a texture from PNG/JPEG bytes under `key`; replaces an entry with that key. Null (logged)
    /// when the bytes do not decode.
    Texture* addImageFromMemory(const std::vector<uint8_t>& bytes, const std::string& key);
    /// The cached texture for `name` (bare name or path), or null; never loads.
    Texture* getTextureForKey(const std::string& name) const;
    /// The picture's pixel size without keeping it; (0, 0) when it cannot be read.
    Size imagePixelSize(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeTexture(Texture* texture);
    /// Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    /// The fixed-size stand-in for missing pictures (shared, never removed by the calls above).
    Texture* placeholderTexture();
    /// True when `texture` is the placeholder.
    bool isPlaceholder(const Texture* texture) const;
    /// In strict mode missing pictures give null instead of the placeholder (for testing null paths).
    void setStrict(bool strict) { strict_ = strict; }
    bool isStrict() const { return strict_; }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    RefPtr<Texture> placeholder_;
    const Renderer* placeholderOwner_ = nullptr;
    bool strict_ = false;
};

} // namespace engine
