/*
 * Checks treasure boxes from creation to opening: where their pictures stand, what they hold, and
 * what appears when they open. A box settles its content when it is created, so a test forces the
 * random rolls before calling addBox; the plus value is the exception and is rolled on request.
 * Opening goes through isCollision, which answers true for the touch that opens the box and
 * animates the item, or through openBox, which shows a still view and leaves the opened state
 * alone. The item's picture hangs below the box's picture, where the tests look for it.
 */
#include "game/stage/actors/BoxObject.h"

#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorTestSupport.h"

#include <string>

namespace {

class BoxObjectTest : public ActorTest {
protected:
    BoxObjectTest() {
        // The sheets come first and the lottery tables after them, and both must be ready before a
        // box is created, because creation looks up the item or draws a row.
        loadStageSheets(1);
        app.buildLotteryTables();
    }

    BoxObject* addBox(int kind, int itemId, int moneyMin = 0, int moneyMax = 0, float rate = 1.0f,
                      bool openedBefore = false, int world = 1) {
        // The world matters for the plus roll and the rate for money. The defaults give world 1,
        // unscaled money and a box not opened before.
        BoxObject* box =
            BoxObject::create(world, rate, 7, kind, itemId, kBoxPoint, moneyMin, moneyMax, openedBefore);
        map->addChild(box);
        return box;
    }

    static engine::Sprite* itemPicture(BoxObject* box) {
        // The result is null while the box's picture has no picture below it, as before opening or
        // when the content has no file.
        auto pictures = box->getBoxSprite()->getChildrenOfType<engine::Sprite>();
        return pictures.empty() ? nullptr : pictures.front();
    }

    /// Whether `picture` shows the picture file `name` (the cache keys files by their full path).
    static bool showsFile(const engine::Sprite* picture, const std::string& name) {
        // Comparing from the slash on keeps a longer file name with the same ending from matching.
        // For "money.png" (9 characters) shown as "a/money.png" (11), the comparison starts at 11
        // - 9 - 1 = 1. The size test comes first so that this subtraction cannot wrap below zero;
        // a bare name without a folder does not match.
        std::string shown = picture->getPictureName();
        return shown.size() > name.size() &&
               shown.compare(shown.size() - name.size() - 1, std::string::npos, "/" + name) == 0;
    }

    static constexpr engine::Vec2 kBoxPoint{200.0f, 300.0f};
};

TEST_F(BoxObjectTest, BoxPictureAndNewMarkStandOnTheMapPoint) {
    BoxObject* box = addBox(BoxObject::kKindSkill, 1);
    EXPECT_EQ(box->getPosition(), engine::Vec2()) << "the node stays at the map's origin";
    engine::Sprite* picture = box->getBoxSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "box_0_closed.png");
    float w = picture->getContentSize().width;
    // The picture starts at the map point and reaches right from it by half its unscaled width,
    // and it stands 10 below the point.
    EXPECT_EQ(picture->getPosition(), engine::Vec2(200.0f + w / 2.0f, 290.0f));
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.5f, 0.14f));
    EXPECT_EQ(picture->getScale(), 2.3f);
    EXPECT_EQ(picture->getLocalZOrder(), 1);

    engine::Sprite* mark = box->getNewMarkSprite();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPictureName(), "box_new_effect.png");
    EXPECT_EQ(mark->getPosition(), picture->getPosition());
    EXPECT_EQ(mark->getAnchorPoint(), engine::Vec2(0.5f, 0.17f));
    EXPECT_EQ(mark->getLocalZOrder(), 0);
    // A quarter second is 15 passes at 60 a second; the sixteenth is the pass in which the fade
    // starts. The way back needs just 15, as the action is already running.
    driver.step(16); // a quarter second: faded out
    EXPECT_EQ(mark->getOpacity(), 0);
    driver.step(15); // and in again
    EXPECT_EQ(mark->getOpacity(), 255);

    // A box opened before gets no mark at all, rather than a hidden one.
    EXPECT_EQ(addBox(BoxObject::kKindSkill, 1, 0, 0, 1.0f, true)->getNewMarkSprite(), nullptr);
}

TEST_F(BoxObjectTest, ContentComesFromTheCatalogueRowOfItsKind) {
    struct Case {
        int kind;
        int itemId;
        std::string fileName;
        std::string name;
    };
    const Case cases[] = {
        {BoxObject::kKindSkill, 1, "skill_001.png", "ひつじの声"},
        {BoxObject::kKindWeapon, 156, "arts_156.png", "竜の鎌"},
        {BoxObject::kKindArmour, 43, "protector_043.png",
         "呪術師の衣"}, // the item picture, not the heroine's
        {BoxObject::kKindRelic, 900, "ooparts_900.png", "幸運のコイン"},
        {9, 1, "", ""},
    };
    for (const Case& c : cases) {
        BoxObject* box = addBox(c.kind, c.itemId);
        EXPECT_EQ(box->getKind(), c.kind);
        EXPECT_EQ(box->getItemId(), c.itemId);
        EXPECT_EQ(box->getFileName(), c.fileName) << c.kind;
        EXPECT_EQ(box->getItemName(), c.name) << c.kind;
        EXPECT_EQ(box->getMoney(), 0);
        EXPECT_FALSE(box->getIsRandom());
    }
}

TEST_F(BoxObjectTest, MoneyRollNeverReachesTheMaximumAndTruncatesItsRate) {
    struct Case {
        // The amount is (minimum + roll mod (maximum - minimum)) times the rate, with the fraction
        // cut off after the multiplication. For 0..10 at rate 3.5, roll 13 gives 13 mod 10 = 3,
        // then 10.5, then 10. Where the maximum does not exceed the minimum, the minimum is used,
        // which also avoids a division by zero or a negative span.
        int moneyMin;
        int moneyMax;
        float rate;
        uint32_t roll;
        int money;
    };
    const Case cases[] = {
        {100, 101, 1.5f, 12345, 150}, // a span of one: always the minimum
        {100, 50, 1.5f, 12345, 150},  // no span: the minimum
        {100, 100, 2.0f, 7, 200},     //
        {0, 10, 3.5f, 3, 10},         // 10.5 truncated
        {0, 10, 3.5f, 13, 10},        // the roll wraps within the span
        {10000, 10001, 1.5f, 0, 15000},
    };
    for (const Case& c : cases) {
        // The roll is forced before creation because the amount is drawn there; forcing it
        // afterwards would have no effect on this box.
        forceRolls({c.roll});
        BoxObject* box = addBox(BoxObject::kKindMoney, 0, c.moneyMin, c.moneyMax, c.rate);
        EXPECT_EQ(box->getMoney(), c.money) << c.moneyMin << ".." << c.moneyMax << " r " << c.roll;
        EXPECT_EQ(box->getItemName(), std::to_string(c.money));
        EXPECT_EQ(box->getFileName(), "money.png");
        EXPECT_EQ(box->getKind(), BoxObject::kKindMoney);
    }
}

TEST_F(BoxObjectTest, RandomBoxDrawsOneRowOfItsGroup) {
    struct Case {
        int group;
        // Taken modulo 100 and matched against the shares of the group's rows. In group 1, 29
        // still falls to money and 30 already to the relic, so this pair pins the boundary between
        // the two.
        uint32_t draw;
        // A second roll, used when the drawn row is money. It yields 10005 at roll 5 and 99999 at
        // roll 69999, before the rate of 2 doubles it.
        uint32_t moneyRoll;
        int kind;
        int itemId;
        int money;
        std::string name;
    };
    const Case cases[] = {
        {1, 29, 5, BoxObject::kKindMoney, 1, 10005 * 2, std::to_string(10005 * 2)},
        {1, 30, 0, BoxObject::kKindRelic, 900, 0, "幸運のコイン"},
        {1, 99, 0, BoxObject::kKindArmour, 43, 0, "呪術師の衣"},
        {1, 70 + 100 * 7, 0, BoxObject::kKindWeapon, 156, 0, "竜の鎌"}, // only r mod 100 counts
        {2, 0, 69999, BoxObject::kKindMoney, 2, 99999 * 2, std::to_string(99999 * 2)},
        {3, 0, 0, BoxObject::kKindRandom, 3, 0, ""}, // a group without rows
    };
    for (const Case& c : cases) {
        // The order matters: the first roll picks the row and the second sets the amount.
        forceRolls({c.draw, c.moneyRoll});
        // For a random box the item id carries the group number, and the money bounds are left at
        // 0 because the amount comes from the drawn row. A group without rows leaves kind and id
        // as they were passed in.
        BoxObject* box = addBox(BoxObject::kKindRandom, c.group, 0, 0, 2.0f);
        EXPECT_TRUE(box->getIsRandom());
        EXPECT_EQ(box->getKind(), c.kind) << "group " << c.group << " r " << c.draw;
        EXPECT_EQ(box->getItemId(), c.itemId) << "group " << c.group << " r " << c.draw;
        EXPECT_EQ(box->getMoney(), c.money) << "group " << c.group << " r " << c.draw;
        EXPECT_EQ(box->getItemName(), c.name) << "group " << c.group << " r " << c.draw;
        // The kind changes to that of the drawn row, but the picture stays that of a random box,
        // so its look does not give the content away.
        EXPECT_EQ(box->getBoxSprite()->getPictureName(), "box_5_closed.png");
    }
}

TEST_F(BoxObjectTest, PlusRollFollowsTheWorldsBounds) {
    struct Case {
        // The roll counts modulo 1000, so 1000 gives the same as 0. The pairs 99 and 100, and 399
        // and 400, sit on both sides of a boundary: world 1 drops from 1 to 0 at 100, and world 3
        // from 1 to 0 at 400.
        uint32_t roll;
        int world1;
        int world2;
        int world3;
    };
    const Case cases[] = {
        {0, 10, 10, 10}, {99, 1, 3, 4}, {100, 0, 2, 4}, {399, 0, 0, 1}, {400, 0, 0, 0}, {1000, 10, 10, 10},
    };
    BoxObject* boxes[] = {addBox(BoxObject::kKindWeapon, 156, 0, 0, 1.0f, false, 1),
                          addBox(BoxObject::kKindWeapon, 156, 0, 0, 1.0f, false, 2),
                          addBox(BoxObject::kKindWeapon, 156, 0, 0, 1.0f, false, 3),
                          addBox(BoxObject::kKindWeapon, 156, 0, 0, 1.0f, false, 5)};
    for (const Case& c : cases) {
        // One forced roll has to serve the four calls below, since each getPlus draws for itself.
        forceRolls({c.roll});
        EXPECT_EQ(boxes[0]->getPlus(), c.world1) << c.roll;
        EXPECT_EQ(boxes[1]->getPlus(), c.world2) << c.roll;
        EXPECT_EQ(boxes[2]->getPlus(), c.world3) << c.roll;
        EXPECT_EQ(boxes[3]->getPlus(), c.world1) << "any other world is world 1";
    }
    // Each call rolls anew.
    forceRolls({0, 999});
    EXPECT_EQ(boxes[0]->getPlus(), 10);
    EXPECT_EQ(boxes[0]->getPlus(), 0);
}

TEST_F(BoxObjectTest, FirstTouchOpensTheBoxAndTheItemRisesAndFades) {
    BoxObject* box = addBox(BoxObject::kKindSkill, 1);
    engine::Rect area = box->getBoxSprite()->getBoundingBox();
    // This area ends 1 short of the box's left edge: it starts 11 to the left and is 10 wide. The
    // next one starts 10 to the left, so its right edge lies exactly on the box's.
    engine::Rect away(area.minX() - 11.0f, area.minY(), 10.0f, 10.0f);
    engine::Rect touching(area.minX() - 10.0f, area.minY(), 10.0f, 10.0f);
    EXPECT_FALSE(box->isCollision(away));
    EXPECT_NE(box->getNewMarkSprite(), nullptr);

    EXPECT_TRUE(box->isCollision(touching)) << "an edge contact opens";
    EXPECT_TRUE(box->getIsOpened());
    EXPECT_EQ(box->getNewMarkSprite(), nullptr);
    EXPECT_EQ(box->getChildrenCount(), 1u) << "the mark is gone";
    EXPECT_EQ(box->getBoxSprite()->getPictureName(), "box_0_opened.png");
    // A reference of its own is needed here, because the item leaves the tree when its animation
    // ends and is still read after that.
    engine::RefPtr<engine::Sprite> item = itemPicture(box);
    ASSERT_TRUE(item);
    engine::Size boxSize = box->getBoxSprite()->getContentSize();
    EXPECT_TRUE(showsFile(item.get(), "skill_001.png")) << item->getPictureName();
    EXPECT_EQ(item->getScale(), 0.5f);
    // The place is relative to the box's picture: the middle across and two thirds of the way up.
    // The rise then adds one full box height.
    EXPECT_EQ(item->getPosition(), engine::Vec2(boxSize.width / 2.0f, 2.0f * boxSize.height / 3.0f));
    EXPECT_FALSE(box->isCollision(touching)) << "a box opens once";

    // One pass to start and 30 for half a second of rising. With the 89 and the 1 below, that
    // makes 121 passes, or 1 + 120 for two seconds, and the item must still be there on the last
    // pass but one.
    driver.step(31); // risen
    EXPECT_NEAR(item->getPositionY(), 2.0f * boxSize.height / 3.0f + boxSize.height, 1e-3f);
    driver.step(89);
    EXPECT_EQ(item->getParent(), box->getBoxSprite());
    driver.step(1); // 2.0 s after opening
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(item->getOpacity(), 0);
}

TEST_F(BoxObjectTest, ItemPictureScaleByKind) {
    struct Case {
        int kind;
        int itemId;
        float scale;
    };
    for (const Case& c : {Case{BoxObject::kKindWeapon, 156, 1.0f}, Case{BoxObject::kKindArmour, 43, 1.0f},
                          Case{BoxObject::kKindRelic, 900, 1.0f}, Case{BoxObject::kKindMoney, 0, 1.0f}}) {
        // Equal bounds fix the money at 5 without depending on a roll. The other kinds ignore
        // them.
        BoxObject* box = addBox(c.kind, c.itemId, 5, 5);
        ASSERT_TRUE(box->isCollision(box->getBoxSprite()->getBoundingBox()));
        engine::Sprite* item = itemPicture(box);
        ASSERT_NE(item, nullptr) << c.kind;
        EXPECT_EQ(item->getScale(), c.scale);
        EXPECT_TRUE(showsFile(item, box->getFileName())) << item->getPictureName();
        EXPECT_EQ(box->getBoxSprite()->getPictureName(), "box_" + std::to_string(c.kind) + "_opened.png");
    }
}

TEST_F(BoxObjectTest, BoxOpenedBeforeAndRandomBoxesOpenAllTheSame) {
    // The flag takes away the mark but not the content: the box still opens on touch and shows its
    // item.
    BoxObject* seen = addBox(BoxObject::kKindRelic, 900, 0, 0, 1.0f, true);
    EXPECT_TRUE(seen->isCollision(seen->getBoxSprite()->getBoundingBox()));
    EXPECT_EQ(seen->getBoxSprite()->getPictureName(), "box_4_opened.png");
    EXPECT_NE(itemPicture(seen), nullptr);

    forceRolls({30}); // relic 900 from group 1
    BoxObject* random = addBox(BoxObject::kKindRandom, 1);
    ASSERT_EQ(random->getKind(), BoxObject::kKindRelic);
    EXPECT_TRUE(random->isCollision(random->getBoxSprite()->getBoundingBox()));
    // Opening keeps to the random box's picture even though the kind is now a relic, whose own box
    // would be number 4.
    EXPECT_EQ(random->getBoxSprite()->getPictureName(), "box_5_opened.png");
}

TEST_F(BoxObjectTest, OutlandishBoxesStillOpenOnceAndReportThemselves) {
    long problems = engine::Log::problemCount();
    BoxObject* unknownItem = addBox(BoxObject::kKindWeapon, 424242);
    // The problem is logged at creation, when the lookup finds no row, and not at the later touch.
    EXPECT_EQ(engine::Log::problemCount(), problems + 1);
    EXPECT_EQ(unknownItem->getItemName(), "");
    EXPECT_TRUE(unknownItem->isCollision(unknownItem->getBoxSprite()->getBoundingBox()));
    EXPECT_EQ(itemPicture(unknownItem), nullptr) << "no picture without a file";
    EXPECT_EQ(unknownItem->getItemId(), 424242);

    BoxObject* unknownKind = addBox(9, 1);
    // An unknown kind borrows the random box's picture, closed and opened, while getKind still
    // answers 9.
    EXPECT_EQ(unknownKind->getBoxSprite()->getPictureName(), "box_5_closed.png");
    EXPECT_TRUE(unknownKind->isCollision(unknownKind->getBoxSprite()->getBoundingBox()));
    EXPECT_EQ(unknownKind->getBoxSprite()->getPictureName(), "box_5_opened.png");
    EXPECT_EQ(unknownKind->getKind(), 9);
    EXPECT_FALSE(unknownKind->isCollision(unknownKind->getBoxSprite()->getBoundingBox()));
}

TEST_F(BoxObjectTest, ViewerShowsTheBoxOpenWithTheItemsName) {
    forceRolls({0});
    BoxObject* money = addBox(BoxObject::kKindMoney, 0, 10, 20);
    // Unlike a touch, this places the item at its final spot at once and adds a label. For money
    // the label reads "Gold" instead of the amount.
    money->openBox();
    EXPECT_EQ(money->getBoxSprite()->getPictureName(), "box_3_opened.png");
    engine::Sprite* item = itemPicture(money);
    ASSERT_NE(item, nullptr);
    engine::Size boxSize = money->getBoxSprite()->getContentSize();
    EXPECT_EQ(item->getPosition(), engine::Vec2(boxSize.width / 2.0f, boxSize.height));
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u) << "no animation";
    auto labels = money->getBoxSprite()->getChildrenOfType<engine::Label>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "Gold");
    EXPECT_EQ(labels[0]->getFontSize(), 12.0f);
    EXPECT_EQ(labels[0]->getLocalZOrder(), 1);
    // An item 20 high and a label 12 high put the label 12 + 6 = 18 above the item's position, so
    // it keeps clear of the picture whatever the height of either.
    EXPECT_FLOAT_EQ(labels[0]->getPositionY(), item->getPositionY() + 0.6f * item->getContentSize().height +
                                                   labels[0]->getContentSize().height / 2.0f);
    EXPECT_NE(money->getNewMarkSprite(), nullptr) << "the mark is left as it is";
    EXPECT_FALSE(money->getIsOpened());

    BoxObject* weapon = addBox(BoxObject::kKindWeapon, 156);
    weapon->openBox();
    EXPECT_EQ(weapon->getBoxSprite()->getChildrenOfType<engine::Label>().at(0)->getString(), "竜の鎌");
}

} // namespace
