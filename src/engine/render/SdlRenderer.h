#pragma once

#include "engine/core/Renderer.h"

#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A texture held by an SDL renderer. It stays safe to hold after its renderer is gone: it then
/// reports its size but draws nothing. The SDL texture may be stored larger than the picture (one
/// spare column and row on the software renderer, see SdlRenderer); the picture is its top-left part.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* handle, int width, int height, std::string key, bool target,
               std::shared_ptr<bool> rendererAlive, int storedWidth = 0, int storedHeight = 0);
    ~SdlTexture() override;

    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }
    const std::string& key() const override { return key_; }
    bool isRenderTarget() const override { return target_; }
    void setLinearFilter(bool linear) override;

    /// The SDL handle, or null once the renderer has been destroyed.
    SDL_Texture* handle() const { return *rendererAlive_ ? handle_ : nullptr; }
    /// The SDL texture's own size in pixels (at least the picture's).
    int storedWidth() const { return storedWidth_; }
    int storedHeight() const { return storedHeight_; }

private:
    SDL_Texture* handle_;
    int width_;
    int height_;
    int storedWidth_;
    int storedHeight_;
    std::string key_;
    bool target_;
    std::shared_ptr<bool> rendererAlive_;
};

/// The renderer shared by the window and the headless backends, on an SDL_Renderer (OpenGL or
/// SDL's software rasteriser).
///
/// Every frame is drawn into an off-screen frame texture of the frame size; the window backend
/// copies it to the screen at its zoom, the headless backend reads it back only when asked. Points
/// map to frame pixels with y flipped (points are bottom-left, SDL is top-left); render targets are
/// drawn without the flip, so their first stored row is the bottom row. Vertex positions snap to whole
/// pixels; textures sample nearest-neighbour unless set linear.
///
/// SDL's software rasteriser takes texture coordinates as whole texel indices and, in every
/// triangle, pulls the vertices at the largest index back by one texel on each axis, so a quad of
/// texels [a, b) samples [a, b - 1) stretched and misses its last column and row (one texel off,
/// reversed on flipped or rotated quads). On that driver the renderer rounds each corner to its
/// texel edge, pushes the largest ones one texel further to cancel the pull-back, and stores every
/// texture with one spare column and row so the pushed index stays inside it. Upright quads whose
/// texels follow their axes are drawn with SDL's rectangle copy, which has no pull-back; other
/// textured triangles go to SDL one at a time so that none is turned into that copy.
/// Both drivers then sample the texel under each pixel centre. Main thread only.
class SdlRenderer : public Renderer {
public:
    /// Takes ownership of `renderer`. Null (logged) when the frame texture cannot be made.
    static std::unique_ptr<SdlRenderer> create(SDL_Renderer* renderer, int frameWidth, int frameHeight);
    ~SdlRenderer() override;

    Size frameSize() const override { return {float(frameWidth_), float(frameHeight_)}; }
    void beginFrame(Color4B clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount) override;
    void pushClipRect(const Rect& windowPoints) override;
    void popClipRect() override;
    void pushRenderTarget(Texture* target, Color4B clearColor) override;
    void popRenderTarget() override;
    RefPtr<Texture> createTexture(int width, int height, const uint8_t* rgba,
                                  const std::string& key) override;
    RefPtr<Texture> createRenderTarget(int width, int height) override;
    bool readPixels(const Texture* targetOrNullForFrame, int& width, int& height,
                    std::vector<uint8_t>& rgba) override;
    void setBlendMode(BlendMode mode) override { blendMode_ = mode; }
    int maxTextureSize() const override { return maxTextureSize_; }
    long drawCallCount() const override { return drawCalls_; }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Texture* frameTexture() const { return frame_; }
    /// The SDL render driver's name ("opengl", "software", ...).
    const std::string& driverName() const { return driverName_; }

private:
    struct TargetLevel {
        SDL_Texture* texture;
        int width;
        int height;
        bool flipY;              ///< true for the frame (top-left SDL rows), false for bottom-first targets
        std::vector<Rect> clips; ///< pixel rectangles, bottom-left origin, already intersected
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Texture* frame, int width, int height);
    void bindLevel(const TargetLevel& level);
    void applyClip(const TargetLevel& level);
    /// The software driver's drawing of textured triangles (see the class comment).
    void drawSoftwareTriangles(const SdlTexture& texture, const Vertex* vertices, int count);
    /// Draws the two triangles `six` (placed as `placed`) as one rectangle copy when they form an
    /// upright quad of one colour whose texels follow its axes; false, drawing nothing, otherwise.
    bool copyUprightQuad(const SdlTexture& texture, const Vertex* six, const SDL_Vertex* placed);
    /// Texture coordinates for the software rasteriser (see the class comment), for one triangle.
    static void softwareTexCoords(const SdlTexture& texture, const Vertex* triangle, SDL_Vertex* out);
    /// One spare texel column and row on the software driver, none otherwise.
    int storagePadding() const { return software_ ? 1 : 0; }

    SDL_Renderer* renderer_;
    SDL_Texture* frame_;
    int frameWidth_;
    int frameHeight_;
    int maxTextureSize_ = 8192;
    std::string driverName_;
    bool software_ = false;
    std::vector<TargetLevel> levels_;
    std::vector<SDL_Vertex> scratch_;
    BlendMode blendMode_ = BlendMode::Alpha;
    long drawCalls_ = 0;
    std::shared_ptr<bool> alive_;
};

} // namespace engine
