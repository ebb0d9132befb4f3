/*
 * Checks the toggle, menu, slider, panel and edit box by sending them touches, text and keys
 * through the Director and comparing their state and callbacks. A recurring rule is that user
 * input calls back while a value set from code does not, and bad arguments are corrected, in some
 * cases with a logged problem. Touch points are either converted from the widget or worked out
 * from its position and size. The edit box tests also rely on order, since text reaches the box
 * after a tap has started editing.
 */
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/PanelLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

class SmallWidgetsTest : public uitest::UiTest {};

TEST_F(SmallWidgetsTest, ToggleTapShowsTheNextPictureThenCallsBackOnce) {
    std::vector<int> calls;
    // Declared before it is created because the callback captures the variable by reference and
    // reads it at tap time.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref*) { calls.push_back(toggle->getSelectedIndex()); },
        {MenuItemImage::create("on.png"), MenuItemImage::create("off.png")});
    toggle->setPosition(100, 100);
    Menu* menu = Menu::create({toggle});
    scene->addChild(menu);
    Vec2 on = toggle->convertToWorldSpace({20, 10});

    tap(on);
    // The callback reads index 1, so the index has moved on before the callback runs.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_FALSE(static_cast<MenuItemImage*>(toggle->getChildren()[0])->isVisible());
    EXPECT_TRUE(static_cast<MenuItemImage*>(toggle->getChildren()[1])->isVisible());

    // Leaving the item gives up the tap for good, even when the finger returns before it is
    // lifted.
    down(on);
    move({400, 400});
    move(on); // back on the item: the tap was given up when it left
    up(on);
    EXPECT_EQ(calls.size(), 1u);

    toggle->setSelectedIndex(0);
    EXPECT_EQ(calls.size(), 1u) << "a set index calls nothing";
    long before = Log::problemCount();
    // There are two items, so index 5 is refused: the old index stays and one problem is logged.
    toggle->setSelectedIndex(5);
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    EXPECT_EQ(Log::problemCount(), before + 1);

    menu->setVisible(false);
    tap(on);
    EXPECT_EQ(calls.size(), 1u) << "a hidden menu takes no taps";
}

TEST_F(SmallWidgetsTest, AMenuInAScrollViewGivesUpItsTapToADrag) {
    ScrollView* view = ScrollView::create({300, 300});
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContainerSize({300, 900});
    view->setInertiaEnabled(false);
    scene->addChild(view);
    int taps = 0;
    MenuItemImage* item = MenuItemImage::create("on.png", "", "", [&](Ref*) { ++taps; });
    // With content 900 high in a view 300 high, heights 600 to 900 are in view at first, which
    // takes in 750.
    item->setPosition(100, 750);
    view->getContainer()->addChild(Menu::create({item}));
    Vec2 at = item->convertToWorldSpace({20, 10});
    float before = view->getContentOffset().y;
    down(at);
    // A travel of 20 points is enough for the scroll view to take the touch from the menu.
    move(at + Vec2(0, 20));
    up(at + Vec2(0, 20));
    EXPECT_EQ(taps, 0);
    EXPECT_GT(view->getContentOffset().y, before);
    // Converted again because the drag has moved the item along with the content.
    at = item->convertToWorldSpace({20, 10});
    tap(at);
    EXPECT_EQ(taps, 1);
}

TEST_F(SmallWidgetsTest, SliderSendsEveryMoveClampsAndIgnoresSetValue) {
    Slider* slider = Slider::create("track.png", "thumb.png", "progress.png");
    slider->setPosition(100, 100);
    slider->setTag(1);
    scene->addChild(slider);
    EXPECT_EQ(scene->getChildByTag(1), slider);
    std::vector<float> values;
    slider->addValueChangedListener([&](Slider*, float value) { values.push_back(value); });

    // The track starts at x 100 and is 100 wide, so x 150 gives (150 - 100) / 100 = 0.5.
    down({150, 105}); // touching the track jumps there
    move({175, 105});
    move({175, 105}); // every move sends, changed or not
    move({500, 105}); // past the end: the maximum
    up({500, 105});
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.75f, 0.75f, 1.0f}));
    // The progress picture is cropped to the value's share of its width, so full value shows the
    // whole 100 points.
    EXPECT_FLOAT_EQ(slider->getProgressBar()->getTextureRect().size.width, 100.0f);

    values.clear();
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(slider->getProgressBar()->getTextureRect().size.width, 25.0f);
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 25.0f);
    // Values outside the range are clamped to it, and NaN, which compares with nothing, falls to
    // the minimum.
    slider->setValue(7.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    slider->setValue(NAN);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    EXPECT_TRUE(values.empty()) << "set values send nothing";

    long before = Log::problemCount();
    // A range with equal ends leaves one possible value. The two calls together log a single
    // problem, and 9 becomes 5.
    slider->setRange(5.0f, 5.0f);
    slider->setValue(9.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 5.0f);
    EXPECT_EQ(Log::problemCount(), before + 1);
}

TEST_F(SmallWidgetsTest, PanelPlacesChildrenAndClipsTheirTouches) {
    PanelLayout* panel = PanelLayout::create({200, 100});
    panel->setPosition(50, 50);
    panel->setBackgroundColor({36, 36, 36, 255});
    scene->addChild(panel);
    Widget* inside = Widget::create();
    inside->setContentSize({20, 20});
    inside->setPosition(10, 10);
    panel->addChild(inside);
    EXPECT_EQ(inside->convertToWorldSpace({0, 0}), Vec2(60, 60));
    Widget* beyond = Widget::create();
    beyond->setContentSize({20, 20});
    // The panel spans x 50 to 250 in the window, while this child starts at 50 + 250 = 300, wholly
    // outside it.
    beyond->setPosition(250, 10);
    panel->addChild(beyond);

    // Without clipping a child can be touched outside its panel. Turning clipping on changes the
    // answer for the same point, though the child has not moved.
    EXPECT_TRUE(beyond->isTouchAcceptable({305, 65}));
    panel->setClippingEnabled(true);
    EXPECT_FALSE(beyond->isTouchAcceptable({305, 65}));
    EXPECT_TRUE(inside->isTouchAcceptable({65, 65}));
    EXPECT_FALSE(panel->isTouchEnabled()) << "a panel lets touches through";
}

// Keeps the callbacks of different kinds in one log, so a test can check their order as well as
// their number.
struct EditRecorder : EditBoxDelegate {
    std::vector<std::string> log;
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
};

class EditBoxTest : public uitest::UiTest {
protected:
    // The box covers x 100 to 400 and y 500 to 540, so a tap at (200, 520) starts editing and one
    // at (50, 50) is elsewhere.
    EditBox* makeBox() {
        EditBox* box = EditBox::create({300, 40}, "track.png");
        box->setPosition(100, 500);
        box->setDelegate(&recorder);
        scene->addChild(box);
        return box;
    }
    // Sends the whole string as one input, so "ab" gives one change callback and not two.
    void type(const std::string& text) {
        director->textInput(text);
        pass();
    }
    void key(KeyCode code) {
        director->keyPressed(code);
        director->keyReleased(code);
        pass();
    }
    EditRecorder recorder;
};

TEST_F(EditBoxTest, TapTypeDeleteAndReturn) {
    EditBox* box = makeBox();
    box->setPlaceHolder("name");
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    type("ignored"); // not editing yet
    EXPECT_EQ(box->getText(), "");

    tap({200, 520});
    EXPECT_TRUE(box->isEditing());
    type("ab");
    type("\xff"); // invalid UTF-8 is dropped: no change
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    key(KeyCode::Back);
    EXPECT_EQ(box->getText(), "a");
    key(KeyCode::Enter);
    EXPECT_FALSE(box->isEditing());
    // The text typed before editing and the invalid byte leave no entry. Enter ends the editing
    // first and reports the return after it.
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"began", "changed:ab", "changed:a", "ended", "return"}));
}

TEST_F(EditBoxTest, MaximumInCodePointsNumericModeAndTapOutside) {
    EditBox* box = makeBox();
    box->setMaxLength(20);
    tap({200, 520});
    std::string twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += "字";
    }
    type(twenty);
    // This character takes 3 bytes in UTF-8, so 20 of them fill 60 bytes; a limit counted in bytes
    // would have stopped far earlier.
    EXPECT_EQ(box->getText().size(), 60u);
    recorder.log.clear();
    type("字");
    EXPECT_EQ(box->getText(), twenty) << "the 21st is refused";
    EXPECT_TRUE(recorder.log.empty());

    box->setText("");
    box->setInputMode(EditBox::InputMode::NUMERIC);
    box->setMaxLength(4);
    // The letters are dropped before the length is applied: 12345 is cut to 1234. Cutting to four
    // first would leave 1a2b and then just 12.
    type("1a2b345");
    EXPECT_EQ(box->getText(), "1234");

    tap({50, 50}); // elsewhere
    EXPECT_FALSE(box->isEditing());
    box->setInputMode(EditBox::InputMode::ANY);
    box->setMaxLength(9);
    // Ten characters against a limit of nine; the cut removes the last one whole.
    box->setText("あいうえおかきくけこ");
    EXPECT_EQ(box->getText(), "あいうえおかきくけ") << "a set text is cut at a code point";
}

} // namespace
