#pragma once

#include "engine/core/AppIdentity.h"
#include "engine/core/Platform.h"

#include <SDL.h>
#include <map>
#include <memory>
#include <string>

namespace engine {

class SdlRenderer;

/// The desktop window: the frame (a fixed size in pixels) is drawn off-screen by the shared SDL
/// renderer and shown at an integer zoom where it fits, letterboxed; otherwise scaled down to fit.
/// The zoom never changes the engine's frame size.
///
/// Input: the left mouse button is one touch (id 0: began, moved while held, ended); touch-screen
/// fingers are real touches (ids from 1); Escape and Backspace are the Back key (Backspace is Delete
/// while text input is on, so edit boxes can erase); minimising or hiding the window is "entered
/// background", restoring or showing it "entered foreground" (debounced); closing asks to quit.
/// Main thread only.
class WindowPlatform : public Platform {
public:
    struct Options {
        /// Frame pixels; by default the application's (AppIdentity::frameSize).
        int frameWidth = static_cast<int>(AppIdentity::current().frameSize.width);
        int frameHeight = static_cast<int>(AppIdentity::current().frameSize.height);
        int zoom = 0; ///< 0: the largest integer zoom that fits the display (at least the fitted scale)
        bool vsync = true;
        std::string title = AppIdentity::current().displayName;
    };

    /// Null (logged) when no window can be opened; the caller falls back to headless.
    static std::unique_ptr<WindowPlatform> create(const Options& options);
    ~WindowPlatform() override;

    Size frameSize() const override;
    Renderer* renderer() override;
    bool pollEvents(InputSink& sink) override;
    void present() override;
    bool isRealTime() const override { return true; }
    double wallSeconds() const override;
    void setTextInputActive(bool active) override;

    /// Maps a position in window pixels (top-left origin, as SDL reports it) to window points
    /// (frame pixels, bottom-left origin). Input uses this same function.
    Vec2 windowPixelsToPoints(float x, float y) const;
    /// Where the frame lies in the window's pixels, top-left origin.
    SDL_Rect frameDestination() const;

    /// Handles one SDL event (pollEvents calls this; tests feed events directly).
    /// Returns false when the event asks to quit.
    bool handleEvent(const SDL_Event& event, InputSink& sink);

private:
    WindowPlatform() = default;
    /// The window's drawable size in pixels (larger than its size on high-DPI screens).
    void outputPixels(int& width, int& height) const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool videoInitialised_ = false;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool textInputActive_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerId_ = 1;
};

} // namespace engine
