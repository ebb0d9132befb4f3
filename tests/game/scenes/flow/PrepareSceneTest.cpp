/*
 * Drives the preparation screen in-process and checks its layout, numbers, sounds, talks, sharing
 * and the screens it leads to. A test first puts the save, the current stage and the store into a
 * state, then shows a fresh scene through the fixture, taps its nodes and steps frames. The screen
 * picks up most of that state while it is built, so a later change to the save needs another visit
 * before it shows. Results are read from the screen's getters, the running scene, the audio
 * journal and the recorded host calls.
 */
#include "game/scenes/flow/PrepareScene.h"

#include "FlowTestSupport.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "game/app/RandomSource.h"
#include "game/app/TZButton.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/SqlConnection.h"
#include "game/data/TemporaryItemController.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/collection/SmithPopupLayer.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/stage/StageScene.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/talk/TalkLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The talk that opens in the tests below with one skill owned and no seen mark for it. While it is
// open the screen's buttons are disabled, so a test that needs them marks it seen.
constexpr int kSkillTalk = 3;
// The opening talk. Left unseen it opens on the visit and its end starts the stage, which is why
// SetUp marks it seen.
constexpr int kFirstTalk = 1;

class PrepareSceneTest : public FlowTest {
protected:
    void SetUp() override {
        launch();
        // The crop rectangle is static and keeps its first value, so one left by an earlier test
        // would otherwise be carried into this one.
        PrepareScene::resetOutfitCropRect();
        markTalkSeen(kFirstTalk);
        stage(1, 1, 1);
    }
    // The random source is shared by the whole process; this runs after each test so that a source
    // set by one does not reach the next.
    void TearDown() override { RandomSource::setSource(nullptr); }

    static void markTalkSeen(int talk) { TalkManageController::insertTalkManage(0, talk, true); }
    // Sets the current stage that the next visit reads. It does not count the stage as cleared;
    // that takes clearStages.
    static void stage(int world, int dungeon, int number) {
        GameApplication::getInstance()->setCurrentChallengeStageInfo(
            ChallengeStageInfo{world, dungeon, "洞窟", number, "ステージ " + std::to_string(number)});
    }
    // Clears the table first, so the player owns exactly the ids 1 to `count`, and none for 0.
    static void ownSkills(int count) {
        SqlConnection(DBType::User).execute("delete from inventory_skill");
        for (int id = 1; id <= count; ++id) {
            InventorySkillController::insert(id);
        }
    }

    // Each call replaces the running scene, so the pointer from an earlier visit must not be used
    // after a new one. With `fromPictureBook` the screen is built read-only.
    PrepareScene* visit(bool fromPictureBook = false) {
        show(PrepareScene::createScene(fromPictureBook));
        return screen<PrepareScene>();
    }
    /// Past the heroine's walk-in, so that the preview window takes taps.
    PrepareScene* visitAndWalkIn(bool fromPictureBook = false) {
        PrepareScene* prepare = visit(fromPictureBook);
        driver.step(30);
        return prepare;
    }

    // Takes direct children of the screen only, which leaves out equal texts inside buttons,
    // popups or badges.
    std::vector<engine::Label*> labelsNamed(const std::string& text) {
        std::vector<engine::Label*> found;
        for (engine::Label* label : driver.findAllByType<engine::Label>()) {
            if (label->getString() == text && label->getParent() == screen<PrepareScene>()) {
                found.push_back(label);
            }
        }
        return found;
    }
    /// The mark "NEW" whose top-left corner sits on `button`'s top-left corner.
    bool hasNewMarkOn(const engine::Node* button) {
        // A slot that was not built counts as unmarked, so callers can pass a slot getter's result
        // without checking it.
        if (!button) {
            return false;
        }
        const engine::Rect box = button->getBoundingBox();
        for (engine::Label* mark : labelsNamed("NEW")) {
            const engine::Rect markBox = mark->getBoundingBox();
            // The y axis points up, so the top edge is maxY. Half a unit of slack absorbs float
            // rounding.
            if (std::fabs(markBox.minX() - box.minX()) < 0.5f &&
                std::fabs(markBox.maxY() - box.maxY()) < 0.5f) {
                return true;
            }
        }
        return false;
    }
    // The cast is to a reference, so a backend of another type throws instead of giving null. The
    // journal keeps growing; take its size before an action to find the calls that followed.
    static const std::vector<std::string>& audioJournal() {
        return dynamic_cast<engine::RecordingAudioBackend&>(*audio().backend()).journal();
    }
    static std::vector<std::string> enabledTZButtons(PrepareScene* prepare) {
        std::vector<std::string> names;
        for (TZButton* button : prepare->getChildrenOfType<TZButton>()) {
            if (button->isEnabled()) {
                names.push_back(button->getName());
            }
        }
        return names;
    }
    // Also true for a screen with no TZButton at all, so it shows a uniform state and not that
    // buttons exist.
    static bool allTZButtons(PrepareScene* prepare, bool enabled) {
        for (TZButton* button : prepare->getChildrenOfType<TZButton>()) {
            if (button->isEnabled() != enabled) {
                return false;
            }
        }
        return true;
    }
    TalkLayer* openTalk() { return driver.findByType<TalkLayer>(); }
};

TEST_F(PrepareSceneTest, SlotsTapHintsAndSkillNewMarksFollowTheSkillCountAndWorld) {
    // Without this the rows with one skill would open the talk over the screen.
    markTalkSeen(kSkillTalk);
    TemporaryItemController::insert(0, {1});
    TemporaryItemController::insert(1, {1});
    TemporaryItemController::insert(2, {1});
    const float w = 640.0f;
    struct Case {
        int skills;
        int world;
        bool left, right, centre;
        float rightX, width;
        int taps;
        const char* newOn; // "", "left" or "right"
    };
    // World 3 adds the centre slot and narrows the others: the right slot goes from x 320 and
    // width 266.7 in world 1 to x 330.7 and width 177.8. A single skill gives just the right slot
    // with three "TAP" hints; from two skills on there is a left slot, the hints are gone and the
    // skill mark moves to the left.
    const Case cases[] = {
        {0, 1, false, false, false, 0, 0, 0, ""},
        {0, 3, false, false, true, 0, 5 * w / 18, 0, ""},
        {1, 1, false, true, false, w / 2, 5 * w / 12, 3, "right"},
        {1, 3, false, true, true, 31 * w / 60, 5 * w / 18, 3, "right"},
        {2, 1, true, true, false, w / 2, 5 * w / 12, 0, "left"},
        {3, 3, true, true, true, 31 * w / 60, 5 * w / 18, 0, "left"},
    };
    for (const Case& c : cases) {
        // Skills and stage have to be set before the visit, as the slots are laid out while the
        // scene is built.
        ownSkills(c.skills);
        stage(c.world, 1, 1);
        PrepareScene* prepare = visit();
        ASSERT_NE(prepare, nullptr);
        const std::string what = std::to_string(c.skills) + " skills, world " + std::to_string(c.world);
        EXPECT_EQ(prepare->getLeftSkillButton() != nullptr, c.left) << what;
        EXPECT_EQ(prepare->getRightSkillButton() != nullptr, c.right) << what;
        EXPECT_EQ(prepare->getCenterSkillButton() != nullptr, c.centre) << what;
        if (c.right) {
            const engine::Rect box = prepare->getRightSkillButton()->getBoundingBox();
            EXPECT_NEAR(box.minX(), c.rightX, 0.5f) << what;
            EXPECT_NEAR(box.size.width, c.width, 0.5f) << what;
        }
        if (c.left) {
            EXPECT_NEAR(prepare->getLeftSkillButton()->getBoundingBox().minX(), w / 12, 0.5f) << what;
        }
        if (c.centre) {
            const engine::Rect box = prepare->getCenterSkillButton()->getBoundingBox();
            EXPECT_NEAR(box.minX(), 3 * w / 10, 0.5f) << what;
            EXPECT_NEAR(box.size.width, c.width, 0.5f) << what;
        }
        EXPECT_EQ(labelsNamed("TAP").size(), static_cast<size_t>(c.taps)) << what;
        const std::string newOn = c.newOn;
        EXPECT_EQ(hasNewMarkOn(prepare->getLeftSkillButton()), newOn == "left") << what;
        EXPECT_EQ(hasNewMarkOn(prepare->getRightSkillButton()), newOn == "right") << what;
        EXPECT_TRUE(hasNewMarkOn(prepare->getArtsButton())) << what << ": whatever is worn";
        EXPECT_TRUE(hasNewMarkOn(prepare->getProtectorButton())) << what;
    }
}

TEST_F(PrepareSceneTest, TheGachaBadgeShowsTheTicketCount) {
    PrepareScene* prepare = visit();
    EXPECT_EQ(driver.findByTag(100, prepare->getGachaButton()), nullptr) << "no tickets, no badge";
    // Writes the save behind the screen's back, so the badge is looked for on a newly built
    // screen. Tag 100 is the badge and 101 the label with its number.
    SqlConnection(DBType::User).execute("update user_data set gacha_ticket = 2");
    prepare = visit();
    EXPECT_NE(driver.findByTag(100, prepare->getGachaButton()), nullptr);
    auto* count = dynamic_cast<engine::Label*>(driver.findByTag(101, prepare->getGachaButton()));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "2");
}

TEST_F(PrepareSceneTest, TheMapButtonShowsOnlyForAStageClearedBefore) {
    clearStages(1, 1, 5);
    clearStages(1, 2, 3);
    struct Case {
        int dungeon, number;
        bool shown;
    };
    // Dungeon 1 is cleared up to stage 5 and dungeon 2 up to stage 3. 2-4 is one past the last
    // clear, and 3-5 shows that a clear of the same stage number in another dungeon does not
    // count.
    const Case cases[] = {{1, 5, true}, {2, 3, true}, {2, 4, false}, {3, 1, false}, {3, 5, false}};
    for (const Case& c : cases) {
        stage(1, c.dungeon, c.number);
        EXPECT_EQ(visit()->getMapButton() != nullptr, c.shown) << c.dungeon << "-" << c.number;
    }
    // 1-1-5 is cleared and showed the button in the loop above, so it is the read-only mode alone
    // that hides it here.
    stage(1, 1, 5);
    EXPECT_EQ(visit(true)->getMapButton(), nullptr) << "read-only never";
}

TEST_F(PrepareSceneTest, ForgeFeedbackRewritesAttackDefenceAndGoldAndStoresTheLevel) {
    // Gives the player weapon 11 with plus 3 at power level 1, because the feedback stores the new
    // level in the inventory row.
    SqlConnection(DBType::User)
        .execute("insert or replace into inventory_arts (arts_id, plus, power_level) "
                 "values (11, 3, 1)");
    SqlConnection(DBType::User)
        .execute("update user_data set level = 25, outfit_arts_id = 11, money = 10000");
    PrepareScene* prepare = visit();
    ASSERT_NE(prepare, nullptr);
    PlayerObject* heroine = prepare->getPlayerObject();
    EXPECT_EQ(prepare->getPowerText()->getString(), std::to_string(heroine->getPower()));

    // 12 + 4 + 3 - 1 and 25 / 10.
    UserDataController::updateMoney(9500);
    // The second argument is the new level, not a step. The gold is not passed: it is written to
    // the save before the call, and the label has to follow it. Attack is 18 from the weapon plus
    // 2 from player level 25, so 20; level 5 below makes it 21.
    prepare->backscreenFeedback(SmithType::Arts, 4);
    EXPECT_EQ(prepare->getPowerText()->getString(), "20");
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(11).powerLevel, 4);
    EXPECT_EQ(prepare->getMoneyText()->getString(), "9500");
    UserDataController::updateMoney(8700);
    prepare->backscreenFeedback(SmithType::Arts, 5);
    EXPECT_EQ(prepare->getMoneyText()->getString(), "8700");
    EXPECT_EQ(prepare->getPowerText()->getString(), "21");

    const int defenceBefore = std::stoi(prepare->getDefenseText()->getString());
    prepare->backscreenFeedback(SmithType::Protector, 3);
    EXPECT_EQ(InventoryProtectorController::getInventoryProtectorData(1).defenseLevel, 3);
    // One point of defence per forge level: going from level 1 to 3 adds 2.
    EXPECT_EQ(std::stoi(prepare->getDefenseText()->getString()), defenceBefore + 2);
    EXPECT_EQ(prepare->getPlayerObject(), heroine) << "the preview is not rebuilt";

    // The level bonus steps at ten.
    SqlConnection(DBType::User).execute("update user_data set level = 9");
    prepare = visit();
    prepare->backscreenFeedback(SmithType::Arts, 4);
    EXPECT_EQ(prepare->getPowerText()->getString(), "18");
    SqlConnection(DBType::User).execute("update user_data set level = 10");
    prepare = visit();
    prepare->backscreenFeedback(SmithType::Arts, 4);
    EXPECT_EQ(prepare->getPowerText()->getString(), "19");
}

TEST_F(PrepareSceneTest, TheStatusRowsCanBeReadApart) {
    SqlConnection(DBType::User).execute("update user_data set money = 10000");
    PrepareScene* prepare = visit();
    ASSERT_NE(prepare, nullptr);
    std::vector<engine::Label*> captions;
    for (const char* caption : {"Lv:", "Next:", "HP:", "ATK:", "DEF:", "G:"}) {
        // Exactly one match is required, since the next line takes the first and a second caption
        // would go unchecked.
        ASSERT_EQ(labelsNamed(caption).size(), 1u) << caption;
        captions.push_back(labelsNamed(caption).front());
    }
    std::vector<engine::Label*> values;
    for (const char* name : {"levelText", "nextText", "hpText", "powerText", "defenseText", "moneyText"}) {
        auto* value = dynamic_cast<engine::Label*>(driver.findByName(name, prepare));
        ASSERT_NE(value, nullptr) << name;
        values.push_back(value);
    }
    // Captions and values are checked as separate columns, because a caption and its value share a
    // row. Starting `j` after `i` compares each pair once and never a label with itself.
    for (const std::vector<engine::Label*>* column : {&captions, &values}) {
        for (size_t i = 0; i < column->size(); ++i) {
            for (size_t j = i + 1; j < column->size(); ++j) {
                EXPECT_TRUE(textLinesApart((*column)[i], (*column)[j]))
                    << (*column)[i]->getString() << " and " << (*column)[j]->getString();
            }
        }
    }
    // Top to bottom in the order they are read.
    for (size_t i = 1; i < captions.size(); ++i) {
        // The y axis points up, so each caption further down must have a smaller y.
        EXPECT_LT(captions[i]->getPositionY(), captions[i - 1]->getPositionY()) << captions[i]->getString();
    }
}

TEST_F(PrepareSceneTest, TheForgeButtonOpensThePopupWithTheWornItemOnlyWhenItIsOwned) {
    PrepareScene* prepare = visit();
    ASSERT_TRUE(driver.tapNode(prepare->getArtsSmithButton()));
    driver.step();
    SmithPopupLayer* popup = prepare->getSmithPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getPrepareFlg());
    EXPECT_EQ(popup->getShown().type, SmithType::Arts);
    EXPECT_EQ(popup->getShown().name, "木の剣");
    EXPECT_EQ(effects().back(), "click.mp3");

    // A worn weapon that is not in the inventory: no level could be stored, so no forge.
    SqlConnection(DBType::User).execute("update user_data set outfit_arts_id = 11");
    prepare = visit();
    driver.tapNode(prepare->getArtsSmithButton());
    driver.step();
    EXPECT_EQ(prepare->getSmithPopup(), nullptr);
}

TEST_F(PrepareSceneTest, ThePreviewStepsThroughItsActionsAfterTheWalkIn) {
    // A constant source makes whatever the screen draws at random the same on every run.
    RandomSource::setSource([] { return 142u; });
    PrepareScene* prepare = visit();
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->getActionIndex(), PrepareScene::Run);
    driver.tapNode(prepare->getPlayerWindow());
    driver.step();
    EXPECT_EQ(prepare->getActionIndex(), PrepareScene::Run) << "a tap within the walk-in does nothing";
    // Lets the walk-in finish; from here on the window takes taps.
    driver.step(30);
    // One tap moves one step, and the fifth brings back Run, so the list also proves that the
    // cycle wraps round.
    const PrepareScene::PreviewAction order[] = {PrepareScene::Attack, PrepareScene::Hit,
                                                 PrepareScene::Tumble, PrepareScene::Dead, PrepareScene::Run};
    for (PrepareScene::PreviewAction action : order) {
        driver.tapNode(prepare->getPlayerWindow());
        driver.step();
        EXPECT_EQ(prepare->getActionIndex(), action);
    }
    EXPECT_EQ(prepare->getMoneyText()->getString(), std::to_string(UserDataController::getMoney()));
}

TEST_F(PrepareSceneTest, RoutesSoundsAndTheSelectionMusicFlag) {
    // Built while the flag is 1: the music is left alone.
    store().setIntegerForKey(PrepareScene::kSelectMusicKey, 1);
    store().flush();
    // With the music stopped beforehand, music playing after the visit could only have been
    // started by the screen.
    audio().stopBackgroundMusic();
    visit();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // Built while it is 0: the selection music starts and 1 is flushed.
    store().setIntegerForKey(PrepareScene::kSelectMusicKey, 0);
    PrepareScene* prepare = visit();
    EXPECT_EQ(audio().musicFile(), "selected.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
    store().reloadFromDisk();
    EXPECT_EQ(store().getIntegerForKey(PrepareScene::kSelectMusicKey), 1);

    // Go: the stop comes before the click, 0 is flushed, the stage opens.
    const size_t journalBefore = audioJournal().size();
    driver.tapNode(prepare->getGoButton());
    driver.step(2);
    EXPECT_NE(screen<StageScene>(), nullptr);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    const std::vector<std::string> calls(audioJournal().begin() + static_cast<long>(journalBefore),
                                         audioJournal().end());
    // The stop is matched at the start of the entry, the click anywhere in it. Both iterators are
    // checked against the end before their positions are compared, or a missing call could pass as
    // a late one.
    const auto stop = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& call) { return call.find("stopMusic") == 0; });
    const auto click = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("click.mp3") != std::string::npos;
    });
    ASSERT_NE(stop, calls.end());
    ASSERT_NE(click, calls.end());
    EXPECT_LT(stop - calls.begin(), click - calls.begin());
    store().reloadFromDisk();
    EXPECT_EQ(store().getIntegerForKey(PrepareScene::kSelectMusicKey), 1 - 1);

    // Gacha: 0 flushed, the music plays on.
    prepare = visit();
    driver.tapNode(prepare->getGachaButton());
    driver.step(2);
    EXPECT_NE(screen<GachaScene>(), nullptr);
    EXPECT_EQ(effects().back(), "click.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    store().reloadFromDisk();
    EXPECT_EQ(store().getIntegerForKey(PrepareScene::kSelectMusicKey), 0);

    // Back, normal and read-only.
    visit();
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
    EXPECT_EQ(effects().back(), "cancel.mp3");
    // The same key press leads elsewhere in read-only mode: back to the picture book's selection
    // instead of the dungeon selection.
    visit(true);
    driver.pressBack();
    driver.step(2);
    EXPECT_NE(screen<PicturebookSelectScene>(), nullptr);
    EXPECT_EQ(effects().back(), "cancel.mp3");
}

TEST_F(PrepareSceneTest, NameAndSlotButtonsOpenTheirGridWithTheWornIdsOnlyInNormalMode) {
    ownSkills(3);
    // World 3 is needed for the centre slot, which is tapped further down.
    stage(3, 1, 1);
    UserDataController::updateOutfitLeftSkillId(2);
    UserDataController::updateOutfitRightSkillId(3);
    TemporaryItemController::insert(0, {2});
    PrepareScene* prepare = visit();
    // Read before the tap, so that the comparison does not depend on this screen still existing
    // once the grid is up.
    const int money = prepare->getMoney();
    const int power = prepare->getPlayerObject()->getPower();
    driver.tapNode(prepare->getArtsButton());
    driver.step(2);
    auto* grid = screen<ItemCollectionViewLayer>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getRequest().type, CollectionType::Arts);
    EXPECT_EQ(grid->getRequest().money, money);
    EXPECT_EQ(grid->getRequest().equippedIds, std::vector<int>{1});
    EXPECT_EQ(grid->getRequest().equippedValue, power);
    EXPECT_FALSE(grid->getRequest().isPictureBook);
    EXPECT_FALSE(grid->getRequest().isPrepareBookMode);
    EXPECT_EQ(effects().back(), "click.mp3");

    prepare = visit();
    driver.tapNode(prepare->getCenterSkillButton());
    driver.step(2);
    grid = screen<ItemCollectionViewLayer>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getRequest().type, CollectionType::SkillCenter);
    // The order is left, right, centre, and -1 stands for the empty centre slot. Skills carry no
    // attack or defence value, so the next line expects 0.
    EXPECT_EQ(grid->getRequest().equippedIds, (std::vector<int>{2, 3, -1}));
    EXPECT_EQ(grid->getRequest().equippedValue, 0);
    EXPECT_EQ(grid->getRequest().newIds, std::vector<int>{2});

    prepare = visit(true);
    // A read-only button must not even click, so the number of effects is compared and not just
    // the screen.
    const size_t effectsBefore = effects().size();
    driver.tapNode(prepare->getArtsButton());
    driver.tapNode(prepare->getArtsSmithButton());
    driver.step(2);
    EXPECT_EQ(screen<PrepareScene>(), prepare) << "read-only buttons do nothing";
    EXPECT_EQ(effects().size(), effectsBefore);
    // The getter still returns a button in read-only mode, but it was never added to the screen;
    // check the parent, not the pointer.
    EXPECT_EQ(prepare->getGoButton()->getParent(), nullptr) << "no go button";
}

TEST_F(PrepareSceneTest, TheSkillTalkInWorldOneOpensTheManualAndTheButtonsComeBack) {
    ownSkills(1);
    // The player's own volume, 0.8, is what has to come back at the end; an open talk lowers the
    // music to 0.1.
    GameApplication::getInstance()->setIsMusic(0.8f);
    PrepareScene* prepare = visit();
    TalkLayer* talk = openTalk();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getTalkId(), kSkillTalk);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.1f);
    EXPECT_TRUE(allTZButtons(prepare, false));
    // During the talk the buttons are held by being disabled, not by the touch blocker, which is
    // there by the time they are enabled again.
    EXPECT_FALSE(prepare->hasTouchBlocker());

    talk->finishTalk();
    driver.step();
    auto* manual = driver.findByType<ManualLayer>();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->getLocalZOrder(), 900);
    EXPECT_EQ(manual->getPageList(), ManualLayer::pagesFor(ManualPrepare));
    // In world 1 the manual follows the talk, and the music stays low across both: finishing the
    // talk must not raise it.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.1f) << "restored by the manual's close";
    // The buttons come back through a delayed call, so one frame after the talk is not enough.
    driver.step(6);
    EXPECT_TRUE(allTZButtons(prepare, true));
    EXPECT_TRUE(prepare->hasTouchBlocker());

    driver.tapNode(manual->getCloseButton());
    driver.step();
    EXPECT_EQ(driver.findByType<ManualLayer>(), nullptr);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.8f);
}

TEST_F(PrepareSceneTest, ATalkWithNoManualAfterItBringsTheMusicBackAtOnce) {
    ownSkills(1);
    // In world 2 no manual follows the skill talk, so nothing is left to restore the volume later
    // and the talk's end has to do it.
    stage(2, 1, 1);
    GameApplication::getInstance()->setIsMusic(0.6f);
    PrepareScene* prepare = visit();
    TalkLayer* talk = openTalk();
    ASSERT_NE(talk, nullptr);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.1f);
    talk->finishTalk();
    driver.step();
    EXPECT_EQ(driver.findByType<ManualLayer>(), nullptr);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.6f);
    // The volume is back at once, while the buttons still wait for the delayed call; the two do
    // not happen together.
    EXPECT_TRUE(enabledTZButtons(prepare).empty()) << "still waiting for the delayed call";
    driver.step(6);
    EXPECT_TRUE(allTZButtons(prepare, true));

    // A muted player stays muted while a talk is open.
    SqlConnection(DBType::User).execute("delete from talk_manage where id = 3");
    GameApplication::getInstance()->setIsMusic(0.0f);
    // The setting and the current volume both start at 0; lowering to a fixed 0.1 would make a
    // muted game audible.
    audio().setBackgroundMusicVolume(0.0f);
    visit();
    ASSERT_NE(openTalk(), nullptr);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(PrepareSceneTest, TheFirstTalkStartsTheStageAndTheDelayedCallDiesWithTheScreen) {
    // Undoes the mark from SetUp, so the visit opens the first talk.
    SqlConnection(DBType::User).execute("delete from talk_manage");
    visit();
    TalkLayer* talk = openTalk();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getTalkId(), kFirstTalk);
    talk->finishTalk();
    driver.step(2);
    EXPECT_NE(screen<StageScene>(), nullptr);
    // Leaving through the first talk stops the music, just as the go button does.
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // A talk that ends just before the screen goes: the 100 ms call must not run on a dead screen.
    markTalkSeen(kFirstTalk);
    ownSkills(1);
    stage(2, 1, 1);
    visit();
    ASSERT_NE(openTalk(), nullptr);
    openTalk()->finishTalk();
    // A single frame ends the talk but does not reach the delayed call, which is therefore still
    // pending when the scene is replaced below.
    driver.step();
    show(DungeonSelectScene::createScene());
    // Long enough for the call to come due if it had outlived its screen.
    driver.step(12);
    EXPECT_NE(screen<DungeonSelectScene>(), nullptr);
}

TEST_F(PrepareSceneTest, TheOutfitShareCarriesTheNamesTakenAtTheTapAndTheFirstCropRectangle) {
    PrepareScene* prepare = visit();
    const PrepareScene::CropRect crop = PrepareScene::getOutfitCropRect();
    const engine::Rect window = prepare->getPlayerWindow()->getBoundingBox();
    EXPECT_FLOAT_EQ(crop.width, window.size.width);
    EXPECT_FLOAT_EQ(crop.x, window.minX());
    // The crop is measured from the top edge and the window from the bottom: a window whose top is
    // at 900 gives y = 1136 - 900 = 236.
    EXPECT_FLOAT_EQ(crop.y, 1136.0f - window.maxY());

    // A failed capture posts nothing; the analytics event has gone all the same.
    const size_t eventsBefore = AppServices::argsOf("sendEvent").size();
    driver.tapNode(prepare->getShareButton());
    driver.step(3);
    EXPECT_EQ(AppServices::argsOf("sendEvent").size(), eventsBefore + 1);
    EXPECT_TRUE(AppServices::argsOf("postWithImageSize").empty());

    // The screen goes before the capture completes: the post still goes out with the tapped names.
    PixelCapture pixels(driver);
    ASSERT_TRUE(pixels.ready());
    driver.tapNode(prepare->getShareButton());
    // One frame takes the tap in but leaves the capture unfinished, so the post has to rely on
    // names stored at the tap and not on the screen.
    driver.step();
    show(DungeonSelectScene::createScene());
    driver.runUntil([] { return !AppServices::argsOf("postWithImageSize").empty(); }, 30);
    // The workers are waited for and then a few more frames run, so that a second, late post would
    // be counted below.
    engine::ScreenCapture::waitForWorkers();
    driver.step(3);
    const auto posts = AppServices::argsOf("postWithImageSize");
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_GE(posts[0].size(), 6u);
    // The clothing's name comes before the weapon's, and the text must start with them, so
    // position 0 is required.
    EXPECT_EQ(posts[0][0].find("旅人の服 と 木の剣 で冒険中！"), 0u) << posts[0][0];
    EXPECT_NE(posts[0][0].find("\niOS:" + AppServices::testSettings().shareLinkIosJapan), std::string::npos);
    EXPECT_NE(posts[0][0].find("\nAndroid:" + AppServices::testSettings().shareLinkAndroid),
              std::string::npos);

    // A later build keeps the first rectangle.
    PrepareScene::resetOutfitCropRect();
    // The comma runs the visit first and then reads the rectangle that this visit has just stored;
    // before it there is none after the reset.
    const PrepareScene::CropRect first = (visit(), PrepareScene::getOutfitCropRect());
    stage(1, 1, 1);
    visit(true);
    EXPECT_FLOAT_EQ(PrepareScene::getOutfitCropRect().y, first.y);
}

TEST_F(PrepareSceneTest, TheShareTextUsesTheDeviceLanguagesLinkAndPrintsAStrayPercentLiterally) {
    visit();
    GameApplication::getInstance()->setIsJapanese(false);
    const std::string english = PrepareScene::outfitShareText("coat", "sword");
    // The line break after the link makes the match cover the whole link, so a longer one with the
    // same start does not pass.
    EXPECT_NE(english.find("\niOS:" + AppServices::testSettings().shareLinkIosOther + "\n"),
              std::string::npos);
    GameApplication::getInstance()->setIsJapanese(true);
    // A name used as part of a printf format would have "%d" and "%n" read as conversions with no
    // matching arguments. The text has to contain them unchanged, as plain characters.
    const std::string text = PrepareScene::outfitShareText("%d%n", "剣");
    EXPECT_EQ(text.find("%d%n と 剣 で冒険中！"), 0u) << text;
}

} // namespace
