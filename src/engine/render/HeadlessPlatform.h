#pragma once

#include "engine/core/Platform.h"

#include <memory>
#include <string>

namespace engine {

class SdlRenderer;

/// The off-screen platform behind `--headless` and every pixel test: no window, no events, frames
/// drawn into a texture of the frame size and read back only when asked.
///
/// Backends: OpenGL on SDL's "offscreen" video driver (Mesa through EGL, llvmpipe on machines
/// without a GPU), or SDL's software rasteriser on an RGBA32 surface. Auto tries OpenGL first and
/// falls back to software (logged once). Both give the same texels for the same input (see
/// SdlRenderer); they differ only in the rounding of translucent blending (at most 2 levels) and
/// on pixel centres that fall exactly on a texel edge of a turned picture. Main thread only.
class HeadlessPlatform : public Platform {
public:
    enum class Backend { Auto, OpenGL, Software };

    /// Null (logged) when no backend can be made.
    static std::unique_ptr<HeadlessPlatform> create(int frameWidth, int frameHeight,
                                                    Backend backend = Backend::Auto);
    ~HeadlessPlatform() override;

    Size frameSize() const override;
    Renderer* renderer() override;
    bool pollEvents(InputSink& sink) override;
    void present() override { ++presentedFrames_; }
    bool isRealTime() const override { return false; }
    double wallSeconds() const override;

    /// The backend in use (never Auto).
    Backend backend() const { return backend_; }
    SdlRenderer& sdlRenderer() const { return *renderer_; }
    long presentedFrames() const { return presentedFrames_; }

private:
    HeadlessPlatform() = default;

    struct SdlObjects;
    std::unique_ptr<SdlObjects> sdl_;
    std::unique_ptr<SdlRenderer> renderer_;
    Backend backend_ = Backend::Software;
    long presentedFrames_ = 0;
};

} // namespace engine
