/*
 * Checks the text tables for talks, tutorials, boards and credits, and the marks that record which
 * of them the player has seen. Texts come from the master database and are chosen by the app's
 * current language, while the marks live in the user database. Several tests replace master rows
 * first, so their expectations do not depend on the shipped texts. The fixture launches the game
 * before each test body.
 */
#include "game/data/BoardController.h"
#include "game/data/DataTestSupport.h"
#include "game/data/EndingController.h"
#include "game/data/ReadBoardsController.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/data/TutorialController.h"
#include "game/data/TutorialManageController.h"

class StoryTextsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        launch();
    }
};

TEST_F(StoryTextsTest, TalkLinesComeInStoredOrder) {
    // Removes the existing lines of talk 1, so the two rows inserted next are its whole content.
    run(DBType::Master, "delete from talk where id = 1");
    run(DBType::Master, "insert into talk (id, message_id, message_text_jp, message_text_en, title) values "
                        "(1, 2, 'B', 'b', 't'), (1, 1, 'A', 'a', 't')");
    // An index that would hand rows back by message id.
    run(DBType::Master, "create index talk_by_message on talk (id, message_id)");
    // B was inserted first although its message_id is higher, so B followed by A proves insertion
    // order.
    std::vector<TalkData> lines = TalkController::getTalk(1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "B");
    EXPECT_EQ(lines[1].message, "A");
    // The language is looked up at each read, so the same call returns the English column without
    // a reload.
    app.setIsJapanese(false);
    lines = TalkController::getTalk(1);
    EXPECT_EQ(lines[0].message, "b");
    EXPECT_TRUE(TalkController::getTalk(99999).empty());
    EXPECT_EQ(TalkController::getAllTalkId().at(1), "t");
}

TEST_F(StoryTextsTest, SeenMarksAnswerYesOrNo) {
    EXPECT_EQ(TalkManageController::getCount(), 0);
    // Inserting the same mark twice leaves one row, as the counts below show. The one-argument
    // lookup finds talk 5 under any first key, while the two-argument one needs both to match.
    TalkManageController::insertTalkManage(2, 5, true);
    TalkManageController::insertTalkManage(2, 5, true);
    EXPECT_TRUE(TalkManageController::getTalkManage(5));
    EXPECT_TRUE(TalkManageController::getTalkManage(2, 5));
    EXPECT_FALSE(TalkManageController::getTalkManage(1, 5));
    EXPECT_EQ(TalkManageController::getCount(2), 1);
    EXPECT_EQ(TalkManageController::getCount(1), 0);
    EXPECT_EQ(TalkManageController::getCount(), 1);
    // A stored row with a false flag answers the same as no row, until the update turns it to
    // true.
    TalkManageController::insertTalkManage(1, 6, false);
    EXPECT_FALSE(TalkManageController::getTalkManage(6));
    TalkManageController::updateTalkManage(1, 6, true);
    EXPECT_TRUE(TalkManageController::getTalkManage(6));
    TalkManageController::deleteAll();
    EXPECT_EQ(TalkManageController::getCount(), 0);

    EXPECT_EQ(TutorialManageController::getCount(), 0);
    TutorialManageController::insertTutorialManage(3, false);
    EXPECT_EQ(TutorialManageController::getCount(), 1);
    EXPECT_FALSE(TutorialManageController::getTutorialManage(3));
    // Inserting again does not change the stored false. Unlike the talk marks above, no update is
    // tried here.
    TutorialManageController::insertTutorialManage(3, true);
    EXPECT_FALSE(TutorialManageController::getTutorialManage(3)) << "the first stored row counts";

    EXPECT_FALSE(ReadBoardsController::selectReadCollection(111));
    ReadBoardsController::insert(111);
    ReadBoardsController::insert(111);
    EXPECT_TRUE(ReadBoardsController::selectReadCollection(111));
    EXPECT_EQ(count(DBType::User, "select count(*) from read_boards"), 1);
}

TEST_F(StoryTextsTest, TutorialAndBoardTextsByLanguage) {
    EXPECT_FALSE(TutorialController::getTutorial(1).message.empty());
    // An unknown id gives an empty record with id 0 instead of an error.
    EXPECT_EQ(TutorialController::getTutorial(99999).message, "");
    EXPECT_EQ(TutorialController::getTutorial(99999).id, 0);
    run(DBType::Master, "update board set message_jp = 'ジャ', message_en = 'En' where id = 111");
    EXPECT_EQ(BoardController::getBoard(111).message, "ジャ");
    app.setIsJapanese(false);
    EXPECT_EQ(BoardController::getBoard(111).message, "En");
    const std::vector<BoardData> boards = BoardController::getAllBoards();
    ASSERT_FALSE(boards.empty());
    // Needs at least two boards, as a single one would be compared with itself and fail.
    EXPECT_LT(boards.front().id, boards.back().id);
    EXPECT_EQ(TutorialController::getAllTutorials().size(), 12u);
}

TEST_F(StoryTextsTest, CreditsKeepTheListedNameOrder) {
    run(DBType::Master, "delete from staff; delete from ending");
    // Ids 2 and 9 are left out on purpose, and 9 is used below as an unknown staff member.
    run(DBType::Master, "insert into staff (id, name) values (1, 'A'), (3, 'B')");
    run(DBType::Master,
        "insert into ending (id, title_jp, title_en, position_type, name_type) values "
        "(5, 'e', 'E', 2, '3,1'), (2, 'one', 'One', 1, '1'), (7, 'none', 'None', 0, ''), "
        "(8, 'blank', 'Blank', 0, '3, 1'), (9, 'trail', 'Trail', 0, '1,3,'), (10, 'x', 'X', 0, '1,9')");
    // Entries come back by ascending id, not in insertion order: id 2 is entry 0 and id 5 is entry
    // 1.
    const std::vector<EndingData> entries = EndingController::getEndingData();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].title, "one");
    EXPECT_EQ(entries[0].names, "A");
    EXPECT_EQ(entries[0].positionType, 1);
    // The list '3,1' gives B before A, so names follow the list and not the staff ids.
    EXPECT_EQ(entries[1].names, "B\nA");
    EXPECT_EQ(entries[2].names, "");
    // A blank after the comma does not stop the id from matching, and the trailing comma in the
    // next entry adds no empty line.
    EXPECT_EQ(entries[3].names, "B\nA");
    EXPECT_EQ(entries[4].names, "A\nB");
    EXPECT_EQ(entries[5].names, "A") << "an unknown staff id adds nothing";
    app.setIsJapanese(false);
    EXPECT_EQ(EndingController::getEndingData()[1].title, "E");
}
