/*
 * Drives a real ScrollView in a running scene with made-up touches, wheel turns and direct calls,
 * then checks the content offset, the zoom scale and what the delegate heard. An offset is where
 * the content's lower-left corner lies in the view, so content 600 high in a view 200 high runs
 * from -400 (top shown) to 0 (bottom shown). The touch helpers run one main loop pass per phase,
 * so a drag has taken effect when they return, while bounces, inertia and animated offsets need
 * further passes.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct RecordingDelegate : ScrollViewDelegate {
    int scrolls = 0;
    std::vector<float> zoomsSeen;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    // Reads the scale from the view during the callback, so a zoom reported before it was clamped
    // would be recorded with its raw value.
    void scrollViewDidZoom(ScrollView* view) override { zoomsSeen.push_back(view->getZoomScale()); }
};

class ScrollViewTest : public uitest::UiTest {
protected:
    // The view stays at the scene's origin unless a test moves it, so window points and view
    // points agree. The delegate is set after the container size, so the sizing itself is not
    // reported to it.
    ScrollView* makeView(Size view, Size content, ScrollView::Direction direction) {
        ScrollView* scroll = ScrollView::create(view);
        scroll->setDirection(direction);
        scroll->setContainerSize(content);
        scroll->setDelegate(&delegate);
        scene->addChild(scroll);
        return scroll;
    }
    // Handed to the views by address; as a fixture member it lasts until after TearDown has
    // destroyed the Director.
    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, OpensWithTheContentTopAtTheViewTop) {
    ScrollView* view = makeView({200, 200}, {300, 600}, ScrollView::Direction::BOTH);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    // Content lower than the view is pinned to the top and stays there after a drag.
    ScrollView* small = makeView({200, 200}, {100, 50}, ScrollView::Direction::BOTH);
    // Moved clear of the first view, which covers x 0 to 200, so that the drag at x 400 reaches
    // this one.
    small->setPosition(300, 0);
    EXPECT_EQ(small->getContentOffset(), Vec2(0, 150));
    down({400, 100});
    move({400, 60});
    up({400, 60});
    pass(30);
    EXPECT_EQ(small->getContentOffset(), Vec2(0, 150));
    EXPECT_NE(ScrollView::create({10, 10}, nullptr)->getContainer(), nullptr)
        << "null container: an empty one";
}

TEST_F(ScrollViewTest, AnUnboundedOffsetHoldsUntilATouchEndsThenTheBoundsHoldAgain) {
    // Content smaller than the view, opened centred on one of its points.
    ScrollView* view = makeView({200, 200}, {100, 50}, ScrollView::Direction::BOTH);
    delegate.scrolls = 0;
    // Centre on centre: (100, 100) - (50, 25) = (50, 75), a place the bounds would not allow.
    view->setContentOffsetUnbounded({50, 75});
    EXPECT_EQ(view->getContentOffset(), Vec2(50, 75));
    EXPECT_EQ(delegate.scrolls, 1);
    pass(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(50, 75)) << "nothing springs back on its own";
    // A tap without travel is enough: the end of the touch puts the bounds back in force.
    down({100, 100});
    up({100, 100});
    pass(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 150));
}

TEST_F(ScrollViewTest, DragPastTheBoundsFollowsAtHalfRateAndBouncesBackWhilePaused) {
    ScrollView* view = makeView({200, 200}, {200, 600}, ScrollView::Direction::VERTICAL);
    // With inertia on, the speed at release would add its own motion to the bounce.
    view->setInertiaEnabled(false);
    director->pause();
    down({100, 150});
    move({100, 130}); // 20 points: beyond the take-over distance, the view now drags
    EXPECT_EQ(view->getContentOffset().y, -400 - 10) << "below the lowest offset: half rate";
    move({100, 90});
    // Half of the 60 points travelled since the touch began, not just of the last move.
    EXPECT_EQ(view->getContentOffset().y, -400 - 30);
    up({100, 90});
    EXPECT_TRUE(view->isAnimating());
    pass(30); // 0.5 s, longer than the bounce
    EXPECT_EQ(view->getContentOffset().y, -400);
    EXPECT_TRUE(director->isPaused());

    // Without bounce the content stops at the bound.
    view->setBounceable(false);
    down({100, 150});
    move({100, 100});
    EXPECT_EQ(view->getContentOffset().y, -400);
    up({100, 100});
}

TEST_F(ScrollViewTest, TheDelegateHearsOncePerMove) {
    ScrollView* view = makeView({200, 200}, {200, 600}, ScrollView::Direction::VERTICAL);
    view->setInertiaEnabled(false);
    delegate.scrolls = 0;
    down({100, 50});
    move({100, 55}); // under the take-over distance: nothing moves
    EXPECT_EQ(delegate.scrolls, 0);
    move({100, 70});
    EXPECT_EQ(delegate.scrolls, 1);
    move({100, 80});
    move({100, 95});
    EXPECT_EQ(delegate.scrolls, 3);
    // The 5 points moved below the take-over distance are not made up later: 15 + 10 + 15 = 40,
    // though the finger travelled 45.
    EXPECT_EQ(view->getContentOffset().y, -400 + 40);
    up({100, 95});
    pass(10);
    EXPECT_EQ(delegate.scrolls, 3) << "released inside the bounds: no bounce, no inertia";
}

TEST_F(ScrollViewTest, InertiaCarriesOnAfterAFlickAndStops) {
    // The offset can run from -1800 to 0, so the flick has room to coast without meeting a bound.
    ScrollView* view = makeView({200, 200}, {200, 2000}, ScrollView::Direction::VERTICAL);
    director->pause();
    down({100, 20});
    move({100, 40});
    move({100, 60});
    up({100, 60});
    // up() has already run one pass, so this may include the first step of inertia; the check
    // below asks for more movement after it.
    float atRelease = view->getContentOffset().y;
    pass(5);
    EXPECT_GT(view->getContentOffset().y, atRelease);
    pass(120);
    EXPECT_FALSE(view->isAnimating());
    // Exact equality five passes later tells a real stop from a very slow glide.
    float settled = view->getContentOffset().y;
    pass(5);
    EXPECT_EQ(view->getContentOffset().y, settled);
}

TEST_F(ScrollViewTest, ZoomIsClampedBeforeTheDelegateHears) {
    ScrollView* view = makeView({200, 200}, {400, 400}, ScrollView::Direction::BOTH);
    view->setMinScale(0.25f);
    view->setMaxScale(3.0f);
    view->setZoomScale(5.0f);
    view->setZoomScale(0.1f);
    view->setZoomScale(0.1f); // already at the minimum: no zoom to report
    EXPECT_EQ(delegate.zoomsSeen, (std::vector<float>{3.0f, 0.25f}));

    long before = Log::problemCount();
    // A minimum above the maximum is logged once and the two trade places, giving 3 to 4. The
    // zoom, left at 0.25, is then raised to the new minimum.
    view->setMinScale(4.0f);
    EXPECT_EQ(Log::problemCount(), before + 1);
    EXPECT_EQ(view->getMinScale(), 3.0f);
    EXPECT_EQ(view->getMaxScale(), 4.0f);
    EXPECT_EQ(view->getZoomScale(), 3.0f);
}

TEST_F(ScrollViewTest, WheelZoomsAboutTheCursor) {
    ScrollView* view = makeView({400, 400}, {2000, 2000}, ScrollView::Direction::BOTH);
    view->setMinScale(0.25f);
    view->setMaxScale(3.0f);
    view->setContentOffset({-800, -800});
    // Off the view's centre on purpose: a zoom about the centre would pass with a cursor placed
    // there. The offset of -800 lies midway between -1600 and 0, so no bound shifts the result.
    Vec2 cursor{100, 300};
    Vec2 contentPoint = view->getContainer()->convertToNodeSpace(cursor);
    director->scrolled(cursor, 1.0f);
    pass();
    EXPECT_FLOAT_EQ(view->getZoomScale(), ScrollView::kWheelZoomFactor);
    Vec2 after = view->getContainer()->convertToWorldSpace(contentPoint);
    EXPECT_NEAR(after.x, cursor.x, 0.01f);
    EXPECT_NEAR(after.y, cursor.y, 0.01f);
}

TEST_F(ScrollViewTest, PinchKeepsThePointUnderTheFingersWhilePaused) {
    ScrollView* view = makeView({400, 400}, {2000, 2000}, ScrollView::Direction::BOTH);
    view->setMinScale(0.25f);
    view->setMaxScale(3.0f);
    view->setContentOffset({-800, -800});
    director->pause();
    Vec2 contentPoint = view->getContainer()->convertToNodeSpace({200, 200});
    down({150, 200}, 1);
    down({250, 200}, 2);
    // The fingers move one at a time, so their distance goes from 100 to 150 to 200, which is
    // scale 2. Their midpoint drifts to x 175 and returns to 200, where the content point must be
    // again.
    move({100, 200}, 1);
    move({300, 200}, 2);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    Vec2 after = view->getContainer()->convertToWorldSpace(contentPoint);
    EXPECT_NEAR(after.x, 200.0f, 0.01f);
    EXPECT_NEAR(after.y, 200.0f, 0.01f);

    // Spreading much further stops at the maximum.
    move({-400, 200}, 1);
    // The fingers are now 1200 apart, 12 times the starting distance, far over the maximum of 3.
    move({800, 200}, 2);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 3.0f);
    up({-400, 200}, 1);
    up({800, 200}, 2);
    EXPECT_FLOAT_EQ(delegate.zoomsSeen.back(), 3.0f);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesOnTheTick) {
    ScrollView* view = makeView({200, 200}, {200, 600}, ScrollView::Direction::VERTICAL);
    director->pause();
    view->setContentOffset({0, -100}, true);
    // Asking for animation moves nothing at once; the passes carry the content there, even with
    // the Director paused.
    EXPECT_EQ(view->getContentOffset().y, -400);
    pass(30);
    EXPECT_EQ(view->getContentOffset().y, -100);
    view->setContentOffset({0, 500});
    EXPECT_EQ(view->getContentOffset().y, 0) << "clamped to the bounds";
}

} // namespace
