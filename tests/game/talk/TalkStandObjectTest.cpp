/*
 * Plays short fixture talks in a running TalkLayer and checks what each side shows: stand,
 * picture, window, label and the colour over it. A test writes its lines with addTalk, opens them
 * under the same id, then steps frames and reads the nodes. open() returns just as the first line
 * has started, so the frame counts in the tests run from there, and advance() brings up each
 * further line. addTalk appends rows and replaces none, so every talk here takes an id of its own.
 */
#include "game/talk/TalkStandObject.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/talk/TalkLabel.h"
#include "game/talk/TalkLayer.h"
#include "game/talk/TalkTestSupport.h"

#include <cmath>
#include <functional>

namespace {

// Expected places are derived from this screen size: 3 * kW / 4 is 480, kW / 4 is 160 and kH / 20
// is 56.8.
constexpr float kW = 640.0f;
constexpr float kH = 1136.0f;

class TalkStandObjectTest : public TalkTest {
protected:
    // Returns with the first row shown, so the next row is 1. The 15 frames are enough to start
    // the line and few enough that an entry effect is still at its start, which the slide-in test
    // relies on. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    TalkLayer* open(int talkId) {
        TalkLayer* talk = TalkLayer::create(1, talkId);
        talk->setDelegate(opener);
        opener->addChild(talk);
        kept = talk;
        driver.step(15);
        EXPECT_EQ(talk->getNextRow(), 1);
        return talk;
    }

    /// Completes the line showing (if typing) and shows the next one, as two taps would.
    void advance(TalkLayer* talk) {
        // The speaking side is picked before the tap, since the tap may hand the talk to the other
        // side.
        TalkStandObject* side =
            talk->getCurrentSide() == TalkPositionRight ? talk->getRightSide() : talk->getLeftSide();
        // Called for its effect, so the result is dropped: with the line already whole, the one
        // tap below moves on instead of completing it.
        side->isNextMessage();
        driver.tap(screenMiddle());
    }

    // A failed ASSERT leaves only this helper: a null node is reported and its position is not
    // read, but the calling test carries on.
    static void expectAt(engine::Node* node, float x, float y) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getPositionX(), x, 0.5f);
        EXPECT_NEAR(node->getPositionY(), y, 0.5f);
    }

    /// The picture file a sprite shows, without its folder.
    static std::string fileName(const engine::Sprite* sprite) {
        // For "a/b.png" the slash is at 1, so the name starts at 2. Without a slash, npos + 1
        // wraps to 0 and the whole name is returned.
        const std::string name = sprite->getPictureName();
        return name.substr(name.find_last_of('/') + 1);
    }

    // Keeps the latest talk alive, so a test's pointer stays valid even after its parent lets go
    // of it. The next open() replaces this reference.
    engine::RefPtr<TalkLayer> kept;
};

TEST_F(TalkStandObjectTest, TheFirstSpeakerStandsAtItsPlaceAtFullSize) {
    addTalk(9201, {{.side = 1, .text = "right first"}});
    TalkLayer* talk = open(9201);
    TalkStandObject* right = talk->getRightSide();
    driver.step(10);
    expectAt(right->getStand(), 3 * kW / 4, kH / 20);
    EXPECT_FLOAT_EQ(right->getStand()->getScale(), 1.0f);
    EXPECT_EQ(right->getLocalZOrder(), 2);
    EXPECT_EQ(talk->getLeftSide()->getLocalZOrder(), 1);
    // No row has spoken for the left, so the side exists but has no stand yet.
    EXPECT_EQ(talk->getLeftSide()->getStand(), nullptr);
    EXPECT_TRUE(right->getPicture()->isFlippedX()) << "the right side's picture faces left";
    // Both windows centre on the screen with their bottom edge at 0.625 H.
    engine::Rect window = right->getWindow()->getWorldBoundingBox();
    // Taken in world coordinates because the window's own position is relative to its parent. The
    // bottom edge is expected at 0.625 * 1136 = 710.
    EXPECT_NEAR(window.midX(), kW / 2, 0.5f);
    EXPECT_NEAR(window.minY(), 0.625f * kH, 0.5f);
    EXPECT_EQ(right->getOpacity(), TalkStandObject::kDimOpacity);
}

TEST_F(TalkStandObjectTest, ASideSpeakingTwiceDoesNotMoveAndTheOtherStepsBackOnce) {
    addTalk(9202, {{.side = 0, .text = "a"},
                   {.side = 0, .text = "b"},
                   {.side = 1, .text = "c"},
                   {.side = 1, .text = "d"}});
    TalkLayer* talk = open(9202);
    TalkStandObject* left = talk->getLeftSide();
    // Left to left: line "b" must leave the stand at its place and at full size.
    advance(talk);
    driver.step(10);
    expectAt(left->getStand(), kW / 4, kH / 20);
    EXPECT_FLOAT_EQ(left->getStand()->getScale(), 1.0f);

    advance(talk); // the right side speaks: the left steps back
    driver.step(10);
    // Stepping back moves the stand outwards and down: 160 - 45.7 = 114.3 across, and from 56.8 to
    // 0 in height.
    expectAt(left->getStand(), kW / 4 - kW / 14, 0.0f);
    EXPECT_FLOAT_EQ(left->getStand()->getScale(), 0.75f);
    EXPECT_EQ(left->getLocalZOrder(), 1);

    advance(talk); // the right again: the left stays where it is
    driver.step(10);
    // A second step back would have put it near 68.6.
    expectAt(left->getStand(), kW / 4 - kW / 14, 0.0f);
    expectAt(talk->getRightSide()->getStand(), 3 * kW / 4, kH / 20);
}

TEST_F(TalkStandObjectTest, SlideInEntriesRunTheStandInFromTheFarSide) {
    struct Case {
        int side;
        int fadeIn;
        float startX, placeX;
    };
    // Fade-ins 2 and 3 start at the opposite edge, so the left side comes from 640 and the right
    // side from 0. With 0 and 5 the stand is at its place from the first frame.
    const Case cases[] = {{0, 2, kW, kW / 4},
                          {1, 2, 0.0f, 3 * kW / 4},
                          {0, 3, kW, kW / 4},
                          {0, 5, kW / 4, kW / 4},
                          {1, 0, 3 * kW / 4, 3 * kW / 4}};
    int talkId = 9210;
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side) + " fade in " + std::to_string(c.fadeIn));
        addTalk(++talkId, {{.side = c.side, .fadeIn = c.fadeIn, .text = "hello"}});
        // Cleared before the talk opens, so that a sound played during the frames inside open() is
        // counted too.
        clearSounds();
        TalkLayer* talk = open(talkId);
        TalkStandObject* side = c.side == 1 ? talk->getRightSide() : talk->getLeftSide();
        expectAt(side->getStand(), c.startX, kH / 20);
        const bool slides = c.fadeIn == 2 || c.fadeIn == 3;
        if (slides) {
            // A negative x scale mirrors the picture. This is separate from the flip that makes
            // the right side face left, so the same check serves both sides.
            EXPECT_LT(side->getPicture()->getScaleX(), 0.0f) << "turned at once";
        }
        // At 60 frames a second, 0.2 s is 12 frames: after 6 the stand must still be travelling,
        // and after 6 + 7 = 13 it must have arrived.
        driver.step(6);
        if (slides) {
            EXPECT_GT(std::fabs(side->getStand()->getPositionX() - c.placeX), 1.0f) << "still on its way";
        }
        driver.step(7); // 0.2 s in all
        expectAt(side->getStand(), c.placeX, kH / 20);
        driver.step(10);
        EXPECT_GT(side->getPicture()->getScaleX(), 0.0f) << "turned back";
        EXPECT_EQ(timesPlayed("hit_wall.mp3"), c.fadeIn == 3 ? 1 : 0);
        talk->finishTalk();
    }
}

TEST_F(TalkStandObjectTest, FacesAndEmoteMarksFollowTheLine) {
    struct Case {
        int chara, emote;
        const char* face;
        const char* mark; // "" none
    };
    // The face file joins a name chosen by the character with the emote number, and characters 1
    // and 7 share one name. Emotes 0 and 3 put no mark on the window.
    const Case cases[] = {
        {2, 8, "yuni_8.png", "emote_cold_sweat.png"},     {7, 0, "mabi_0.png", ""},
        {1, 1, "mabi_1.png", "emote_anger_0.png"},        {100, 14, "woman_14.png", "emote_heart_0.png"},
        {101, 18, "loaghtan_18.png", "emote_wonder.png"}, {104, 3, "nazo_3.png", ""},
        {1, 20, "mabi_20.png", "emote_envy_0.png"}};
    int talkId = 9220;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        addTalk(++talkId, {{.chara = c.chara, .emote = c.emote, .text = "face"}});
        TalkLayer* talk = open(talkId);
        TalkStandObject* side = talk->getLeftSide();
        EXPECT_EQ(fileName(side->getPicture()), c.face);
        // A dynamic_cast of null gives null, so a window without a tagged child reads as having no
        // mark.
        auto* mark =
            dynamic_cast<engine::Sprite*>(side->getWindow()->getChildByTag(TalkStandObject::kEmoteTag));
        if (*c.mark == '\0') {
            EXPECT_EQ(mark, nullptr);
        } else {
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(fileName(mark), c.mark);
            EXPECT_EQ(mark->getNumberOfRunningActions(), 1u);
        }
        talk->finishTalk();
    }
}

TEST_F(TalkStandObjectTest, TheExitEffectRunsOnlyOnceTheLineIsWhole) {
    // The first talk's line must be long enough to be still typing when the tap comes, the
    // second's short enough to end within 20 frames.
    addTalk(9231, {{.messageOut = 4, .text = "a rather long line to type"}, {.side = 1, .text = "next"}});
    addTalk(9232, {{.messageOut = 4, .text = "short"}});
    for (int talkId : {9231, 9232}) {
        SCOPED_TRACE(talkId);
        TalkLayer* talk = open(talkId);
        TalkStandObject* left = talk->getLeftSide();
        driver.step(2);
        // Black is the ordinary dim over the side; the change to white is how the test sees that
        // the exit effect has begun.
        EXPECT_EQ(left->getColor(), engine::Color3B::black()) << "not while typing";
        if (talkId == 9231) {
            driver.tap(screenMiddle()); // a tap completes the line
        } else {
            driver.step(20); // typing ends by itself
        }
        EXPECT_EQ(left->getColor(), engine::Color3B::white());
        // The opacity is read after 31 and 31 + 60 = 91 frames, one frame past 0.5 s and 1.5 s.
        // When typing ended by itself the effect may have begun some frames earlier, and the same
        // values are expected.
        driver.step(31);
        EXPECT_EQ(left->getOpacity(), 128);
        driver.step(60);
        EXPECT_EQ(left->getOpacity(), 255);
        talk->finishTalk();
    }
}

TEST_F(TalkStandObjectTest, ASideThatLeftIsBuiltAfreshWhenItSpeaksAgain) {
    struct Case {
        const char* name;
        int fadeOut;
        int waitFrames; // between the other side's line and this side's next
    };
    const Case cases[] = {{"slide out, back after 0.3 s", 1, 30},
                          {"slide out, back at once", 1, 0},
                          {"vanish, back at once", 4, 0},
                          {"unknown fade-out, back at once", 2, 0}};
    int talkId = 9240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTalk(++talkId, {{.side = 0, .fadeOut = c.fadeOut, .text = "x"},
                           {.side = 1, .text = "y"},
                           {.side = 0, .fadeIn = 2, .text = "back again"}});
        TalkLayer* talk = open(talkId);
        TalkStandObject* left = talk->getLeftSide();
        // The reference keeps the old stand alive after the side drops it. Without it, a new stand
        // could get the same address and the comparison below would mean nothing.
        engine::RefPtr<engine::Node> firstStand(left->getStand());
        advance(talk);
        EXPECT_EQ(left->getWindow(), nullptr) << "the window left with the side";
        EXPECT_FALSE(left->getIsSetup());
        driver.step(c.waitFrames);
        advance(talk);
        ASSERT_EQ(talk->getNextRow(), 3);
        EXPECT_TRUE(left->getIsSetup());
        ASSERT_NE(left->getStand(), firstStand.get()) << "a fresh stand";
        EXPECT_EQ(firstStand->getParent(), nullptr);
        ASSERT_NE(left->getLabel(), nullptr);
        // The full line is known at once; the string on screen is compared only after the 40
        // frames below, which give the typing time to end.
        EXPECT_EQ(left->getLabel()->getLine(), "back again");
        EXPECT_FLOAT_EQ(left->getStand()->getPositionX(), kW) << "with its entry effect";
        driver.step(40); // a pending slide-out end must not empty the new stand
        ASSERT_NE(left->getPicture(), nullptr);
        EXPECT_EQ(left->getPicture()->getParent(), left->getStand());
        EXPECT_EQ(left->getLabel()->getString(), "back again");
        expectAt(left->getStand(), kW / 4, kH / 20);
        talk->finishTalk();
    }
}

TEST_F(TalkStandObjectTest, ASlideOutLeavesTheScreenAndEmptiesTheStand) {
    addTalk(9250, {{.side = 1, .fadeOut = 1, .text = "bye"}, {.side = 0, .text = "stay"}});
    TalkLayer* talk = open(9250);
    TalkStandObject* right = talk->getRightSide();
    // Read now, because the picture is gone once the slide-out has ended.
    const float pictureWidth = right->getPicture()->getContentSize().width;
    advance(talk);
    EXPECT_FLOAT_EQ(right->getStand()->getScale(), 0.75f);
    driver.step(6);
    // A side that leaves shrinks but does not step back: after 6 frames it is still at 480, 56.8.
    // By frame 20 it is half a picture width beyond the right edge, so a picture centred on it is
    // out of sight.
    expectAt(right->getStand(), 3 * kW / 4, kH / 20);
    driver.step(14);
    expectAt(right->getStand(), kW + pictureWidth / 2, kH / 20);
    EXPECT_EQ(right->getStand()->getChildrenCount(), 0u);
    EXPECT_EQ(right->getPicture(), nullptr);
}

TEST_F(TalkStandObjectTest, WithoutItsFontASideShowsPictureAndWindowAndTapsStillAdvance) {
    addTalk(9260, {{.messageOut = 4, .text = "no font"}, {.side = 1, .text = "other"}});
    // These folders replace the whole search path, which leaves the font unfound. The next test's
    // SetUp sets the full list again.
    engine::FileUtils::getInstance()->setSearchPaths({"NPC", "System", "SE"});
    engine::Label::setStrictFonts(true);
    TalkLayer* talk = open(9260);
    // The strict setting is static and would outlast this test, so it is on only while the talk
    // opens.
    engine::Label::setStrictFonts(false);
    TalkStandObject* left = talk->getLeftSide();
    EXPECT_EQ(left->getLabel(), nullptr);
    EXPECT_NE(left->getWindow(), nullptr);
    EXPECT_NE(left->getPicture(), nullptr);
    // With no label there is no typing to wait for. For the same reason the single tap below moves
    // straight to the next line.
    EXPECT_EQ(left->getColor(), engine::Color3B::white()) << "the exit effect ran at once";
    driver.tap(screenMiddle());
    EXPECT_EQ(talk->getNextRow(), 2);
}

TEST_F(TalkStandObjectTest, EntryEffectsActOnTheOverlayTheSideOrThePicture) {
    struct Case {
        int effect;
        const char* sound; // "" none
        int frames;        // after the line starts
        std::function<bool(TalkLayer*, TalkStandObject*, engine::Vec2)> holds;
    };
    const auto picture = [](TalkStandObject* side) { return side->getPicture(); };
    // Each check gets the picture's position from just after the opening, so movement is measured
    // against it. Effect 1 moves the whole talk layer, 2 and 5 change the side's own colour or
    // opacity, and the others act on the picture alone.
    const Case cases[] = {
        {1, "hit_wall.mp3", 2,
         [](TalkLayer* talk, TalkStandObject*, engine::Vec2) { return talk->getPositionY() > 0.0f; }},
        {2, "spaceship.mp3", 15,
         [](TalkLayer*, TalkStandObject* side, engine::Vec2) {
             return side->getColor().r > 200 && side->getColor().b < 60; // close to red after 0.25 s
         }},
        {3, "spaceship.mp3", 61,
         [&](TalkLayer*, TalkStandObject* side, engine::Vec2) {
             return picture(side)->getOpacity() < 255 && picture(side)->getOpacity() > 0 &&
                    picture(side)->getColor() != engine::Color3B::white();
         }},
        {5, "", 5,
         [](TalkLayer*, TalkStandObject* side, engine::Vec2) {
             return side->getColor() == engine::Color3B::black() && side->getOpacity() == 100;
         }},
        {6, "", 61,
         [&](TalkLayer*, TalkStandObject* side, engine::Vec2 start) {
             return picture(side)->getPositionY() > start.y + 1.0f;
         }},
        {7, "", 30,
         [&](TalkLayer*, TalkStandObject* side, engine::Vec2 start) {
             // A picture 200 high would have to stand 30 above its start.
             const float rise = 0.15f * picture(side)->getContentSize().height;
             return std::fabs(picture(side)->getPositionY() - (start.y + rise)) < 2.0f;
         }},
        {8, "", 20,
         [&](TalkLayer*, TalkStandObject* side, engine::Vec2 start) {
             // Effect 8 sends the picture away vertically and 9 sideways, so the other coordinate
             // must be exactly what it was.
             return picture(side)->getPositionY() == -1000.0f && picture(side)->getPositionX() == start.x;
         }},
        {9, "", 20,
         [&](TalkLayer*, TalkStandObject* side, engine::Vec2 start) {
             return picture(side)->getPositionX() == -800.0f && picture(side)->getPositionY() == start.y;
         }},
    };
    int talkId = 9270;
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        addTalk(++talkId, {{.messageIn = c.effect, .text = "effect"}});
        clearSounds();
        TalkLayer* talk = open(talkId);
        TalkStandObject* side = talk->getLeftSide();
        const engine::Vec2 start = side->getPicture()->getPosition();
        driver.step(c.frames);
        EXPECT_TRUE(c.holds(talk, side, start));
        if (*c.sound != '\0') {
            EXPECT_EQ(timesPlayed(c.sound), 1);
        }
        // Counts both sounds together, which also catches the wrong one of the two, or a sound in
        // an effect that should be silent.
        EXPECT_EQ(timesPlayed("hit_wall.mp3") + timesPlayed("spaceship.mp3"), *c.sound ? 1 : 0);
        talk->finishTalk();
    }
}

} // namespace
