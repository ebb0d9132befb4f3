/*
 * Puts the popup dialog on a running scene and drives it with simulated taps and main-loop passes.
 * Each test opens a dialog above a touch-counting layer, presses its buttons, then reads two
 * records: the answers the delegate got and the touches that leaked through. The confirming path
 * answers straight away, while the closing path answers after a short animation, so the number of
 * passes stepped between checks is part of what is tested. Labels and button keys come from a
 * fixture table, so that table also decides which dialogs get a confirming button.
 */
#include "game/app/ComPopupLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "game/app/ComPopupLayerDelegate.h"
#include "game/app/GameApplication.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Keeps the answers in order, so a test can check both the value and that it came once.
struct RecordingDelegate : ComPopupLayerDelegate {
    void comPopupFeedback(bool ok) override { answers.push_back(ok); }
    std::vector<bool> answers;
};

/// A scene with a touchable layer under the dialog, which must never hear a touch while it is open.
class ComPopupLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setAssetRoot(FENNARU_APP_FIXTURES);
        app.setPosAdjust(1.0f);
        app.setIsJapanese(true);

        scene = engine::Scene::create();
        driver.runScene(scene);
        // The layer fills the scene and claims a touch by returning true, so any touch the dialog
        // lets through raises the count wherever it lands.
        auto* below = engine::Node::create();
        below->setContentSize(scene->getContentSize());
        scene->addChild(below);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        driver.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    }

    // Z-order 10 puts the dialog over the counting layer. The scene owns the dialog, so the
    // returned pointer is only good while it stays in the tree; tests that look at it after
    // removal hold a RefPtr.
    ComPopupLayer* open(ComPopupType type) {
        ComPopupLayer* dialog = ComPopupLayer::create(type, "message");
        dialog->setDelegate(&delegate);
        scene->addChild(dialog, 10);
        return dialog;
    }

    GameApplication app;
    engine::TestDriver driver;
    engine::Scene* scene = nullptr;
    RecordingDelegate delegate;
    int touchesBelow = 0;
};

TEST_F(ComPopupLayerTest, ConfirmingReportsTrueOnceAndRemovesTheDialogAtOnce) {
    engine::RefPtr<ComPopupLayer> dialog(open(ComPopupType::Confirm));
    ASSERT_NE(dialog->getOkButton(), nullptr);
    // The button is held too, because its place is still needed for the second tap after the
    // dialog has left the tree.
    engine::RefPtr<engine::Button> ok(dialog->getOkButton());

    ASSERT_TRUE(driver.tapNode(ok.get()));
    EXPECT_EQ(delegate.answers, std::vector<bool>{true});
    EXPECT_EQ(dialog->getParent(), nullptr);

    // The dialog is gone from the tree; a second tap on the button's place reaches the layer below.
    driver.tap(ok->convertToWorldSpace({1.0f, 1.0f}));
    EXPECT_EQ(delegate.answers.size(), 1u);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(ComPopupLayerTest, ClosingSquashesForAFiftiethOfASecondBeforeReportingFalse) {
    engine::RefPtr<ComPopupLayer> dialog(open(ComPopupType::Confirm));
    engine::Node* window = dialog->getWindow();

    ASSERT_TRUE(driver.tapNode(dialog->getCloseButton()));
    EXPECT_TRUE(delegate.answers.empty()) << "false comes only after the squash";
    // One pass into the squash the height has shrunk but not reached zero. Only the y scale moves,
    // and the answer is still pending.
    driver.step();
    EXPECT_TRUE(delegate.answers.empty());
    EXPECT_LT(window->getScaleY(), 1.0f);
    EXPECT_GT(window->getScaleY(), 0.0f);
    EXPECT_FLOAT_EQ(window->getScaleX(), 1.0f);
    EXPECT_EQ(dialog->getOpacity(), 230) << "the dark background keeps its opacity";

    // While squashing, both buttons are dead.
    driver.tapNode(dialog->getOkButton());
    EXPECT_TRUE(delegate.answers.empty());

    driver.step(3); // 0.05 s is three passes of 1/60 s; one more runs the call-back
    EXPECT_EQ(delegate.answers, std::vector<bool>{false});
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Ten more passes show that the answer isn't repeated, and the zero below shows that no tap in
    // this test got past the dialog.
    driver.step(10);
    EXPECT_EQ(delegate.answers.size(), 1u);
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(ComPopupLayerTest, TouchesOutsideTheButtonsReachNothingBelowAndCancelledPressesReportNothing) {
    ComPopupLayer* dialog = open(ComPopupType::Confirm);
    driver.tap({5.0f, 5.0f});
    driver.tap({320.0f, 568.0f}); // the message in the middle of the window
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(delegate.answers.empty());

    // Two ways to give up a press: the system cancels it on the button, or the finger slides off
    // and lifts at (5, 5). Neither may count as a tap, and the dialog must stay open.
    engine::Rect ok = driver.worldRect(dialog->getOkButton());
    driver.touchDown({ok.midX(), ok.midY()});
    driver.step();
    driver.touchCancel({ok.midX(), ok.midY()});
    driver.step();
    driver.touchDown({ok.midX(), ok.midY()});
    driver.step();
    driver.touchMove({5.0f, 5.0f});
    driver.step();
    driver.touchUp({5.0f, 5.0f});
    driver.step();
    EXPECT_TRUE(delegate.answers.empty());
    EXPECT_EQ(dialog->getParent(), scene);
}

TEST_F(ComPopupLayerTest, ADialogTakenAwayDuringTheSquashNeverReports) {
    engine::RefPtr<ComPopupLayer> dialog(open(ComPopupType::Error));
    ASSERT_TRUE(driver.tapNode(dialog->getCloseButton()));
    dialog->removeFromParentAndCleanup(false); // the owner leaves, keeping the actions alive
    // Ten passes are well over the four the squash needs before it reports, so a late answer would
    // show up here.
    driver.step(10);
    EXPECT_TRUE(delegate.answers.empty());
}

TEST_F(ComPopupLayerTest, KindsDecideTheConfirmingButtonAndTheMessageSize) {
    struct Case {
        ComPopupType type;
        bool hasOkButton; // with the fixture table, which lacks most button keys
        const char* title;
    };
    const Case cases[] = {
        {ComPopupType::Confirm, true, "Confirm"},
        {ComPopupType::Info, false, ""},           // button key missing from the table
        {ComPopupType::Error, false, "Error"},     // no button by kind
        {ComPopupType::Unlock, false, "Unlocked"}, // no button by kind, a picture instead
        {static_cast<ComPopupType>(42), false, ""},
    };
    for (const Case& c : cases) {
        ComPopupLayer* dialog = open(c.type);
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(dialog->getOkButton() != nullptr, c.hasOkButton);
        ASSERT_NE(dialog->getCloseButton(), nullptr);
        bool titleFound = false;
        for (engine::Node* child : dialog->getWindow()->getChildren()) {
            // Any child may carry the title, so the check doesn't depend on the order in which the
            // window's children were added.
            titleFound = titleFound || driver.text(child) == c.title;
        }
        EXPECT_TRUE(titleFound);
        // Each dialog goes before the next one opens, so they never pile up on the scene.
        dialog->removeFromParent();
    }

    // The base size is 26. Unlock gets 26 * 1.2 = 31.2, and ConfirmChange drops to 26 * 0.8 = 20.8
    // outside Japanese, while Info stays at 26. The language is read at each call, so switching it
    // on the app takes effect at once.
    EXPECT_FLOAT_EQ(ComPopupLayer::messageSizeFor(ComPopupType::Unlock), 26.0f * 1.2f);
    EXPECT_FLOAT_EQ(ComPopupLayer::messageSizeFor(ComPopupType::ConfirmChange), 26.0f);
    app.setIsJapanese(false);
    EXPECT_FLOAT_EQ(ComPopupLayer::messageSizeFor(ComPopupType::ConfirmChange), 26.0f * 0.8f);
    EXPECT_FLOAT_EQ(ComPopupLayer::messageSizeFor(ComPopupType::Info), 26.0f);
}

TEST_F(ComPopupLayerTest, TheCloseButtonMeetsTheWindowsTopRightCorner) {
    ComPopupLayer* dialog = open(ComPopupType::Info);
    engine::Rect close = driver.worldRect(dialog->getCloseButton());
    const engine::Size win = driver.director().getWinSize();
    EXPECT_FLOAT_EQ(close.maxX(), win.width);
    // The window's top edge lies 3/14 of the height above the middle. At a height of 1136 that is
    // 568 + 243.4 = 811.4.
    EXPECT_FLOAT_EQ(close.maxY(), win.height / 2.0f + 3.0f * win.height / 14.0f);
}

} // namespace
