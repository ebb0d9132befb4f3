/*
 * Runs the game's window on SDL: it opens the window, shows finished frames and turns SDL events
 * into calls on an input sink. Drawing goes to a frame texture of fixed size, which present copies
 * to the window scaled and centred, with black around it. Input takes the reverse path through the
 * same destination rectangle, so a click lands on what is seen under it. create must succeed
 * before anything else is used, as the other methods rely on the window and renderer it sets up.
 */
#include "engine/render/WindowPlatform.h"

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlVideoLifetime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kTag = "window";

// Backspace depends on the mode: it deletes while text is being entered and otherwise acts as the
// back key. Unmapped keys give None, which handleEvent drops.
KeyCode toKeyCode(SDL_Keycode key, bool textInput) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_BACKSPACE:
        return textInput ? KeyCode::Delete : KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_MENU:
        return KeyCode::Menu;
    default:
        return KeyCode::None;
    }
}

/// The scale at which a frame fits an area: the largest integer when at least 1 fits, else the
/// fractional fit.
float fitScale(int areaW, int areaH, int frameW, int frameH) {
    float fit = std::min(float(areaW) / float(frameW), float(areaH) / float(frameH));
    // A 640x360 frame in 1920x1040 fits 2.89 times and gets 2, so each frame pixel covers a whole
    // block of output pixels. In 480x720 it fits 0.75 times and keeps that fraction.
    return fit >= 1.0f ? std::floor(fit) : fit;
}

/// The zoom for a usable area: the asked --zoom when it fits, else the fit (said in one log line
/// when `logMisfit`).
float chooseZoom(const WindowPlatform::Options& options, int areaW, int areaH, bool logMisfit) {
    // Subtracting borders can leave an area of zero or less; the clamp keeps the scale positive.
    float fit = fitScale(std::max(1, areaW), std::max(1, areaH), options.frameWidth, options.frameHeight);
    if (fit <= 0.0f) {
        fit = 1.0f;
    }
    if (options.zoom <= 0) {
        return fit;
    }
    // A zoom of 1 is accepted even when the display is smaller than the frame; larger zooms must
    // fit. With a fit of 2, asking for 3 gives 2.
    if (float(options.zoom) <= std::max(1.0f, fit)) {
        return float(options.zoom);
    }
    if (logMisfit) {
        ENGINE_LOG_INFO(kTag, "--zoom %d does not fit the display's usable %dx%d; using %.2f", options.zoom,
                        areaW, areaH, double(fit));
    }
    return fit;
}
} // namespace

std::unique_ptr<WindowPlatform> WindowPlatform::create(const Options& options) {
    // fitScale divides by these sizes, so zero must be stopped here.
    if (options.frameWidth <= 0 || options.frameHeight <= 0) {
        ENGINE_LOG_ERROR(kTag, "frame size %dx%d refused", options.frameWidth, options.frameHeight);
        return nullptr;
    }
    // Held by a unique_ptr from the start, so each early return below runs the destructor, which
    // releases only what has been set up by then.
    std::unique_ptr<WindowPlatform> platform(new WindowPlatform());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_WARN(kTag, "no video: %s", SDL_GetError());
        return nullptr;
    }
    // Set only after the subsystem has started, so that the destructor's quit matches a successful
    // init.
    platform->videoInitialised_ = true;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        // Without display bounds the frame's own size stands in, which makes the fit exactly 1.
        usable = {0, 0, options.frameWidth, options.frameHeight};
    }
    float zoom = chooseZoom(options, usable.w, usable.h, true);
    // The product is cut down to whole pixels, and the lower bound of 1 keeps a tiny scale from
    // asking for an empty window.
    int windowW = std::max(1, int(options.frameWidth * zoom)),
        windowH = std::max(1, int(options.frameHeight * zoom));
    platform->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                         windowH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!platform->window_) {
        ENGINE_LOG_WARN(kTag, "cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    // The usable area includes the window manager's title bar and borders: once they are known,
    // fit the window with them.
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    // Where border sizes are not supported or are all zero, the first size stands.
    if (SDL_GetWindowBordersSize(platform->window_, &top, &left, &bottom, &right) == 0 &&
        (top + bottom > 0 || left + right > 0)) {
        // The second pass logs a misfit only if the first accepted the asked zoom; otherwise the
        // message is already out. For example, a 640x360 frame at zoom 3 exactly fills 1920x1080,
        // but a 30 pixel title bar leaves 1050, a fit of 2, so the window shrinks to 1280x720 and
        // the line is logged now.
        bool askedFitted = options.zoom > 0 && float(options.zoom) == zoom;
        float framed = chooseZoom(options, usable.w - left - right, usable.h - top - bottom, askedFitted);
        if (framed != zoom) {
            zoom = framed;
            windowW = std::max(1, int(options.frameWidth * zoom));
            windowH = std::max(1, int(options.frameHeight * zoom));
            SDL_SetWindowSize(platform->window_, windowW, windowH);
            SDL_SetWindowPosition(platform->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    // Render target support is required because each frame is drawn into a texture before it
    // reaches the window.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(platform->window_, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer) {
        // Software rendering is the fallback when no accelerated renderer can be made.
        sdlRenderer = SDL_CreateRenderer(platform->window_, -1, flags | SDL_RENDERER_SOFTWARE);
    }
    platform->renderer_ = SdlRenderer::create(sdlRenderer, options.frameWidth, options.frameHeight);
    if (!platform->renderer_) {
        ENGINE_LOG_WARN(kTag, "cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    keepVideoLoadedUntilExit();
    // SDL turns text input on with the video subsystem on desktop systems, so it is switched off
    // until setTextInputActive asks for it.
    SDL_StopTextInput();
    // Making an OpenGL renderer recreates the window, which queues "hidden" then "shown": the game
    // must not start with a spurious trip to the background.
    SDL_PumpEvents();
    // The pump has moved the pending window events into SDL's queue, where this can drop them;
    // events of other types stay queued.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    ENGINE_LOG_INFO(kTag, "window %dx%d, frame %dx%d, renderer %s", windowW, windowH, options.frameWidth,
                    options.frameHeight, platform->renderer_->driverName().c_str());
    return platform;
}

WindowPlatform::~WindowPlatform() {
    // The renderer draws into the window, so it goes first, then the window, then the video
    // subsystem both depend on.
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size WindowPlatform::frameSize() const {
    return renderer_->frameSize();
}

Renderer* WindowPlatform::renderer() {
    return renderer_.get();
}

double WindowPlatform::wallSeconds() const {
    // The counter starts at an arbitrary point, so only differences between two readings mean
    // anything.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void WindowPlatform::setTextInputActive(bool active) {
    // handleEvent reads this flag to decide whether to forward typed text and what Backspace
    // means.
    textInputActive_ = active;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void WindowPlatform::outputPixels(int& width, int& height) const {
    // Not SDL_GetRendererOutputSize: between frames the frame texture is the render target, and
    // that call then reports the target's size instead of the window's.
    width = 0;
    height = 0;
    if (window_) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
    // With no window or no reported size the frame size stands in, so that fitScale has a real
    // area to work with.
    if (width <= 0 || height <= 0) {
        Size frame = frameSize();
        width = int(frame.width);
        height = int(frame.height);
    }
}

// Shared by present and windowPixelsToPoints, which must agree on where the picture lies. For a
// 640x360 frame in 1500x800 output the scale is 2, giving 1280x720 at (110, 40).
SDL_Rect WindowPlatform::frameDestination() const {
    Size frame = frameSize();
    int outW = 0, outH = 0;
    outputPixels(outW, outH);
    float scale = fitScale(outW, outH, int(frame.width), int(frame.height));
    int w = int(frame.width * scale), h = int(frame.height * scale);
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

Vec2 WindowPlatform::windowPixelsToPoints(float x, float y) const {
    // SDL reports mouse positions in window coordinates; the renderer output may be larger (high-DPI).
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    outputPixels(outW, outH);
    // Without a usable window size the coordinates are taken as output pixels already.
    if (winW <= 0 || winH <= 0) {
        winW = outW;
        winH = outH;
    }
    float px = x * float(outW) / float(std::max(1, winW)), py = y * float(outH) / float(std::max(1, winH));
    SDL_Rect dst = frameDestination();
    Size frame = frameSize();
    float sx = dst.w > 0 ? frame.width / float(dst.w) : 1.0f;
    float sy = dst.h > 0 ? frame.height / float(dst.h) : 1.0f;
    // Undoes the centring and scale, then flips y, as SDL counts down from the top and points
    // count up from the bottom. With a 640x360 frame drawn at (110, 40) and twice its size, output
    // pixel (110, 40) becomes (0, 360) and (750, 400) becomes (320, 180). Positions over the black
    // bars are not clamped and fall outside the frame.
    return {(px - float(dst.x)) * sx, frame.height - (py - float(dst.y)) * sy};
}

void WindowPlatform::present() {
    SDL_Renderer* r = renderer_->sdlRenderer();
    // The frame texture is the target between frames, so the window must be selected before
    // anything can be shown on it.
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    // SDL does not keep the back buffer's contents after a present, so the bars are painted anew
    // each time.
    SDL_RenderClear(r);
    SDL_Rect dst = frameDestination();
    // Blending is off so that alpha left in the frame texture cannot mix the picture with the
    // black behind it.
    SDL_SetTextureBlendMode(renderer_->frameTexture(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, renderer_->frameTexture(), nullptr, &dst);
    SDL_RenderPresent(r);
    // Selecting the texture again lets drawing for the next frame land there and not in the
    // window.
    SDL_SetRenderTarget(r, renderer_->frameTexture());
}

bool WindowPlatform::pollEvents(InputSink& sink) {
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // handleEvent stands left of the && so that it still runs for events queued after a quit;
        // one false result is enough to make the whole poll return false.
        keepRunning = handleEvent(event, sink) && keepRunning;
    }
    return keepRunning;
}

bool WindowPlatform::handleEvent(const SDL_Event& event, InputSink& sink) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Hiding and minimising can both be reported for one trip to the background; the flag
            // lets the sink hear of it once, and likewise on return.
            if (!inBackground_) {
                inBackground_ = true;
                sink.enteredBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (inBackground_) {
                inBackground_ = false;
                sink.enteredForeground();
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also sends mouse events made up from touches; those are skipped here because the
        // finger events below already report them. The mouse uses touch id 0.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !mouseDown_) {
            mouseDown_ = true;
            sink.touchesBegan({{0, windowPixelsToPoints(float(event.button.x), float(event.button.y))}});
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement without the left button held is not a touch and is not passed on.
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            sink.touchesMoved({{0, windowPixelsToPoints(float(event.motion.x), float(event.motion.y))}});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // An end is sent only for a press that was passed on, so begin and end stay paired.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mouseDown_ = false;
            sink.touchesEnded({{0, windowPixelsToPoints(float(event.button.x), float(event.button.y))}});
        }
        break;
    case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        // The position comes from SDL's current mouse state, in window coordinates like those of
        // the button events.
        SDL_GetMouseState(&mx, &my);
        sink.scrolled(windowPixelsToPoints(float(mx), float(my)), float(event.wheel.y));
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int winW = 1, winH = 1;
        SDL_GetWindowSize(window_, &winW, &winH);
        // Finger positions arrive as fractions of the window, so 0.5 in a window 1500 wide becomes
        // 750 before the usual conversion.
        Vec2 at = windowPixelsToPoints(event.tfinger.x * float(winW), event.tfinger.y * float(winH));
        if (event.type == SDL_FINGERDOWN) {
            // Each touch gets a fresh number, so a finger lifted and put down again counts as a
            // new touch even if SDL reuses its id.
            int id = nextFingerId_++;
            fingers_[event.tfinger.fingerId] = id;
            sink.touchesBegan({{id, at}});
        } else if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
            // Only fingers whose press was recorded get here; moves and lifts of unknown ones are
            // ignored.
            if (event.type == SDL_FINGERMOTION) {
                sink.touchesMoved({{it->second, at}});
            } else {
                sink.touchesEnded({{it->second, at}});
                // The entry goes after the sink call, which still reads the id from it.
                fingers_.erase(it);
            }
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyCode key = toKeyCode(event.key.keysym.sym, textInputActive_);
        // Auto-repeat is dropped, so a held key gives one press until it is released.
        if (key != KeyCode::None && !(event.type == SDL_KEYDOWN && event.key.repeat)) {
            if (event.type == SDL_KEYDOWN) {
                sink.keyPressed(key);
            } else {
                sink.keyReleased(key);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Typed text arrives separately from key presses, so one keystroke can produce both a key
        // call and a text call.
        if (textInputActive_) {
            sink.textInput(event.text.text);
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace engine
