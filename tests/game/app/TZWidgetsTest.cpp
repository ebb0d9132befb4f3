/*
 * Exercises the button, the scroll view and the touch test on a running scene, with TestDriver
 * supplying the taps. The fixture starts an empty scene for each test, and the widgets are added
 * to it before they are used. Clicks and scroll notifications are counted, so a test can tell an
 * ignored input from a handled one by comparing the count before and after.
 */
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/testing/TestDriver.h"
#include "game/app/TZButton.h"
#include "game/app/TZScrollView.h"
#include "game/app/TZScrollViewDelegate.h"
#include "game/app/TZTouchUtils.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class TZWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        driver.runScene(scene);
    }

    /// A 100 x 60 button at the screen centre that counts its releases.
    TZButton* addButton() {
        TZButton* button = TZButton::create();
        button->loadTextures("btn_normal.png", "", "btn_disabled.png");
        button->setScale9Enabled(true);
        button->setContentSize(engine::Size(100.0f, 60.0f));
        button->setPosition(320.0f, 568.0f);
        // The listener writes to the fixture's counter, which starts at 0 for each test and adds
        // up over all taps within it.
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
        return button;
    }

    engine::TestDriver driver;
    engine::Scene* scene = nullptr;
    int clicks = 0;
};

TEST_F(TZWidgetsTest, ButtonDisabledStateChangesLookAndTouchesOnlyThroughSetDisabled) {
    TZButton* button = addButton();
    EXPECT_FALSE(button->getIsDisabled());
    EXPECT_EQ(button->getIndex(), 0);

    // After this call the button reports itself disabled, yet it keeps its normal look and still
    // takes the tap, so clicks goes to 1.
    button->setIsDisabled(true); // the flag alone
    EXPECT_TRUE(button->getIsDisabled());
    EXPECT_STREQ(button->currentLook(), "normal");
    driver.tapNode(button);
    EXPECT_EQ(clicks, 1);

    // Changes flag, look and touch handling together. The tap below is ignored and clicks stays at
    // 1.
    button->setDisabled(true);
    EXPECT_TRUE(button->getIsDisabled());
    EXPECT_STREQ(button->currentLook(), "disabled");
    driver.tapNode(button);
    EXPECT_EQ(clicks, 1);

    button->setDisabled(false);
    EXPECT_FALSE(button->getIsDisabled());
    EXPECT_STREQ(button->currentLook(), "normal");
    driver.tapNode(button);
    EXPECT_EQ(clicks, 2);

    button->setIndex(17);
    EXPECT_EQ(button->getIndex(), 17);
}

// Counts the callbacks of a view. The view is given a plain pointer to it, so it must be detached
// before it goes out of scope.
struct CountingDelegate : TZScrollViewDelegate {
    void scrollViewDidScrollZoom() override { ++notifications; }
    int notifications = 0;
};

TEST_F(TZWidgetsTest, ScrollViewTellsItsListenerOfScrollsAndZoomsWithinItsLimits) {
    TZScrollView* view = TZScrollView::create(engine::Size(300.0f, 300.0f), nullptr);
    ASSERT_NE(view, nullptr);
    view->setContainerSize(engine::Size(1000.0f, 1000.0f));
    view->setMinScale(0.25f);
    view->setMaxScale(3.0f);
    scene->addChild(view);
    EXPECT_FLOAT_EQ(view->getMinScale(), 0.25f);
    EXPECT_FLOAT_EQ(view->getMaxScale(), 3.0f);

    view->setContentOffset({-10.0f, -10.0f}); // before a listener: silent
    CountingDelegate delegate;
    view->setMyDelegate(&delegate);

    view->setContentOffset({-50.0f, -50.0f});
    // At least one, because the number of notifications for a single scroll is not fixed here.
    EXPECT_GE(delegate.notifications, 1);
    int afterScroll = delegate.notifications;
    // Zoom requests are clamped to the limits set above: 10 becomes 3 and 0.01 becomes 0.25.
    view->setZoomScale(10.0f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 3.0f);
    view->setZoomScale(0.01f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.25f);
    EXPECT_GT(delegate.notifications, afterScroll);

    // The view stays in the scene after the local delegate is gone, so it must let go of the
    // pointer first. This also shows that scrolling goes on without a listener.
    view->setMyDelegate(nullptr);
    int before = delegate.notifications;
    view->setContentOffset({-20.0f, -20.0f});
    EXPECT_EQ(delegate.notifications, before);
    // The default offset is a value of its own and does not follow the scrolling above.
    EXPECT_EQ(view->getDefaultContentOffset(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(TZWidgetsTest, TouchTestHitsTheContentRectangleEdgesIncludedThroughEveryTransform) {
    struct Case {
        const char* what;
        float scale;
        float rotation;
        engine::Size size;
        engine::Vec2 touch; // window points; the node sits at (100, 100), anchor (0, 0)
        bool hit;
    };
    // The node covers x 100 to 150 and y 100 to 140 when it is not transformed, and scale 2
    // stretches that to 200 and 180. Rotation by 90 degrees is clockwise, so the node's x axis
    // points down: touch (120, 60) is 20 right and 40 below the origin, which is local (40, 20)
    // and inside. Touch (140, 120) becomes local (-20, 40) and misses. A zero size still contains
    // its own origin because the edges count.
    const Case cases[] = {
        {"inside", 1.0f, 0.0f, {50.0f, 40.0f}, {120.0f, 120.0f}, true},
        {"right edge", 1.0f, 0.0f, {50.0f, 40.0f}, {150.0f, 120.0f}, true},
        {"top edge", 1.0f, 0.0f, {50.0f, 40.0f}, {120.0f, 140.0f}, true},
        {"just right of the edge", 1.0f, 0.0f, {50.0f, 40.0f}, {150.1f, 120.0f}, false},
        {"just below", 1.0f, 0.0f, {50.0f, 40.0f}, {120.0f, 99.9f}, false},
        {"scaled twice: far corner", 2.0f, 0.0f, {50.0f, 40.0f}, {199.0f, 179.0f}, true},
        {"scaled twice: beyond", 2.0f, 0.0f, {50.0f, 40.0f}, {201.0f, 120.0f}, false},
        {"rotated 90: below the origin", 1.0f, 90.0f, {50.0f, 40.0f}, {120.0f, 60.0f}, true},
        {"rotated 90: where it was", 1.0f, 90.0f, {50.0f, 40.0f}, {140.0f, 120.0f}, false},
        {"zero size at its origin", 1.0f, 0.0f, {0.0f, 0.0f}, {100.0f, 100.0f}, true},
        {"zero size beside it", 1.0f, 0.0f, {0.0f, 0.0f}, {100.5f, 100.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* node = engine::Node::create();
        node->setContentSize(c.size);
        node->setPosition(100.0f, 100.0f);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        scene->addChild(node);

        engine::Touch* touch = engine::Touch::create(0, c.touch);
        engine::EventTouch event(engine::EventTouch::EventCode::Began, {touch});
        // The touch test takes its node from the event, and no dispatcher runs here to set it.
        event.setCurrentTarget(node);
        EXPECT_EQ(TZTouchUtils::isTouchEvent(*touch, event), c.hit);
        // Takes the node out again so that the cases do not pile up in the scene.
        node->removeFromParent();
    }
    engine::Touch* touch = engine::Touch::create(0, {0.0f, 0.0f});
    engine::EventTouch noTarget(engine::EventTouch::EventCode::Began, {});
    // An event without a current target has no rectangle to test and counts as a miss.
    EXPECT_FALSE(TZTouchUtils::isTouchEvent(*touch, noTarget));
}

} // namespace
