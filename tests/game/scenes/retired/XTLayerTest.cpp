// The gesture layer fed through the engine's real touch dispatch, its times read from the engine
// clock moved one frame (16.67 ms) per pass.
#include "game/scenes/retired/XTLayer.h"

#include "UtilityTestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

/// Records every notification it gets, in order.
class RecordingGestures : public XTLayer {
public:
    // One reported swipe. The cases below pin the directions as 0 right, 1 left, 2 down and 3 up.
    // Speed is distance per millisecond, so 200 in 300 ms gives 0.6667.
    struct Swipe {
        int direction;
        float distance;
        float speed;
    };

    static RecordingGestures* create() {
        auto* layer = new RecordingGestures();
        return engine::finishCreate(layer, layer->init());
    }

    using XTLayer::xtTouchesMoved;
    void xtTouchesBegan(engine::Vec2) override { log.push_back("began"); }
    // The star marks the form that receives the touch list, so the log can show which of the two
    // notifications came first.
    void xtTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) override {
        log.push_back("began*");
    }
    // Only the position form is overridden. The using declaration above keeps the base class's
    // other overloads visible, which this override would otherwise hide.
    void xtTouchesMoved(engine::Vec2) override { log.push_back("moved"); }
    void xtTouchesEnded(engine::Vec2) override { log.push_back("ended"); }
    void xtTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) override {
        log.push_back("ended*");
    }
    void xtTapGesture(engine::Vec2 position) override {
        log.push_back("tap");
        tapAt = position;
    }
    void xtDoubleTapGesture(engine::Vec2) override { log.push_back("double"); }
    void xtLongTapGesture(engine::Vec2) override { log.push_back("long"); }
    void xtSwipeGesture(XTTouchDirection direction, float distance, float speed) override {
        log.push_back("swipe");
        swipes.push_back({direction, distance, speed});
    }

    /// The gestures only, without the plain notifications.
    std::vector<std::string> gestures() const {
        // Order is kept, so the result can be compared directly with an expected sequence.
        std::vector<std::string> found;
        for (const std::string& entry : log) {
            if (entry == "tap" || entry == "double" || entry == "long" || entry == "swipe") {
                found.push_back(entry);
            }
        }
        return found;
    }

    std::vector<std::string> log;
    std::vector<Swipe> swipes;
    engine::Vec2 tapAt;

protected:
    RecordingGestures() = default;
};

class XTLayerTest : public UtilityTest {
protected:
    RecordingGestures* openLayer() {
        RecordingGestures* layer = RecordingGestures::create();
        scene->addChild(layer);
        // A new layer ignores touches until they are switched on, so without this call the log
        // would stay empty.
        layer->xtTouchEnabled(true);
        return layer;
    }

    /// A touch from `from` to `to` whose end comes `frames` passes after its start, with one move on
    /// the first frame after the start when `withMove`.
    void touch(engine::Vec2 from, engine::Vec2 to, int frames, bool withMove) {
        driver.touchDown(from);
        // With no pass between down and up the clock does not move, which gives a touch of exactly
        // 0 ms.
        if (frames == 0) {
            driver.touchUp(to);
            driver.step();
            return;
        }
        driver.step();
        // The loop starts at 1 because one pass has already run. For 18 frames that makes 1 + 17
        // passes, or 300 ms, before the touch ends. The pass after the release lets the layer
        // handle it.
        for (int i = 1; i < frames; ++i) {
            if (withMove && i == 1) {
                driver.touchMove((from + to) * 0.5f);
            }
            driver.step();
        }
        driver.touchUp(to);
        driver.step();
    }

    // Two frames make a press of about 33 ms. With the pass after the release, each tap takes
    // three passes, or 50 ms.
    void tap(engine::Vec2 at) { touch(at, at, 2, false); }
};

} // namespace

TEST_F(XTLayerTest, TouchesBecomeGestures) {
    const engine::Vec2 middle{320.0f, 568.0f};
    struct Case {
        const char* name;
        engine::Vec2 to;
        int frames;
        bool withMove;
        std::vector<std::string> gestures;
        int direction;
        float distance;
        float speed;
    };
    // The cases sit on both sides of the limits on a 640 by 1136 screen. A move of 200 is 31.25 %
    // of the width and swipes, while 190 is 29.7 % and does not. Thirty frames make 500 ms,
    // already too slow for a swipe, but 120 frames make 2000 ms, just enough for a long tap. A
    // moved touch that is no swipe reports nothing at all.
    for (const Case& c : {
             Case{"200 right in 300 ms", middle + engine::Vec2(200, 0), 18, true, {"swipe"}, 0, 200, 0.6667f},
             Case{"200 left", middle - engine::Vec2(200, 0), 18, true, {"swipe"}, 1, 200, 0.6667f},
             Case{"400 up", middle + engine::Vec2(0, 400), 18, true, {"swipe"}, 3, 400, 1.3333f},
             Case{"400 down", middle - engine::Vec2(0, 400), 18, true, {"swipe"}, 2, 400, 1.3333f},
             Case{"190 right: 29.7 %, a moved tap", middle + engine::Vec2(190, 0), 18, true, {}, 0, 0, 0},
             Case{"200 right in exactly 500 ms", middle + engine::Vec2(200, 0), 30, true, {}, 0, 0, 0},
             Case{"a diagonal", middle + engine::Vec2(300, 300), 10, true, {}, 0, 0, 0},
             Case{"held exactly 2000 ms", middle, 120, false, {"long"}, 0, 0, 0},
             Case{"held 1983 ms", middle, 119, false, {"tap"}, 0, 0, 0},
             Case{"a still tap", middle, 2, false, {"tap"}, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        RecordingGestures* layer = openLayer();
        touch(middle, c.to, c.frames, c.withMove);
        // Twenty passes are about 333 ms. A single tap is only reported once no second tap can
        // follow, so checking sooner would find nothing.
        driver.step(20); // past the double-tap interval
        EXPECT_EQ(layer->gestures(), c.gestures);
        if (!layer->swipes.empty()) {
            EXPECT_EQ(layer->swipes[0].direction, c.direction);
            EXPECT_FLOAT_EQ(layer->swipes[0].distance, c.distance);
            EXPECT_NEAR(layer->swipes[0].speed, c.speed, 1e-4);
        }
        EXPECT_EQ(layer->getTapCount(), 0);
        // The layer of this case must leave the scene, or it would receive the touches meant for
        // the next one.
        layer->removeFromParent();
    }
}

TEST_F(XTLayerTest, TheEndedNotificationsComeLastAndAZeroMillisecondSwipeIsInfinitelyFast) {
    RecordingGestures* layer = openLayer();
    // The touch covers 300 points in 0 ms, and a floating-point division by zero gives infinity.
    // The layer must still report the swipe, before both ended notifications.
    touch({100, 500}, {400, 500}, 0, false);
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "began*", "swipe", "ended", "ended*"}));
    ASSERT_EQ(layer->swipes.size(), 1u);
    EXPECT_EQ(layer->swipes[0].speed, std::numeric_limits<float>::infinity());
}

TEST_F(XTLayerTest, TapsWithinTheIntervalAreCounted) {
    struct Case {
        int taps;
        std::vector<std::string> gestures;
    };
    // The count is judged when the interval ends: one tap is a tap, two are a double tap, and
    // three give no gesture.
    for (const Case& c : {Case{1, {"tap"}}, Case{2, {"double"}}, Case{3, {}}}) {
        SCOPED_TRACE(c.taps);
        RecordingGestures* layer = openLayer();
        for (int i = 0; i < c.taps; ++i) {
            tap({200.0f + 10.0f * static_cast<float>(i), 300.0f});
        }
        EXPECT_TRUE(layer->gestures().empty()) << "nothing before the interval ends";
        // Fifteen more passes, 250 ms, are enough to end the interval after the last tap.
        driver.step(15);
        EXPECT_EQ(layer->gestures(), c.gestures);
        EXPECT_EQ(layer->getTapCount(), 0);
        layer->removeFromParent();
    }

    // A move in a double tap does not matter; the tap reports where the last touch ended.
    RecordingGestures* layer = openLayer();
    // This first touch moves by 10 points, which would spoil a single tap, yet together with the
    // next one it still counts as a double tap.
    touch({100, 100}, {110, 100}, 3, true);
    tap({120, 100});
    driver.step(15);
    EXPECT_EQ(layer->gestures(), (std::vector<std::string>{"double"}));
    // The earlier double tap is dropped from the log, so the next comparison sees only the new
    // gesture.
    layer->log.clear();
    tap({50, 60});
    driver.step(15);
    EXPECT_EQ(layer->gestures(), (std::vector<std::string>{"tap"}));
    EXPECT_EQ(layer->tapAt, (engine::Vec2{50, 60}));
}

TEST_F(XTLayerTest, ACancelKeepsTheCountAndAMoveWithoutABeganIsHarmless) {
    RecordingGestures* layer = openLayer();
    tap({300, 300});
    driver.touchDown({300, 300});
    driver.step();
    // The second touch is cancelled, so it adds nothing to the count, but it does not clear the
    // first tap either. That tap is still reported when the interval ends.
    driver.touchCancel({300, 300});
    driver.step();
    EXPECT_EQ(layer->getTapCount(), 1);
    driver.step(15);
    EXPECT_EQ(layer->gestures(), (std::vector<std::string>{"tap"}));

    // Touch 7 never began. The move and the release must pass without a crash, and nothing further
    // is expected of them.
    driver.touchMove({10, 10}, 7);
    driver.step();
    driver.touchUp({10, 10}, 7);
    driver.step(20);
}

TEST_F(XTLayerTest, TouchesFollowTheSwitchTheModeAndTheScene) {
    RecordingGestures* layer = RecordingGestures::create();
    scene->addChild(layer);
    // The baseline is taken with the layer in the scene but switched off, so each later difference
    // comes from its own listener.
    const size_t listeners = driver.listenerCount();
    tap({100, 100});
    driver.step(15);
    EXPECT_TRUE(layer->log.empty()) << "off after construction";

    layer->xtTouchEnabled(true);
    EXPECT_EQ(driver.listenerCount(), listeners + 1);
    layer->xtTouchMode(XTLayer::TouchMode::OneByOne);
    EXPECT_EQ(driver.listenerCount(), listeners + 1) << "the listener is rebuilt, not added";
    // A tap after the mode change shows that the rebuilt listener still delivers touches.
    tap({100, 100});
    driver.step(15);
    EXPECT_EQ(layer->gestures(), (std::vector<std::string>{"tap"}));

    layer->xtTouchEnabled(false);
    EXPECT_EQ(driver.listenerCount(), listeners);
    layer->xtTouchEnabled(true);
    // The extra reference keeps the layer alive after it leaves the scene, so its switch can still
    // be read. The release at the end balances it.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(layer->isXtTouchEnabled()) << "leaving the scene switches touches off";
    EXPECT_EQ(driver.listenerCount(), listeners);
    layer->release();
}
