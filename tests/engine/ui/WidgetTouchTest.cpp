/*
 * Checks which touches a widget takes and which events it then reports, from the bare hit test up
 * to widgets inside scroll views. Touches enter through the Director, and recordEvents turns the
 * widget's callbacks into a list of names that is compared whole, so an extra or missing event
 * fails as well as a wrong one. A touch that began on a widget is followed until it ends or is
 * cancelled, and a scrolling ancestor can take it away on the way. Clipping, visibility and
 * enabled state decide whether it begins.
 */
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Layer.h"
#include "engine/ui/NodeHitTest.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using Events = std::vector<std::string>;

namespace {

class WidgetTouchTest : public uitest::UiTest {};

TEST_F(WidgetTouchTest, HitTestInNodeSpace) {
    struct Case {
        const char* what;
        Vec2 position;
        Size size;
        float scale;
        float rotation;
        Vec2 touch;
        bool hit;
    };
    // Unscaled, the node covers x 100 to 150 and y 100 to 120, with its edges included. Scale 2
    // grows it from the lower-left corner to (200, 140), so (199, 139) hits. Turned by 90 degrees,
    // the touch (110, 60) lies 10 right of the corner and 40 below it, which is (40, 10) in the
    // node and inside 50 by 20.
    const Case cases[] = {
        {"inside", {100, 100}, {50, 20}, 1, 0, {120, 110}, true},
        {"right edge", {100, 100}, {50, 20}, 1, 0, {150, 110}, true},
        {"top edge", {100, 100}, {50, 20}, 1, 0, {120, 120}, true},
        {"lower-left corner", {100, 100}, {50, 20}, 1, 0, {100, 100}, true},
        {"a fraction past the right", {100, 100}, {50, 20}, 1, 0, {150.01f, 110}, false},
        {"a fraction above the top", {100, 100}, {50, 20}, 1, 0, {120, 120.01f}, false},
        {"scale 2 covers twice the size", {100, 100}, {50, 20}, 2, 0, {199, 139}, true},
        {"scale 2, just outside", {100, 100}, {50, 20}, 2, 0, {201, 139}, false},
        // Clockwise 90 degrees about the lower-left corner: the width now points down.
        {"rotation 90, rotated area", {100, 100}, {50, 20}, 1, 90, {110, 60}, true},
        {"rotation 90, unrotated area", {100, 100}, {50, 20}, 1, 90, {140, 110}, false},
        {"zero size at its origin", {100, 100}, {0, 0}, 1, 0, {100, 100}, true},
        {"zero size elsewhere", {100, 100}, {0, 0}, 1, 0, {100.5f, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setContentSize(c.size);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        // Put in the scene before the check, as a touch is given in window coordinates and the
        // node's place follows from its parents.
        scene->addChild(node);
        EXPECT_EQ(NodeHitTest::contains(*node, c.touch), c.hit);
        node->removeFromParent();
    }
}

// The position is in the parent's space and marks the lower-left corner, so (100, 100) with size
// (50, 50) covers 100 to 150 both ways. The parent holds the widget; callers just borrow the
// pointer.
Widget* makeWidget(Node* parent, Vec2 position, Size size) {
    Widget* widget = Widget::create();
    widget->setPosition(position);
    widget->setContentSize(size);
    parent->addChild(widget);
    return widget;
}

TEST_F(WidgetTouchTest, TouchPathsGiveTheirEventSequences) {
    struct Case {
        const char* what;
        // Runs before the touch to set the widget's state; null where the default state will do.
        std::function<void(WidgetTouchTest&, Widget*)> prepare;
        std::function<void(WidgetTouchTest&, Widget*)> touch;
        Events expected;
    };
    const Vec2 inside{120, 120};
    const Vec2 outside{300, 300};
    // The move that leaves the widget still reports MOVED. It is the place of release that decides
    // between ENDED and CANCELED, so coming back in time saves the tap. Disabling a held widget
    // also ends its touch with CANCELED.
    const Case cases[] = {
        {"released inside", nullptr, [&](WidgetTouchTest& t, Widget*) { t.tap(inside); }, {"BEGAN", "ENDED"}},
        {"moved out, released outside",
         nullptr,
         [&](WidgetTouchTest& t, Widget*) {
             t.down(inside);
             t.move(outside);
             t.up(outside);
         },
         {"BEGAN", "MOVED", "CANCELED"}},
        {"moved out and back in",
         nullptr,
         [&](WidgetTouchTest& t, Widget*) {
             t.down(inside);
             t.move(outside);
             t.move(inside);
             t.up(inside);
         },
         {"BEGAN", "MOVED", "MOVED", "ENDED"}},
        {"cancelled",
         nullptr,
         [&](WidgetTouchTest& t, Widget*) {
             t.down(inside);
             t.cancel(inside);
         },
         {"BEGAN", "CANCELED"}},
        {"began outside", nullptr, [&](WidgetTouchTest& t, Widget*) { t.tap(outside); }, {}},
        {"disabled",
         [](WidgetTouchTest&, Widget* w) { w->setEnabled(false); },
         [&](WidgetTouchTest& t, Widget*) { t.tap(inside); },
         {}},
        {"touch off",
         [](WidgetTouchTest&, Widget* w) { w->setTouchEnabled(false); },
         [&](WidgetTouchTest& t, Widget*) { t.tap(inside); },
         {}},
        {"not bright still takes touches",
         [](WidgetTouchTest&, Widget* w) { w->setBright(false); },
         [&](WidgetTouchTest& t, Widget*) { t.tap(inside); },
         {"BEGAN", "ENDED"}},
        {"invisible ancestor",
         [](WidgetTouchTest&, Widget* w) { w->getParent()->setVisible(false); },
         [&](WidgetTouchTest& t, Widget*) { t.tap(inside); },
         {}},
        {"disabled while held",
         nullptr,
         [&](WidgetTouchTest& t, Widget* w) {
             t.down(inside);
             w->setEnabled(false);
             t.up(inside);
         },
         {"BEGAN", "CANCELED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A parent for each case, so the case that hides the ancestor leaves the scene itself
        // visible.
        Node* holder = Node::create();
        scene->addChild(holder);
        Widget* widget = makeWidget(holder, {100, 100}, {50, 50});
        Events events;
        uitest::recordEvents(widget, events);
        // An empty std::function throws when called, so it is tested first.
        if (c.prepare) {
            c.prepare(*this, widget);
        }
        c.touch(*this, widget);
        EXPECT_EQ(events, c.expected);
        // The listener refers to the local event list, so the widget has to leave the scene before
        // that list goes out of scope.
        holder->removeFromParent();
        pass();
    }
}

TEST_F(WidgetTouchTest, OneTouchAtATime) {
    Widget* widget = makeWidget(scene, {100, 100}, {50, 50});
    Events events;
    uitest::recordEvents(widget, events);
    down({110, 110}, 1);
    // The second finger lands on a widget that is already held and is ignored from start to end;
    // its release must not end the first touch.
    down({120, 120}, 2);
    up({120, 120}, 2);
    up({110, 110}, 1);
    EXPECT_EQ(events, (Events{"BEGAN", "ENDED"}));
}

TEST_F(WidgetTouchTest, AWidgetAboveAListenerWins) {
    Layer* background = Layer::create();
    scene->addChild(background);
    int backgroundTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++backgroundTouches;
        // Returning true claims the touch. The listener does no hit test of its own, so a touch
        // that reaches it counts wherever it lands.
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, background);
    // Added after the background, so it lies above it and is offered the touch first.
    Widget* widget = makeWidget(scene, {100, 100}, {50, 50});
    Events events;
    uitest::recordEvents(widget, events);

    tap({120, 120});
    EXPECT_EQ(events, (Events{"BEGAN", "ENDED"}));
    EXPECT_EQ(backgroundTouches, 0) << "the widget swallows the touch";
    tap({300, 300});
    EXPECT_EQ(backgroundTouches, 1);
}

TEST_F(WidgetTouchTest, HandlersMayRemoveTheirWidgetOrReplaceTheScene) {
    Widget* widget = makeWidget(scene, {100, 100}, {50, 50});
    widget->addTouchEventListener([](Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) {
            // Takes the widget out of the scene while its own event is being delivered; the
            // release that follows must cope with a widget that is gone.
            static_cast<Node*>(sender)->removeFromParent();
        }
    });
    tap({120, 120});
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    Widget* second = makeWidget(scene, {100, 100}, {50, 50});
    bool clicked = false;
    second->addClickEventListener([&](Ref*) {
        clicked = true;
        // Replaces the scene from inside the click, while the touch that caused it is still being
        // handled.
        director->replaceScene(Scene::create());
    });
    tap({120, 120});
    EXPECT_TRUE(clicked);
    // The old pointer is compared and not followed, since that scene may have been destroyed by
    // now.
    EXPECT_NE(director->getRunningScene(), scene);
    // Two more passes let the loop run on with the new scene.
    pass(2);
}

TEST_F(WidgetTouchTest, ClippingAncestorHidesTouchesOutsideIt) {
    ScrollView* view = ScrollView::create({100, 100});
    // The view shows y 300 to 400. Its content is 400 high and opens at the top, so the content's
    // bottom lies at window height 0 and the widget near it.
    view->setPosition(0, 300);
    view->setContainerSize({100, 400});
    scene->addChild(view);
    // The widget sits in the content below the view's bottom edge: drawn clipped, not touchable.
    Widget* widget = makeWidget(view->getContainer(), {10, 10}, {50, 40});
    Events events;
    uitest::recordEvents(widget, events);
    Vec2 onWidget = widget->convertToWorldSpace({10, 10});
    // Makes sure of the setup: were the point inside the view, the silence below would prove
    // nothing.
    ASSERT_LT(onWidget.y, 300.0f);
    tap(onWidget);
    EXPECT_TRUE(events.empty());

    // The same tap now gets through, so the clipping and not the distance was what held it back.
    view->setClippingToBounds(false);
    tap(onWidget);
    EXPECT_EQ(events, (Events{"BEGAN", "ENDED"}));
}

TEST_F(WidgetTouchTest, ADragThatScrollsCancelsTheWidget) {
    ScrollView* view = ScrollView::create({200, 200});
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContainerSize({200, 600});
    scene->addChild(view);
    // The content opens at -400, so heights 450 to 550 appear at 50 to 150 in the window and the
    // touch starts at y 100.
    Widget* widget = makeWidget(view->getContainer(), {50, 450}, {100, 100});
    Events events;
    uitest::recordEvents(widget, events);
    Vec2 start = widget->convertToWorldSpace({50, 50});
    float before = view->getContentOffset().y;

    down(start);
    move(start + Vec2(0, ScrollView::kTakeOverDistance - 1)); // still a tap
    // Here the view takes the touch over and the widget hears CANCELED. The move and release after
    // it reach the widget no more.
    move(start + Vec2(0, 30));
    move(start + Vec2(0, 40));
    up(start + Vec2(0, 40));
    EXPECT_EQ(events, (Events{"BEGAN", "MOVED", "CANCELED"}));
    EXPECT_GT(view->getContentOffset().y, before) << "the content followed the finger up";

    // Sideways travel in a vertical view does not take the touch.
    events.clear();
    // Back to the opening offset, as the first drag has moved the content; the start point is then
    // worked out anew.
    view->setContentOffset({0, view->minContainerOffset().y});
    start = widget->convertToWorldSpace({50, 50});
    down(start);
    // The finger stays on the widget, which reaches 50 points to either side of the start, so the
    // release back at the start counts as ENDED.
    move(start + Vec2(30, 0));
    move(start);
    up(start);
    EXPECT_EQ(events, (Events{"BEGAN", "MOVED", "MOVED", "ENDED"}));
}

TEST_F(WidgetTouchTest, ScrollViewWithTouchOffGivesNoChildTaps) {
    ScrollView* view = ScrollView::create({200, 200});
    view->setContainerSize({200, 200});
    scene->addChild(view);
    Widget* widget = makeWidget(view->getContainer(), {50, 50}, {100, 100});
    Events events;
    uitest::recordEvents(widget, events);
    // The widget itself stays enabled, and the tap hits its centre within the view, so the view's
    // own switch is what keeps the touch from it.
    view->setTouchEnabled(false);
    tap({100, 100});
    EXPECT_TRUE(events.empty());
}

} // namespace
