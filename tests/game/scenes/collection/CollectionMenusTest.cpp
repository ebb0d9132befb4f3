/*
 * Walks the picture-book menu, the series menu and the board list as a player would, and checks
 * which screen each tap or back key leads to. A test shows a scene, steps the driver so that the
 * frame loop can act, then asks screen<T>() whether the expected layer is there. Sounds pile up in
 * one effects list, so a tap is judged against a count taken just before it. The board tests also
 * write talk_manage rows to the save, and do so before the list is opened.
 */
#include "CollectionTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/data/SeriesController.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/scenes/collection/BoardCollectionViewLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/collection/SeriesSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/MusicListScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "game/talk/TalkLayer.h"

#include <functional>

namespace {

class CollectionMenusTest : public CollectionTest {
protected:
    void openPictureBook() {
        show(PicturebookSelectScene::createScene());
        driver.step();
    }
};

TEST_F(CollectionMenusTest, EachPictureBookEntryOpensItsScreen) {
    struct Entry {
        const char* key;
        // True when the tap must play click.mp3; false when it must add no sound at all.
        bool click;
        std::function<bool()> landed;
    };
    // Four entries lead to the same layer class, so the check also compares the collection type
    // and the picture-book flag. The inner lambda copies type because it runs after the outer call
    // has returned.
    const auto grid = [this](CollectionType type) {
        return [this, type] {
            auto* layer = screen<ItemCollectionViewLayer>();
            return layer && layer->getCollectionType() == type && layer->getIsPictureBook();
        };
    };
    // Each key serves twice: as the button's node name and as the key of its localized caption.
    const Entry entries[] = {
        {"PBOOK_PREPARE", true, [this] { return screen<PrepareScene>() != nullptr; }},
        {"ITEM_COLLECTION_MONSTER_TITLE", true, grid(CollectionType::Monster)},
        {"PBOOK_ARTS", true, grid(CollectionType::Arts)},
        {"PBOOK_PROTECTOR", true, grid(CollectionType::Protector)},
        {"ITEM_COLLECTION_OOPARTS_TITLE", true, grid(CollectionType::Ooparts)},
        {"PBOOK_SERIES", true, [this] { return screen<SeriesSelectScene>() != nullptr; }},
        {"PBOOK_BOARDS", true, [this] { return screen<BoardCollectionViewLayer>() != nullptr; }},
        {"PBOOK_OP", false, [this] { return screen<OpeningScene>() != nullptr; }},
        {"PBOOK_MUSIC", false, [this] { return screen<MusicListScene>() != nullptr; }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        // The previous entry's tap left the menu, so it is opened afresh each time.
        openPictureBook();
        engine::Node* button = driver.findByName(entry.key);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(driver.text(button), LocalizedString(entry.key, ""));
        // The old count is also the index of the first new sound: with 3 effects logged, the tap's
        // own is effects()[3].
        const size_t before = effects().size();
        ASSERT_TRUE(driver.tapNode(button));
        driver.step(2);
        EXPECT_TRUE(entry.landed());
        if (entry.click) {
            // Has to stop the test on failure, since the next line indexes the entry that this one
            // proves to exist.
            ASSERT_GT(effects().size(), before);
            EXPECT_EQ(effects()[before], "click.mp3");
        } else {
            EXPECT_EQ(effects().size(), before);
        }
    }
    // The on-screen button and the back key must behave alike: both reach the title and sound the
    // cancel effect.
    for (bool key : {false, true}) {
        openPictureBook();
        // The cast to void gives both arms of the conditional the same type, as pressBack returns
        // nothing.
        key ? driver.pressBack() : (void)driver.tapNode(driver.findByName("backButton"));
        driver.step(2);
        EXPECT_NE(screen<TitleScene>(), nullptr);
        EXPECT_EQ(effects().back(), "cancel.mp3");
    }
}

TEST_F(CollectionMenusTest, TheSeriesMenuListsSevenSeriesFromTheTopAndOpensTheirGrids) {
    show(SeriesSelectScene::createScene());
    driver.step();
    const float h = driver.director().getWinSize().height;
    int k = 0;
    for (int id : SeriesSelectScene::kSeriesOrder) {
        SCOPED_TRACE(id);
        engine::Node* button = driver.findByName("series" + std::to_string(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(driver.text(button), SeriesController::getSeries(id).seriesName);
        // The buttons stand on ninths of the screen height, counted by menu position k and not by
        // id. With h = 900 the first is at 800, the second at 700.
        EXPECT_NEAR(button->getPositionY(), (8 - k) * h / 9.0f, 0.01f);
        ++k;
    }
    // The title's letters stay above the top button, which is drawn over it.
    auto* title = dynamic_cast<engine::Label*>(driver.findByName("menuTitle"));
    ASSERT_NE(title, nullptr);
    const engine::Rect top = driver.findByName("series2")->getBoundingBox();
    // Measures the letters by font size around the label's middle, not by the label's box. A
    // middle of 850 with size 40 puts their lower edge at 830, which must not fall below the
    // button's top.
    EXPECT_GE(title->getBoundingBox().midY() - title->getFontSize() / 2.0f, top.maxY());
    // Takes the first series of type 1 in menu order, whose grid is expected to show protectors. 0
    // stands for none found and stops the test below.
    const int armourSeries = [] {
        for (int id : SeriesSelectScene::kSeriesOrder) {
            if (SeriesController::getSeries(id).seriesType == 1) {
                return id;
            }
        }
        return 0;
    }();
    ASSERT_NE(armourSeries, 0);
    ASSERT_TRUE(driver.tapNode(driver.findByName("series" + std::to_string(armourSeries))));
    driver.step(2);
    auto* grid = screen<ItemCollectionViewLayer>();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->getIsSeries());
    EXPECT_EQ(grid->getCollectionType(), CollectionType::Protector);
    // Back goes one level at a time: from the grid to the series menu, then to the picture book.
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(screen<SeriesSelectScene>(), nullptr);
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(screen<PicturebookSelectScene>(), nullptr);
}

class BoardCollectionTest : public CollectionMenusTest {
protected:
    BoardCollectionViewLayer* openBoards() {
        show(BoardCollectionViewLayer::createScene());
        driver.step();
        return screen<BoardCollectionViewLayer>();
    }
    // Counts rows for a talk id whatever their world, so a repeated viewing shows up as a higher
    // number.
    static int seenRows(int id) {
        return SqlConnection(DBType::User)
            .firstInt("select count(*) from talk_manage where id = " + std::to_string(id));
    }
};

TEST_F(BoardCollectionTest, OnlySeenTalksGetRowsInIdOrderWithoutGaps) {
    const auto talks = TalkController::getAllTalkId();
    ASSERT_GE(talks.size(), 3u);
    std::vector<int> ids;
    for (const auto& entry : talks) {
        ids.push_back(entry.first);
    }
    userSql("delete from talk_manage");
    // The later talk is stored first and ids[1] is left unseen. Rows in insertion order would come
    // out swapped, and a gap kept for the unseen talk would push the second row down.
    TalkManageController::insertTalkManage(1, ids[2], true);
    TalkManageController::insertTalkManage(0, ids[0], true);
    BoardCollectionViewLayer* boards = openBoards();
    ASSERT_NE(boards, nullptr);
    const auto& rows = boards->getRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(driver.text(rows[0]), talks.at(ids[0]));
    EXPECT_EQ(driver.text(rows[1]), talks.at(ids[2]));
    // Distance between the centres of neighbouring rows. In a content of 1000 the two rows sit at
    // 968 and 904.
    const float pitch = 64.0f;
    const float h = driver.director().getWinSize().height;
    // Each talk adds 0.12 of the screen height, cut to whole points before multiplying. At a
    // height of 1136 that is 136, so ten talks give 1360.
    const float content = boards->getList()->getContainerSize().height;
    // Unseen talks count towards the height.
    EXPECT_FLOAT_EQ(content,
                    static_cast<float>(talks.size()) * static_cast<float>(static_cast<int>(0.12f * h)));
    EXPECT_FLOAT_EQ(rows[0]->getPositionY(), content - pitch * 0.5f);
    EXPECT_FLOAT_EQ(rows[1]->getPositionY(), content - pitch * 1.5f);
}

TEST_F(BoardCollectionTest, RowsStepByAPictureTallerThanTheirShareStayWithinTheContent) {
    // A "stage_select.png" of 300 points ahead of the pack's own, and every talk seen.
    engine::Image tall;
    tall.width = 8;
    tall.height = 300;
    tall.rgba.assign(static_cast<size_t>(tall.width * tall.height * 4), 255);
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::save(tall, services.scratch / "stage_select.png", 0, error)) << error;
    std::vector<std::string> paths = engine::FileUtils::getInstance()->searchPaths();
    // First in the list, so the lookup meets the scratch picture before the game's own. The paths
    // must be set before the board list is opened and loads it.
    paths.insert(paths.begin(), services.scratch.path() + "/");
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    userSql("delete from talk_manage");
    for (const auto& entry : TalkController::getAllTalkId()) {
        TalkManageController::insertTalkManage(1, entry.first, true);
    }
    BoardCollectionViewLayer* boards = openBoards();
    ASSERT_FALSE(boards->getRows().empty());
    const engine::Node* last = boards->getRows().back();
    // The content must grow with the picture once it exceeds the per-talk share. Ten rows need
    // 3000 points, which puts the last centre at 3000 - 9.5 × 300 = 150; a content of only 1360
    // would put it at -1490.
    EXPECT_FLOAT_EQ(boards->getList()->getContainerSize().height, 300.0f * boards->getRows().size());
    EXPECT_GE(last->getPositionY(), 0.0f) << "the last row can be scrolled to";
}

TEST_F(BoardCollectionTest, ATapReplaysTheTalkAndTheRowsComeBackAfterIt) {
    const int id = TalkController::getAllTalkId().begin()->first;
    TalkManageController::insertTalkManage(1, id, true);
    BoardCollectionViewLayer* boards = openBoards();
    ASSERT_FALSE(boards->getRows().empty());
    // Measured rather than assumed to be 1, because only the difference made by finishing the talk
    // matters.
    const int before = seenRows(id);
    ASSERT_TRUE(driver.tapNode(boards->getRows()[0]));
    driver.step();
    auto* talk = driver.findByType<TalkLayer>(boards);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getWorldId(), 0);
    EXPECT_EQ(talk->getTalkId(), id);
    EXPECT_EQ(driver.z(talk), BoardCollectionViewLayer::kTalkZ);
    // Rows are disabled while the talk is up, so a second tap can't start another one.
    EXPECT_FALSE(driver.isEnabled(boards->getRows()[0]));
    talk->finishTalk();
    EXPECT_EQ(seenRows(id), before + 1);
    // The rows wake with a delay after the talk: still disabled after five passes, enabled after
    // seven.
    driver.step(5);
    EXPECT_FALSE(driver.isEnabled(boards->getRows()[0]));
    driver.step(2);
    EXPECT_TRUE(driver.isEnabled(boards->getRows()[0]));
}

TEST_F(BoardCollectionTest, TheBackKeyLeavesDuringATalkAndTheDelayedCallDiesWithTheScreen) {
    const int id = TalkController::getAllTalkId().begin()->first;
    TalkManageController::insertTalkManage(1, id, true);
    BoardCollectionViewLayer* boards = openBoards();
    ASSERT_TRUE(driver.tapNode(boards->getRows()[0]));
    driver.step();
    // Taken once the talk is already running, so the comparison covers only what leaving it does.
    const int before = seenRows(id);
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(screen<PicturebookSelectScene>(), nullptr);
    EXPECT_EQ(seenRows(id), before) << "a talk left by the back key goes unrecorded";

    // The first board layer was left by the back key, so the pointer has to be fetched again.
    boards = openBoards();
    ASSERT_TRUE(driver.tapNode(boards->getRows()[0]));
    driver.step();
    driver.findByType<TalkLayer>(boards)->finishTalk();
    // A single pass leaves the delayed enabling of the rows still pending when the back key closes
    // the screen.
    driver.step();
    driver.pressBack();
    // Runs well past the moment the rows would have been enabled, so a call that outlived its
    // layer would fire here.
    driver.step(10);
    EXPECT_NE(screen<PicturebookSelectScene>(), nullptr);
}

} // namespace
