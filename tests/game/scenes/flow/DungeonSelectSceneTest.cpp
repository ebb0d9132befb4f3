/*
 * Checks the screen that chooses a dungeon: which dungeon it opens on, when its arrows show and
 * where its buttons lead. Its state comes from the key-value store, the current world and the
 * cleared stages, so the tests set these first and then call visit(). An arrow press replaces the
 * map layer and stores the new index, while merely building the screen leaves the index alone. The
 * audio journal and the store, reread from disk, show effects that the screen itself does not.
 */
#include "game/scenes/flow/DungeonSelectScene.h"

#include "FlowTestSupport.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "game/app/TZButton.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/flow/DungeonSelectMapLayer.h"
#include "game/scenes/flow/TitleScene.h"

#include <algorithm>

namespace {

class DungeonSelectSceneTest : public FlowTest {
protected:
    void SetUp() override { launch(); }

    // Builds a new screen from what is stored at that moment; a change to the store, the world or
    // the clears needs another visit.
    DungeonSelectScene* visit() {
        show(DungeonSelectScene::createScene());
        return screen<DungeonSelectScene>();
    }

    // The cast to a reference throws if another backend is in use, so a wrong setup fails at once
    // instead of giving an empty journal.
    static const std::vector<std::string>& audioJournal() {
        return dynamic_cast<engine::RecordingAudioBackend&>(*audio().backend()).journal();
    }
    static bool hasIndex() { return store().hasKey(DungeonSelectScene::kDungeonIndexKey); }
    // The default of -1 is no dungeon number, so a missing key cannot pass for a stored dungeon 1.
    static int storedIndex() { return store().getIntegerForKey(DungeonSelectScene::kDungeonIndexKey, -1); }
};

TEST_F(DungeonSelectSceneTest, AFirstVisitShowsDungeonOneWritesNoIndexAndStartsTheMusic) {
    DungeonSelectScene* selection = visit();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getDungeonIndex(), 1);
    ASSERT_NE(selection->getMapLayer(), nullptr);
    EXPECT_EQ(selection->getMapLayer()->getParent(), selection);
    // Dungeon 1 has nothing before it, and without clears the way forward is closed as well.
    EXPECT_FALSE(selection->getLeftArrowButton()->isVisible());
    EXPECT_FALSE(selection->getRightArrowButton()->isVisible());
    EXPECT_FALSE(hasIndex());
    // Reading the file again drops values held just in memory, so the check passes only if the
    // screen wrote the key out.
    store().reloadFromDisk();
    EXPECT_EQ(store().getIntegerForKey(DungeonSelectScene::kSelectMusicKey), 1) << "flushed";
    EXPECT_EQ(audio().musicFile(), "selected.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(DungeonSelectSceneTest, TheStoredIndexIsShownAndOddValuesAreBroughtIntoRange) {
    struct Case {
        int stored;
        int shown;
    };
    // The index is kept between 1 and 6: 0 and -4 become 1, 7 and 9 become 6. The odd value itself
    // stays in the store until something writes a new one.
    const Case cases[] = {{3, 3}, {6, 6}, {0, 1}, {-4, 1}, {7, 6}, {9, 6}};
    for (const Case& c : cases) {
        store().setIntegerForKey(DungeonSelectScene::kDungeonIndexKey, c.stored);
        DungeonSelectScene* selection = visit();
        EXPECT_EQ(selection->getDungeonIndex(), c.shown) << c.stored;
        EXPECT_EQ(selection->getLeftArrowButton()->isVisible(), c.shown != 1) << c.stored;
        EXPECT_EQ(storedIndex(), c.stored) << "building writes no index";
    }
}

// Three conditions must hold together: the dungeon is not the last, all its stages are cleared,
// and the clears belong to the player's current world.
TEST_F(DungeonSelectSceneTest, TheRightArrowNeedsEveryStageClearedInTheCurrentWorldAndNotTheLastDungeon) {
    struct Case {
        const char* what;
        int dungeon;
        int world;
        int clearedWorld;
        int cleared;
        bool shown;
    };
    // Each condition fails in some case while the others hold. Five clears open dungeon 2, but the
    // same number in dungeon 6 shows no arrow.
    const Case cases[] = {
        {"nothing cleared", 1, 1, 1, 0, false},
        {"four of five", 2, 1, 1, 4, false},
        {"all five", 2, 1, 1, 5, true},
        {"all five in another world", 3, 1, 2, 5, false},
        {"all five in world 2", 3, 2, 2, 5, true},
        {"dungeon 6", 6, 1, 1, 5, false},
    };
    for (const Case& c : cases) {
        // Clears, world and index must all be in place before visit(), because the arrow is
        // decided from them.
        clearStages(c.clearedWorld, c.dungeon, c.cleared);
        UserDataController::updateWorld(c.world);
        store().setIntegerForKey(DungeonSelectScene::kDungeonIndexKey, c.dungeon);
        DungeonSelectScene* selection = visit();
        EXPECT_EQ(selection->getRightArrowButton()->isVisible(), c.shown) << c.what;
    }
}

TEST_F(DungeonSelectSceneTest, AnArrowPressShowsAndStoresTheNextDungeon) {
    clearStages(1, 1, 5);
    DungeonSelectScene* selection = visit();
    ASSERT_TRUE(selection->getRightArrowButton()->isVisible());
    // Kept for comparison with the new pointer and not used otherwise, since the arrow press
    // removes this layer.
    DungeonSelectMapLayer* oldMap = selection->getMapLayer();
    ASSERT_TRUE(driver.tapNode(selection->getRightArrowButton()));
    EXPECT_EQ(effects().back(), "click.mp3");
    EXPECT_EQ(selection->getDungeonIndex(), 2);
    EXPECT_NE(selection->getMapLayer(), oldMap);
    EXPECT_EQ(driver.findAllByType<DungeonSelectMapLayer>().size(), 1u) << "the old map is gone";
    EXPECT_TRUE(selection->getLeftArrowButton()->isVisible());
    // Dungeon 2 has no clears, so the arrow that led here is hidden again until its stages are
    // done.
    EXPECT_FALSE(selection->getRightArrowButton()->isVisible());
    store().reloadFromDisk();
    EXPECT_EQ(storedIndex(), 2) << "flushed";

    EXPECT_EQ(visit()->getDungeonIndex(), 2) << "a new visit comes back to it";
    ASSERT_TRUE(driver.tapNode(screen<DungeonSelectScene>()->getLeftArrowButton()));
    EXPECT_EQ(screen<DungeonSelectScene>()->getDungeonIndex(), 1);
    EXPECT_EQ(storedIndex(), 1);
}

TEST_F(DungeonSelectSceneTest, TheBackButtonAndTheBackKeyStopTheMusicAndOpenTheTitle) {
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "back key" : "back button");
        DungeonSelectScene* selection = visit();
        ASSERT_TRUE(audio().isBackgroundMusicPlaying());
        // Taken after the screen is built, so that exactly one further effect, the cancel sound,
        // belongs to leaving it.
        const size_t before = effects().size();
        if (useKey) {
            driver.pressBack();
        } else {
            ASSERT_TRUE(driver.tapNode(driver.findByName("backButton", selection)));
        }
        ASSERT_EQ(effects().size(), before + 1);
        EXPECT_EQ(effects().back(), "cancel.mp3");
        // The selection music stops before the title starts its own.
        const std::vector<std::string>& calls = audioJournal();
        // Searching from the end finds the latest entries, so the second pass is not answered by
        // the first one's older calls.
        auto stop = std::find(calls.rbegin(), calls.rend(), "stopMusic release=0");
        auto titleMusic = std::find(calls.rbegin(), calls.rend(), "playMusic title.mp3 loop=1");
        ASSERT_NE(stop, calls.rend());
        ASSERT_NE(titleMusic, calls.rend());
        // Distances are counted back from the end, so the larger one is the earlier call: with the
        // title music last, at 0, and the stop before it, at 1, 1 > 0 holds.
        EXPECT_GT(stop - calls.rbegin(), titleMusic - calls.rbegin());
        driver.step();
        EXPECT_NE(screen<TitleScene>(), nullptr);
        // Leaving the screen does not reset the key, although the music has stopped.
        EXPECT_EQ(store().getIntegerForKey(DungeonSelectScene::kSelectMusicKey), 1);
    }
}

// Unlike the way back to the title, this one must not stop or replace the selection music.
TEST_F(DungeonSelectSceneTest, TheBonusButtonOpensTheRelicGridWithTheMusicPlayingOn) {
    DungeonSelectScene* selection = visit();
    ASSERT_TRUE(driver.tapNode(driver.findByName("bonusButton", selection)));
    EXPECT_EQ(effects().back(), "cancel.mp3");
    driver.step();
    EXPECT_NE(screen<ItemCollectionViewLayer>(), nullptr);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().musicFile(), "selected.mp3");
}

} // namespace
