/*
 * Drives a manager that stacks short message windows, and checks where they sit, how long they
 * live, how they slide and what they hold. Messages go in through showWindow, which must leave the
 * queue empty, and the driver's steps then run the engine's passes. Lifetime is counted in
 * showWindow calls, while opening, closing and sliding advance only with the passes, so some tests
 * use one without the other. Window positions are relative to the manager, with lower slots at
 * more negative y.
 */
#include "game/talk/MessageManager.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/talk/TalkTestSupport.h"

namespace {

constexpr float kW = 640.0f;
constexpr float kH = 64.0f; // window height
// The distance between neighbouring slots: 70.4 cut to 70, which puts the second slot at y -70 and
// the third at -140.
constexpr int kStep = 70;   // int(1.1 × 64)

class MessageManagerTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        manager = MessageManager::create(900.0f, kH);
        opener->addChild(manager);
    }

    // The three lists are handed on unpadded, so a case can give them different lengths.
    static engine::RefPtr<MessageAdvanceData>
    message(std::vector<FileLoadType> types, std::vector<std::string> files, std::vector<std::string> texts) {
        MessageAdvanceData* data = MessageAdvanceData::create();
        data->setFileLoadTypes(types);
        data->setFileNames(files);
        data->setMessages(texts);
        return data;
    }
    static engine::RefPtr<MessageAdvanceData> text(const std::string& words) {
        return message({FileLoadTypeFile}, {""}, {words});
    }

    /// One frame of play: the manager's step, then the engine's pass.
    void playFrame(MessageQueue queue = {}) {
        // The queue goes in by reference and comes back emptied. With the default empty queue the
        // call adds no window but still counts one step of life for those already shown.
        manager->showWindow(queue);
        EXPECT_TRUE(queue.empty());
        driver.step();
    }

    std::vector<engine::Node*> windows() const { return manager->getChildren(); }

    static std::vector<engine::Label*> labelsOf(engine::Node* window) {
        return window->getChildrenOfType<engine::Label>();
    }

    MessageManager* manager = nullptr;
};

// The x comes from the screen, 640 / 2 = 320, and the y from create. The first frame leaves the
// window partly open, and six more passes of 1/60 s complete the 0.1 s.
TEST_F(MessageManagerTest, TheManagerSitsAtTheScreenCentreAndAWindowOpensDownwardInATenthOfASecond) {
    EXPECT_FLOAT_EQ(manager->getPositionX(), kW / 2.0f);
    EXPECT_FLOAT_EQ(manager->getPositionY(), 900.0f);
    playFrame({text("hello")});
    ASSERT_EQ(windows().size(), 1u);
    engine::Node* window = windows()[0];
    EXPECT_LT(window->getScaleY(), 1.0f);
    driver.step(6);
    EXPECT_FLOAT_EQ(window->getScaleY(), 1.0f);
}

TEST_F(MessageManagerTest, AWindowLivesOneHundredAndFiftyStepsThenCloses) {
    playFrame({text("hello")});
    // Holds the node after it leaves the manager, so that its parent can still be read at the end.
    engine::RefPtr<engine::Node> window(windows()[0]);
    // The opening frame counts too: 1 + 149 = 150 calls with the window still listed, and the
    // 151st takes it out.
    for (int i = 0; i < 149; ++i) {
        playFrame();
    }
    EXPECT_EQ(manager->getShown().size(), 1u) << "still shown after 149 further steps";
    EXPECT_FLOAT_EQ(window->getScaleY(), 1.0f);
    playFrame();
    // The window leaves the shown list at once, but its node stays a child until it has shrunk.
    EXPECT_TRUE(manager->getShown().empty());
    driver.step();
    EXPECT_LT(window->getScaleY(), 1.0f) << "shrinking";
    driver.step(5);
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(MessageManagerTest, WindowsBelowAClosedOneSlideUpAndANewOneTakesTheNextSlot) {
    playFrame({text("a")});
    playFrame({text("b"), text("c")}); // two in one frame: consecutive slots
    ASSERT_EQ(windows().size(), 3u);
    std::vector<engine::Node*> shown = windows();
    EXPECT_FLOAT_EQ(shown[1]->getPositionY(), -kStep);
    EXPECT_FLOAT_EQ(shown[2]->getPositionY(), -2.0f * kStep);
    // After these, 1 + 1 + 148 = 150 calls have passed, so the next is the 151st for the first
    // window and only the 150th for the two opened a frame later.
    for (int i = 0; i < 148; ++i) {
        playFrame();
    }
    playFrame({text("d")}); // the top expires in this frame
    ASSERT_EQ(manager->getShown().size(), 3u);
    // With the expired window gone two remain ahead of the new one, so it gets slot 2 at y -140
    // even though the window leaving that place has yet to slide up.
    engine::Node* fresh = manager->getShown()[2]->getWindowNode();
    EXPECT_FLOAT_EQ(fresh->getPositionY(), -2.0f * kStep) << "slot 2";
    driver.step();
    EXPECT_LT(shown[0]->getScaleY(), 1.0f);
    // Six passes have run since the expiry, about half of the 12 that 0.2 s needs. The eight that
    // follow bring it to 14, past the end of the slide.
    driver.step(4);
    EXPECT_LT(shown[1]->getPositionY(), 0.0f) << "sliding for 0.2 s";
    driver.step(8);
    EXPECT_FLOAT_EQ(shown[1]->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(shown[2]->getPositionY(), -kStep);
}

// The expiry is triggered by showWindow without an engine pass, so the closing and the slide are
// pending but have not moved when the pause begins. The 15 passes after resuming cover both the
// 0.1 s shrink and the 0.2 s slide.
TEST_F(MessageManagerTest, WhilePausedAClosingWindowAndTheSlideHalt) {
    playFrame({text("a")});
    playFrame({text("b")});
    for (int i = 0; i < 148; ++i) {
        playFrame();
    }
    engine::RefPtr<engine::Node> top(windows()[0]);
    engine::RefPtr<engine::Node> below(windows()[1]);
    // showWindow needs a named queue, because a temporary cannot bind to the reference it empties.
    MessageQueue none;
    manager->showWindow(none); // the top's time is up
    driver.director().pause();
    driver.step(30);
    EXPECT_FLOAT_EQ(top->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(below->getPositionY(), -kStep);
    driver.director().resume();
    driver.step(15);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_FLOAT_EQ(below->getPositionY(), 0.0f);
}

TEST_F(MessageManagerTest, PartsPlaceTheirPicturesAndTexts) {
    struct Case {
        const char* name;
        engine::RefPtr<MessageAdvanceData> message;
        std::vector<float> textX; // left edge of each text, in window points
        size_t pictures;
    };
    // The frame spans 0.8 of the screen around x 0, so its left edge is at -256. A text without a
    // picture starts a third of the height further in, at -234.67, and a picture pushes it one
    // full height more, to -170.67. The right part measures the same offsets from x 0.
    const float frameLeft = -0.4f * kW;
    // The number of parts follows the file names here: two names with one text still give two
    // labels, the second empty, and no names give a single empty label whatever the texts hold. A
    // third part is dropped.
    const Case cases[] = {
        {"one part without a picture", message({FileLoadTypeFile}, {""}, {"t"}), {frameLeft + kH / 3}, 0},
        {"one part with a picture",
         message({FileLoadTypeFile}, {"exp.png"}, {"t"}),
         {frameLeft + 4 * kH / 3},
         1},
        {"two parts, the right without a picture",
         message({FileLoadTypeFile, FileLoadTypeFile}, {"exp.png", ""}, {"l", "r"}),
         {frameLeft + 4 * kH / 3, kH / 3},
         1},
        {"two parts with pictures",
         message({FileLoadTypeFile, FileLoadTypeFile}, {"exp.png", "money.png"}, {"l", "r"}),
         {frameLeft + 4 * kH / 3, 4 * kH / 3},
         2},
        {"unequal lists: a missing type and text",
         message({}, {"exp.png", "money.png"}, {"l"}),
         {frameLeft + 4 * kH / 3, 4 * kH / 3},
         2},
        {"three parts: the first two",
         message({}, {"", "", ""}, {"a", "b", "c"}),
         {frameLeft + kH / 3, kH / 3},
         0},
        {"no parts: an empty text", message({}, {}, {"lost"}), {frameLeft + kH / 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageQueue queue{c.message};
        manager->showWindow(queue);
        // No earlier window is closed between cases, so the newest is taken from the back of the
        // list.
        engine::Node* window = manager->getShown().back()->getWindowNode();
        std::vector<engine::Label*> labels = labelsOf(window);
        ASSERT_EQ(labels.size(), c.textX.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_FLOAT_EQ(labels[i]->getPositionX(), c.textX[i]) << i;
            EXPECT_FLOAT_EQ(labels[i]->getPositionY(), -kH / 2);
            EXPECT_FLOAT_EQ(labels[i]->getAnchorPoint().x, 0.0f);
        }
        // These extra checks are chosen by the case's name, so renaming a case in the table would
        // quietly switch them off.
        if (std::string(c.name) == "no parts: an empty text") {
            EXPECT_EQ(labels[0]->getString(), "");
        }
        if (std::string(c.name).rfind("unequal", 0) == 0) {
            EXPECT_EQ(labels[1]->getString(), "");
        }
        EXPECT_EQ(window->getChildrenOfType<engine::Sprite>().size(), c.pictures);
    }
}

TEST_F(MessageManagerTest, AOnePartTextWrapsInItsAreaAndAPictureSitsOnItsSquare) {
    MessageQueue queue{message({FileLoadTypeFile}, {"exp.png"}, {"t"})};
    manager->showWindow(queue);
    engine::Node* window = windows()[0];
    engine::Label* label = labelsOf(window)[0];
    // 0.85 of the 512 point frame is 435.2, and the height of 80 is larger than the window's own
    // 64.
    EXPECT_FLOAT_EQ(label->getDimensions().width, 0.85f * 0.8f * kW);
    EXPECT_FLOAT_EQ(label->getDimensions().height, 1.25f * kH);
    std::vector<engine::Sprite*> sprites = window->getChildrenOfType<engine::Sprite>();
    engine::Sprite* picture = sprites.back();
    // The square starts a tenth of the height inside the frame and is 0.8 of the height wide, so
    // its centre is -256 + 6.4 + 25.6 = -224.
    EXPECT_FLOAT_EQ(picture->getPositionX(), -0.4f * kW + kH / 10 + 0.4f * kH);
    EXPECT_FLOAT_EQ(picture->getPositionY(), -kH / 2);

    MessageQueue two{message({FileLoadTypeFile, FileLoadTypeFile}, {"exp.png", "money.png"}, {"l", "r"})};
    manager->showWindow(two);
    engine::Node* second = manager->getShown().back()->getWindowNode();
    for (engine::Label* part : labelsOf(second)) {
        EXPECT_FLOAT_EQ(part->getDimensions().width, 0.0f) << "one unbounded line";
    }
    for (engine::Sprite* sprite : second->getChildrenOfType<engine::Sprite>()) {
        if (sprite->getPictureName().find("message_window_frame") == std::string::npos) {
            EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);
        }
    }
}

// The step is derived from the corrected height: int(1.1 × 1) is 1, so the slots stay distinct.
TEST_F(MessageManagerTest, ANonPositiveHeightIsTakenAsOne) {
    for (float h : {0.0f, -5.0f}) {
        MessageManager* odd = MessageManager::create(10.0f, h);
        ASSERT_NE(odd, nullptr);
        EXPECT_FLOAT_EQ(odd->getWindowHeight(), 1.0f);
        EXPECT_EQ(odd->getStep(), 1);
    }
}

} // namespace
