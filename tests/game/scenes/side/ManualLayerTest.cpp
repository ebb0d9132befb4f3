/*
 * Opens the in-game manual over an otherwise empty screen and drives it by taps, checking pages,
 * arrows, pictures, sounds and how it closes. Most tests go through open(), which launches the
 * game, puts a host layer on a new scene and adds the manual high above it. The manual is told its
 * type before it joins the scene, and its pages are then read back through its page list and
 * counter. A recording delegate shows when the owner is told of the closing. The picture tests
 * repeat one page under two device languages.
 */
#include "game/scenes/side/ManualLayer.h"

#include "SideTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "game/app/TZButton.h"
#include "game/scenes/flow/TitleScene.h"

#include <vector>

namespace {

/// Records when it is told, and whether the manual had already left its parent then.
class RecordingOwner : public ManualLayerDelegate {
public:
    void callbackManualLayer() override {
        ++calls;
        // Reads the manual during the callback, so the pointer must still be valid when the owner
        // is told, even though the manual has already been taken off its parent.
        manualStillAttached = manual && manual->getParent() != nullptr;
    }
    int calls = 0;
    // Starts as true so that a callback that never comes cannot pass for a manual that left in
    // time.
    bool manualStillAttached = true;
    // Filled in by the test after open() returns, because the delegate is handed over before the
    // test has the manual. While it is null, the callback records the manual as not attached.
    ManualLayer* manual = nullptr;
};

class ManualLayerTest : public SideTest {
protected:
    /// A manual of `type` at z 900 over an empty screen of the running scene.
    ManualLayer* open(ManualType type, ManualLayerDelegate* delegate = nullptr,
                      const std::string& language = "ja") {
        // Every call launches the game again, so a test may call open() in a loop and start each
        // round on a new scene at the first page.
        launch(language);
        engine::Scene* scene = engine::Scene::create();
        host = engine::Layer::create();
        scene->addChild(host);
        show(scene);
        ManualLayer* manual = ManualLayer::create();
        manual->show(type, 0);
        manual->setDelegate(delegate);
        host->addChild(manual, 900);
        driver.step();
        return manual;
    }

    std::string counter(ManualLayer* manual) { return manual->getCounterLabel()->getString(); }
    // The page index is a position in this manual's own list, not a page number. In the
    // ManualPrepare list 3, 4, 13, 5 the index 2 stands for page 13.
    int shownPage(ManualLayer* manual) {
        return manual->getPageList()[static_cast<size_t>(manual->getPageIndex())];
    }

    // Belongs to the scene that was shown last and is replaced with it; tests use it to put
    // further nodes below the manual.
    engine::Layer* host = nullptr;
};

// Walks each type from its first page to its last. The previous arrow is missing at the start and
// the next arrow at the end, so a type with a single page shows neither.
TEST_F(ManualLayerTest, EachTypeOffersItsPagesInOrderAndTheArrowsFollowThePage) {
    struct Case {
        ManualType type;
        const char* firstCounter;
        std::vector<int> pages;
    };
    // The full manual has page 13 between 4 and 5, so the order cannot be worked out from the
    // numbers. The value 9 lies outside the listed types and must fall back to page 1 alone.
    const Case cases[] = {
        {ManualAll, "1/15", {1, 2, 3, 4, 13, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}},
        {ManualStart, "1/2", {1, 2}},
        {ManualPrepare, "1/4", {3, 4, 13, 5}},
        {ManualSmith, "1/1", {5}},
        {ManualItemDetail, "1/7", {6, 7, 8, 9, 10, 11, 12}},
        {ManualGacha, "1/2", {14, 15}},
        {static_cast<ManualType>(9), "1/1", {1}},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::Scene* scene = engine::Scene::create();
        host = engine::Layer::create();
        scene->addChild(host);
        show(scene);
        ManualLayer* manual = ManualLayer::create();
        manual->show(c.type, 0);
        host->addChild(manual, 900);
        driver.step();

        EXPECT_EQ(counter(manual), c.firstCounter);
        EXPECT_FALSE(driver.isShown(manual->getPreviousArrow()));
        EXPECT_EQ(driver.isShown(manual->getNextArrow()), c.pages.size() > 1);
        EXPECT_TRUE(driver.isShown(manual->getCloseCross()));

        // The first page is noted before any tap, so a list of 15 pages needs 14 taps. A failed
        // tap ends the test at once instead of recording the same page again.
        std::vector<int> met = {shownPage(manual)};
        for (size_t i = 1; i < c.pages.size(); ++i) {
            ASSERT_TRUE(driver.tapNode(manual->getNextArrow()));
            met.push_back(shownPage(manual));
        }
        EXPECT_EQ(met, c.pages);
        const std::string last = std::to_string(c.pages.size()) + "/" + std::to_string(c.pages.size());
        EXPECT_EQ(counter(manual), last);
        EXPECT_FALSE(driver.isShown(manual->getNextArrow()));
        EXPECT_EQ(driver.isShown(manual->getPreviousArrow()), c.pages.size() > 1);
        EXPECT_TRUE(driver.isShown(manual->getCloseCross()));
    }
}

TEST_F(ManualLayerTest, PagesShowTheirTextsAndPicturesAndPreviousWalksBack) {
    ManualLayer* manual = open(ManualAll);
    EXPECT_EQ(manual->getTitleLabel()->getString(), LocalizedString("MANUAL_GAME_TITLE", ""));
    EXPECT_EQ(manual->getTextLabel()->getString(), LocalizedString("MANUAL_GAME_DETAIL", ""));
    EXPECT_EQ(baseName(manual->getPicture()->getPictureName()), "manual_00.png");
    EXPECT_FALSE(manual->getTitleLabel()->getString().empty());

    // Fourteen taps lead from 1/15 to 15/15; the counter check below would catch a tap that did
    // not land.
    for (int i = 0; i < 14; ++i) {
        driver.tapNode(manual->getNextArrow());
    }
    EXPECT_EQ(counter(manual), "15/15");
    EXPECT_EQ(baseName(manual->getPicture()->getPictureName()), "manual_15.png");
    EXPECT_EQ(manual->getTextLabel()->getString(), LocalizedString("MANUAL_GACHA_DETAIL_2", ""));

    ASSERT_TRUE(driver.tapNode(manual->getPreviousArrow()));
    EXPECT_EQ(counter(manual), "14/15");
    EXPECT_EQ(baseName(manual->getPicture()->getPictureName()), "manual_14.png");
    EXPECT_EQ(effects().back(), "click.mp3");
}

// Both taps aim at a place, not at a control that is ready to be pressed. The hidden arrow must
// stay silent and leave the counter alone, and the spot of the cross belongs to the next arrow
// until the last page.
TEST_F(ManualLayerTest, OnTheFirstPageTheHiddenPreviousArrowAndTheCoveredCrossDoNothing) {
    ManualLayer* manual = open(ManualPrepare);
    const size_t soundsBefore = effects().size();
    tapAt(manual->getPreviousArrow());
    EXPECT_EQ(counter(manual), "1/4");
    EXPECT_EQ(effects().size(), soundsBefore) << "a hidden arrow takes no touch";

    // The next arrow lies over the cross: the tap turns the page and does not close.
    tapAt(manual->getCloseCross());
    EXPECT_EQ(counter(manual), "2/4");
    EXPECT_NE(manual->getParent(), nullptr);
}

TEST_F(ManualLayerTest, OnTheLastPageTheCrossClosesLikeTheCornerButtonAndTellsTheDelegateOnce) {
    for (bool useCross : {true, false}) {
        SCOPED_TRACE(useCross ? "cross" : "corner");
        RecordingOwner owner;
        ManualLayer* manual = open(ManualStart, &owner);
        // Has to be set before the closing tap, or the callback would have no manual to look at.
        owner.manual = manual;
        driver.tapNode(manual->getNextArrow());
        ASSERT_EQ(counter(manual), "2/2");

        ASSERT_TRUE(driver.tapNode(useCross ? manual->getCloseCross() : manual->getCloseButton()));
        EXPECT_EQ(driver.findByType<ManualLayer>(), nullptr);
        EXPECT_EQ(owner.calls, 1);
        EXPECT_FALSE(owner.manualStillAttached) << "the owner hears after the manual left it";
        EXPECT_EQ(effects().back(), "cancel.mp3");
        // Runs a few more frames to show that no second call arrives late.
        driver.step(3);
        EXPECT_EQ(owner.calls, 1);
    }
}

// The button joins the host at the default depth while the manual sits at 900, so the manual gets
// the touch first. The tap must neither reach the button nor close the manual.
TEST_F(ManualLayerTest, TheManualSwallowsTouchesMeantForTheScreenBelow) {
    ManualLayer* manual = open(ManualSmith);
    bool touchedBelow = false;
    auto* below = engine::Button::create("btn_back.png");
    below->setPosition(60.0f, 60.0f);
    UiSupport::onRelease(below, [&] { touchedBelow = true; });
    host->addChild(below);
    driver.step();
    tapAt(below);
    EXPECT_FALSE(touchedBelow);
    EXPECT_NE(manual->getParent(), nullptr);
}

// Replacing the scene removes the manual without a close. The delegate must hear nothing then,
// because the owner may be going down with the same scene.
TEST_F(ManualLayerTest, AManualGoingDownWithItsOwnersSceneTellsNoOne) {
    RecordingOwner owner;
    open(ManualStart, &owner);
    show(TitleScene::createScene(false));
    driver.step(2);
    EXPECT_EQ(driver.findByType<ManualLayer>(), nullptr);
    EXPECT_EQ(owner.calls, 0);
}

class ManualPictureTest : public ManualLayerTest, public ::testing::WithParamInterface<const char*> {};

// ManualPrepare lists pages 3, 4, 13, 5, so a single tap on the next arrow reaches page 4.
TEST_P(ManualPictureTest, PageFourFollowsTheDeviceLanguage) {
    const std::string language = GetParam();
    launch(language);
    show(engine::Scene::create());
    ManualLayer* manual = ManualLayer::create();
    manual->show(ManualPrepare, 0);
    driver.runningScene()->addChild(manual);
    driver.step();
    driver.tapNode(manual->getNextArrow());
    // The file suffix is not the language code itself: "ja" gives manual_03_jp.png and "en" gives
    // manual_03_en.png.
    EXPECT_EQ(baseName(manual->getPicture()->getPictureName()),
              std::string("manual_03_") + (language == "ja" ? "jp" : "en") + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualPictureTest, ::testing::Values("ja", "en"));

} // namespace

namespace {

// The picture node must end up with a usable texture whichever way the cache treats a missing
// file. Strict mode comes first, so the shared cache is lenient again when the loop ends.
TEST_F(ManualLayerTest, AMissingPictureShowsThePlaceholderEvenWhereTheCacheGivesNone) {
    ManualLayer* manual = open(ManualSmith);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        cache->setStrict(strict);
        ManualLayer::replaceImage(manual->getPicture(), "no_such_manual_page.png");
        ASSERT_NE(manual->getPicture()->getTexture(), nullptr);
        EXPECT_TRUE(cache->isPlaceholder(manual->getPicture()->getTexture()));
    }
    cache->setStrict(false);
}

} // namespace
