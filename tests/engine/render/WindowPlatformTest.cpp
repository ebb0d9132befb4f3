/*
 * Feeds hand-made SDL events to a window platform and compares what reaches an input sink with an
 * expected text log. The fixture selects the off-screen driver before it creates the platform,
 * then each test calls handleEvent or pollEvents and reads the sink. Touch positions are checked
 * separately from the log, because the log keeps only the kind and id of a touch. The return value
 * of both calls tells whether the program should go on running.
 */
#include "engine/render/WindowPlatform.h"

#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::test {
namespace {

/// Writes down every input as text.
class RecordingSink : public InputSink {
public:
    // Holds inputs in order of arrival, so comparing the whole list also catches extra, missing or
    // swapped ones. It is not cleared between calls, but each test gets a fresh sink with its
    // fixture.
    std::vector<std::string> log;

    void touchesBegan(const std::vector<TouchPoint>& t) override { touch("began", t); }
    void touchesMoved(const std::vector<TouchPoint>& t) override { touch("moved", t); }
    void touchesEnded(const std::vector<TouchPoint>& t) override { touch("ended", t); }
    void touchesCancelled(const std::vector<TouchPoint>& t) override { touch("cancelled", t); }
    void keyPressed(KeyCode key) override { log.push_back("press " + std::to_string(int(key))); }
    void keyReleased(KeyCode key) override { log.push_back("release " + std::to_string(int(key))); }
    void textInput(const std::string& utf8) override { log.push_back("text " + utf8); }
    void scrolled(Vec2, float) override { log.push_back("scroll"); }
    void enteredBackground() override { log.push_back("background"); }
    void enteredForeground() override { log.push_back("foreground"); }

    // One entry per touch line in the log and in the same order, whatever the kind of touch; this
    // is where the locations can be read.
    std::vector<TouchPoint> touches;

private:
    // Logs one line per point and not per call, so a call with an empty list leaves no trace.
    void touch(const char* what, const std::vector<TouchPoint>& t) {
        for (const TouchPoint& p : t) {
            log.push_back(std::string(what) + " " + std::to_string(p.id));
            touches.push_back(p);
        }
    }
};

/// A real window on SDL's off-screen video driver, so the window code runs without a display.
class WindowPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the platform is created, since SDL reads the hint when it starts its
        // video system. The override priority makes it win over a driver chosen through the
        // environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        WindowPlatform::Options options;
        options.frameWidth = 64;
        options.frameHeight = 96;
        options.vsync = false;
        platform_ = WindowPlatform::create(options);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // platform_ without checking it.
        ASSERT_TRUE(platform_);
    }
    void TearDown() override {
        // The platform goes first, while its driver choice still holds; resetting the hint then
        // lets later tests in the same process pick their own driver.
        platform_.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    // SDL_Event is a union, so only the member that belongs to the type is filled. The button mask
    // of a motion event stays 0, so a drag is recognised only if the platform remembers the
    // earlier press.
    SDL_Event mouse(Uint32 type, int x, int y) const {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        return e;
    }

    std::unique_ptr<WindowPlatform> platform_;
    RecordingSink sink_;
};

TEST_F(WindowPlatformTest, FrameSizeStaysAndTheZoomedFrameIsCentred) {
    EXPECT_EQ(platform_->frameSize(), Size(64, 96));
    SDL_Rect dst = platform_->frameDestination();
    ASSERT_GT(dst.w, 0);
    // An integer zoom where it fits, the same on both axes, centred in the window.
    EXPECT_EQ(dst.w % 64, 0);
    // Compares the aspect ratio by cross-multiplying, which avoids a division: at a zoom of 2, 128
    // * 96 equals 192 * 64.
    EXPECT_EQ(dst.w * 96, dst.h * 64);
    SDL_Window* window = nullptr;
    const std::string title = WindowPlatform::Options().title; // the application's display name
    // The window is found by its title because its id depends on how many windows the process
    // opened before. The null check comes first, as most ids may belong to no window.
    for (Uint32 id = 1; id < 100000 && !window; ++id) {        // ids grow over the run
        SDL_Window* w = SDL_GetWindowFromID(id);
        window = w && std::string(SDL_GetWindowTitle(w)) == title ? w : nullptr;
    }
    ASSERT_TRUE(window);
    int width = 0, height = 0;
    // Asks for the size in pixels, the unit of the frame's destination, which can differ from
    // window coordinates on high-density displays.
    SDL_GetWindowSizeInPixels(window, &width, &height);
    EXPECT_GT(dst.w, 64) << "the window zooms a small frame";
    EXPECT_LE(dst.w, width);
    EXPECT_LE(dst.h, height);
    EXPECT_EQ(dst.x, (width - dst.w) / 2);
    EXPECT_EQ(dst.y, (height - dst.h) / 2);
}

TEST_F(WindowPlatformTest, LeftMouseIsOneTouchInPointsFromTheBottomLeft) {
    SDL_Rect dst = platform_->frameDestination();
    float zoom = float(dst.w) / 64.0f;
    // Window pixels of frame pixel (x, yFromTop) at its top-left corner.
    auto at = [&](int x, int yFromTop) {
        // The zoom is a whole number here, so the conversion to int loses nothing and each result
        // is the exact corner of a frame pixel.
        return std::pair<int, int>{dst.x + int(float(x) * zoom), dst.y + int(float(yFromTop) * zoom)};
    };
    auto [x0, y0] = at(0, 0);
    auto [x1, y1] = at(32, 48);
    auto [x2, y2] = at(63, 95);
    EXPECT_TRUE(platform_->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, x0, y0), sink_));
    platform_->handleEvent(mouse(SDL_MOUSEMOTION, x1, y1), sink_);
    platform_->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, x1, y1), sink_); // already down: no second touch
    platform_->handleEvent(mouse(SDL_MOUSEBUTTONUP, x2, y2), sink_);
    platform_->handleEvent(mouse(SDL_MOUSEMOTION, x1, y1), sink_); // released: not a touch
    EXPECT_EQ(sink_.log, (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
    ASSERT_EQ(sink_.touches.size(), 3u);
    EXPECT_NEAR(sink_.touches[0].location.x, 0.0f, 0.01f);
    EXPECT_NEAR(sink_.touches[0].location.y, 96.0f, 0.01f); // the top edge
    EXPECT_NEAR(sink_.touches[1].location.x, 32.0f, 0.01f);
    // Height is turned over on the way: frame row 48 from the top becomes 96 - 48 = 48 points, and
    // row 95 becomes 1.
    EXPECT_NEAR(sink_.touches[1].location.y, 48.0f, 0.01f);
    EXPECT_NEAR(sink_.touches[2].location.x, 63.0f, 0.01f);
    EXPECT_NEAR(sink_.touches[2].location.y, 1.0f, 0.01f); // the top of the bottom row
    // Outside the frame (letterbox) maps past the frame's edges, where nothing takes touches.
    Vec2 left = platform_->windowPixelsToPoints(float(dst.x) - 10.0f, float(dst.y));
    EXPECT_LT(left.x, 0.0f);
}

TEST_F(WindowPlatformTest, EscapeAndBackspaceAreBackAndBackspaceErasesWhileTyping) {
    platform_->handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE), sink_);
    platform_->handleEvent(key(SDL_KEYUP, SDLK_ESCAPE), sink_);
    platform_->handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE), sink_);
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_BACKSPACE);
    repeat.key.repeat = 1; // a held key is pressed once
    platform_->handleEvent(repeat, sink_);
    platform_->handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE), sink_);
    // From here on the same key must arrive as Delete instead of Back, so that correcting text
    // does not also leave the screen.
    platform_->setTextInputActive(true);
    platform_->handleEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE), sink_);
    platform_->setTextInputActive(false);
    const std::string back = std::to_string(int(KeyCode::Back)), del = std::to_string(int(KeyCode::Delete));
    // Six key events give five lines, because the repeated press adds none.
    EXPECT_EQ(sink_.log, (std::vector<std::string>{"press " + back, "release " + back, "press " + back,
                                                   "release " + back, "press " + del}));
}

TEST_F(WindowPlatformTest, HidingIsOneTripToTheBackgroundAndClosingEnds) {
    // Nothing queued by opening the window may send the game to the background.
    EXPECT_TRUE(platform_->pollEvents(sink_));
    // The message is evaluated only when the check fails, that is when the log has a first entry,
    // so front() is not called on an empty list.
    EXPECT_TRUE(sink_.log.empty()) << sink_.log.front();
    // Minimising and hiding both report that the window is gone, and restoring and showing that it
    // is back. Each pair must yield a single notice, or the game would be paused or resumed twice.
    for (SDL_WindowEventID id : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED,
                                 SDL_WINDOWEVENT_SHOWN}) {
        EXPECT_TRUE(platform_->handleEvent(window(id), sink_));
    }
    EXPECT_EQ(sink_.log, (std::vector<std::string>{"background", "foreground"}));
    // False asks the caller to stop. Closing the window and a quit request for the whole program
    // must both give it.
    EXPECT_FALSE(platform_->handleEvent(window(SDL_WINDOWEVENT_CLOSE), sink_));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(platform_->handleEvent(quit, sink_));
}

} // namespace
} // namespace engine::test
