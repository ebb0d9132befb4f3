#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture in the renderer's memory. Made only by a Renderer (render module); nodes hold it by RefPtr.
/// Pixel sizes are the picture's own; the content scale factor turns them into points.
class Texture : public Ref {
public:
    virtual int pixelsWide() const = 0;
    virtual int pixelsHigh() const = 0;
    /// The file or cache key the texture was made from ("" for a render target).
    virtual const std::string& key() const = 0;
    /// True for an off-screen target: its pixels are points (texture scale 1) and its first stored
    /// row is the bottom row of what was drawn into it.
    virtual bool isRenderTarget() const { return false; }
    /// Smooth (linear) sampling instead of the default nearest-neighbour.
    virtual void setLinearFilter(bool linear) { (void)linear; }
};

/// How drawn pixels combine with what is under them: normal straight-alpha blending or additive.
enum class BlendMode { Alpha, Additive };

/// One corner of a drawn triangle.
struct Vertex {
    Vec2 position; ///< window points, origin bottom-left
    Color4B color; ///< multiplied with the texture (straight alpha)
    Vec2 texCoord; ///< 0..1 across the texture, origin top-left of the picture; ignored without a texture
};

/// The drawing seam between the node tree and a backend (SDL window, headless off-screen, null).
/// All calls come from the main thread between beginFrame and endFrame. Coordinates are window points,
/// which equal frame pixels (no design resolution is set). Pictures are sampled nearest-neighbour.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// The frame in pixels the renderer draws into.
    virtual Size frameSize() const = 0;

    virtual void beginFrame(Color4B clearColor) = 0;
    virtual void endFrame() = 0;

    /// Triangles in list form (every 3 vertices one triangle). texture may be null for solid colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount) = 0;

    /// Clip every following draw to a window-point rectangle, intersected with the current clip.
    virtual void pushClipRect(const Rect& windowPoints) = 0;
    virtual void popClipRect() = 0;

    /// Start drawing into an off-screen target made by createRenderTarget; end with popRenderTarget.
    /// While a target is pushed, coordinates are its own pixels, origin bottom-left.
    virtual void pushRenderTarget(Texture* target, Color4B clearColor) = 0;
    virtual void popRenderTarget() = 0;

    /// Make a texture from straight-alpha RGBA8 pixels, rows top first. Returns null on failure.
    virtual RefPtr<Texture> createTexture(int width, int height, const uint8_t* rgba,
                                          const std::string& key) = 0;
    /// An off-screen target of the given pixel size, cleared to transparent.
    virtual RefPtr<Texture> createRenderTarget(int width, int height) = 0;

    /// Blend mode of the following draws (Alpha until changed; beginFrame resets it).
    virtual void setBlendMode(BlendMode mode) { (void)mode; }
    /// The largest texture side in pixels this backend accepts.
    virtual int maxTextureSize() const { return 8192; }
    /// Draw calls (drawTriangles) since the last beginFrame, for benchmarks and tests.
    virtual long drawCallCount() const { return 0; }

    /// Read back the last finished frame (or the given target) as RGBA8 rows in stored order: the
    /// frame top row first; a render target bottom row first (the way it is stored).
    /// Returns false when this backend cannot read pixels (the null renderer).
    virtual bool readPixels(const Texture* targetOrNullForFrame, int& width, int& height,
                            std::vector<uint8_t>& rgba) = 0;
};

} // namespace engine
