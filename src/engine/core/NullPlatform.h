#pragma once

#include "engine/core/AppIdentity.h"
#include "engine/core/Platform.h"

namespace engine {

/// A platform with no window, no events and, unless one is given, no renderer: the engine steps
/// in-process for tests and headless tools. Nothing here reads the wall clock.
class NullPlatform : public Platform {
public:
    /// `frameSize` in pixels; by default the application's (AppIdentity::frameSize).
    explicit NullPlatform(Size frameSize = AppIdentity::current().frameSize) : frameSize_(frameSize) {}

    Size frameSize() const override { return frameSize_; }
    void setFrameSize(Size size) { frameSize_ = size; }
    Renderer* renderer() override { return renderer_; }
    /// A renderer the frames are drawn through (not owned; null for none).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    bool pollEvents(InputSink& sink) override {
        (void)sink;
        return !quitRequested_;
    }
    void present() override { ++presentedFrames_; }
    bool isRealTime() const override { return false; }
    double wallSeconds() const override { return 0.0; }
    void setTextInputActive(bool active) override { textInputActive_ = active; }

    void requestQuit() { quitRequested_ = true; }
    bool isTextInputActive() const { return textInputActive_; }
    long presentedFrames() const { return presentedFrames_; }

private:
    Size frameSize_;
    Renderer* renderer_ = nullptr;
    bool quitRequested_ = false;
    bool textInputActive_ = false;
    long presentedFrames_ = 0;
};

} // namespace engine
