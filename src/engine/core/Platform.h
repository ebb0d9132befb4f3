#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Renderer;

/// Key codes as the keyboard listener reports them. `Back` is the device back key (Escape and
/// Backspace on a desktop).
enum class KeyCode : int {
    None = 0,
    Back,
    Enter,
    Space,
    Left,
    Right,
    Up,
    Down,
    Tab,
    Delete,
    Home,
    End,
    Menu,
};

/// One touch as the platform reports it: a stable id while the finger is down and a location in
/// window points, origin bottom-left.
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

/// What a platform feeds into the engine. The Director implements it; every input, real or
/// simulated, goes through these calls. Main thread only.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touchesBegan(const std::vector<TouchPoint>& touches) = 0;
    virtual void touchesMoved(const std::vector<TouchPoint>& touches) = 0;
    virtual void touchesEnded(const std::vector<TouchPoint>& touches) = 0;
    virtual void touchesCancelled(const std::vector<TouchPoint>& touches) = 0;
    virtual void keyPressed(KeyCode key) = 0;
    virtual void keyReleased(KeyCode key) = 0;
    /// Text typed on a keyboard (UTF-8), for the focused edit box.
    virtual void textInput(const std::string& utf8) = 0;
    /// Mouse wheel or trackpad scroll at a window point; dy > 0 scrolls up.
    virtual void scrolled(Vec2 location, float dy) = 0;
    /// The app went to the background / came back (minimised, hidden, restored). Debounced by the platform.
    virtual void enteredBackground() = 0;
    virtual void enteredForeground() = 0;
};

/// The window, input and presentation seam. Backends: the null platform (core, tests), the headless
/// off-screen platform and the SDL window (render module).
class Platform {
public:
    virtual ~Platform() = default;

    /// Frame size in pixels (window points equal pixels).
    virtual Size frameSize() const = 0;
    /// The renderer drawing this platform's frames; null when nothing is drawn (null platform).
    virtual Renderer* renderer() = 0;
    /// Deliver pending window-system events to `sink`. Returns false once the user asked to quit.
    virtual bool pollEvents(InputSink& sink) = 0;
    /// Show the frame drawn since the last call.
    virtual void present() = 0;
    /// True when the platform paces frames on the wall clock (a window); false for headless runs,
    /// which step as fast as they can.
    virtual bool isRealTime() const = 0;
    /// Monotonic wall-clock seconds, used only to pace a real-time loop, never inside a frame.
    virtual double wallSeconds() const = 0;
    /// Start or stop delivering typed text (an edit box gained or lost focus).
    virtual void setTextInputActive(bool active) { (void)active; }
};

} // namespace engine
