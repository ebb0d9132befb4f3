/*
 * Drives a Button with simulated touches in a test scene and checks its look, size, press zoom,
 * title and the events it sends. The fixture places a button at a known spot, and the tests then
 * press, move and release at world coordinates. Touch state carries over from one call to the
 * next, so the order of the calls is part of each test.
 */
#include "engine/ui/Button.h"

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using Events = std::vector<std::string>;

namespace {

class ButtonTest : public uitest::UiTest {
protected:
    Button* makeButton(const std::string& disabled = "button_disabled.png") {
        Button* button = Button::create("button_normal.png", "button_pressed.png", disabled);
        button->setPosition(200, 200); // centre: the anchor is (0.5, 0.5)
        scene->addChild(button);
        return button;
    }
};

TEST_F(ButtonTest, PicturesGiveSizeAndLooks) {
    Button* button = makeButton();
    // Centred on (200, 200), a 60 x 30 button covers x 170 to 230 and y 185 to 215. That makes
    // (205, 205) inside and (400, 400) outside in the tests here.
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    EXPECT_STREQ(button->currentLook(), "normal");
    down({200, 200});
    EXPECT_STREQ(button->currentLook(), "pressed");
    move({400, 400});
    EXPECT_STREQ(button->currentLook(), "normal") << "pressed look only while the touch is inside";
    up({400, 400});

    button->setEnabled(false);
    EXPECT_STREQ(button->currentLook(), "disabled");
    button->setEnabled(true);
    button->setBright(false);
    EXPECT_STREQ(button->currentLook(), "disabled") << "bright is the look only";
    Events events;
    uitest::recordEvents(button, events);
    // Dimming with setBright does not block input: the button is still enabled, so a tap yields
    // its full pair of events.
    tap({200, 200});
    EXPECT_EQ(events, (Events{"BEGAN", "ENDED"}));

    Button* plain = makeButton("");
    plain->setPosition(400, 600);
    plain->setBright(false);
    EXPECT_STREQ(plain->currentLook(), "tinted") << "no disabled picture: the built-in grey";
    EXPECT_EQ(plain->getRendererNormal()->getColor(), Button::kDisabledTint);
}

TEST_F(ButtonTest, EmptyCreateThenLoadAndNineSlice) {
    Button* button = Button::create();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getRendererNormal(), nullptr);
    button->loadTextureNormal("button_normal.png");
    EXPECT_EQ(button->getContentSize(), Size(60, 30));
    button->setContentSize({200, 50});
    EXPECT_EQ(button->getContentSize(), Size(60, 30)) << "without nine-slice the picture decides";
    button->setScale9Enabled(true);
    // Asked for again because the request made before nine-slice mode was ignored.
    button->setContentSize({200, 50});
    EXPECT_EQ(button->getContentSize(), Size(200, 50));
    // Fetched after the mode switch, since that replaces the renderer; a pointer taken earlier
    // would refer to the old one.
    auto* nine = dynamic_cast<Scale9Sprite*>(button->getRendererNormal());
    ASSERT_NE(nine, nullptr) << "nine-slice mode remakes the pictures as nine-slice ones";
    EXPECT_EQ(nine->getContentSize(), Size(200, 50));
    EXPECT_EQ(nine->getOriginalSize(), Size(60, 30));
    // The picture reaches 200 x 50 by resizing its slices. Scaling the node would distort the
    // corners.
    EXPECT_FLOAT_EQ(nine->getScale(), 1.0f);
}

TEST_F(ButtonTest, PressZoomScalesTheFaceAndComesBack) {
    Button* button = makeButton();
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.04f);
    struct Step {
        const char* what;
        std::function<void()> act;
        float faceScale;
    };
    // The steps form one sequence and cannot be reordered: "back in" needs the touch that "held"
    // started. The zoom adds to the scale, so 0.04 gives 1 + 0.04 = 1.04.
    const Step steps[] = {
        {"held", [&] { down({200, 200}); }, 1.04f},       {"moved out", [&] { move({400, 400}); }, 1.0f},
        {"back in", [&] { move({205, 205}); }, 1.04f},    {"released", [&] { up({205, 205}); }, 1.0f},
        {"held again", [&] { down({200, 200}); }, 1.04f}, {"cancelled", [&] { cancel({200, 200}); }, 1.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_FLOAT_EQ(button->getFace()->getScale(), step.faceScale);
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "the button's own scale is untouched";
    }
}

TEST_F(ButtonTest, TitleFollowsTheButtonThroughTheCascade) {
    Button* button = makeButton();
    // The "%s" must come out unchanged, which shows that the title is not treated as a format
    // string.
    button->setTitleText("%s\nG 100");
    button->setTitleColor({30, 30, 30});
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleText(), "%s\nG 100");
    EXPECT_EQ(button->getTitleRenderer()->getLines().size(), 2u);
    button->setOpacity(200);
    EXPECT_EQ(button->getTitleRenderer()->getDisplayedOpacity(), 200);
    button->setColor({255, 0, 0});
    // The cascade multiplies channel by channel: 30 * 255 / 255 = 30 for red, 30 * 0 / 255 = 0 for
    // the others.
    EXPECT_EQ(button->getTitleRenderer()->getDisplayedColor(), Color3B(30, 0, 0));
}

TEST_F(ButtonTest, ButtonInAScrollViewIsCancelledByADrag) {
    ScrollView* view = ScrollView::create({300, 300});
    view->setContainerSize({300, 900});
    view->setDirection(ScrollView::Direction::VERTICAL);
    scene->addChild(view);
    Button* button = Button::create("button_normal.png");
    button->setPosition(150, 750);
    view->getContainer()->addChild(button);
    Events events;
    uitest::recordEvents(button, events);
    // Converted from the button's centre, because its place on screen depends on the container's
    // scroll position.
    Vec2 at = button->convertToWorldSpace({30, 15});
    down(at);
    move(at + Vec2(0, 20));
    up(at + Vec2(0, 20));
    // Once the drag takes over, the release adds no ENDED, so a scroll never counts as a click.
    EXPECT_EQ(events, (Events{"BEGAN", "CANCELED"}));
}

} // namespace
