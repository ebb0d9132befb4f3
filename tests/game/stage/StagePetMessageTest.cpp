// The pet's skill: which of its texts a tap shows, by the roll and the heroine's look, and the heart
// that comes with the rare ones.
#include "StageCatalogueRows.h"
#include "StageTestSupport.h"
#include "game/app/LocalizedString.h"
#include "game/data/UserDataController.h"

namespace {

// Taps the pet's skill button under a fixed random roll and checks the one message the HUD adds,
// together with the heart mark and its heal. Each case writes the heroine's look before it opens a
// new stage, then sets her hit points and the roll just before the tap.
class StagePetMessageTest : public StageTest {};

} // namespace

TEST_F(StagePetMessageTest, OneRollInTenPicksARareTextOfHerLookAndRaisesTheHeart) {
    struct Case {
        int look;
        uint32_t roll;
        const char* key;
        bool heart;
    };
    // The rows agree with a roll taken modulo 100: 9 and 109 both give text 9, while 199 comes to
    // 99 and gets the common text, which both looks share.
    const Case cases[] = {
        {0, 3, "SKILL_Loaghtan_MESSAGE3", true},   {1, 3, "SKILL_Loaghtan_MESSAGE_2_3", true},
        {0, 9, "SKILL_Loaghtan_MESSAGE9", true},   {1, 109, "SKILL_Loaghtan_MESSAGE_2_9", true},
        {0, 10, "SKILL_Loaghtan_MESSAGE", false},  {1, 10, "SKILL_Loaghtan_MESSAGE", false},
        {0, 199, "SKILL_Loaghtan_MESSAGE", false},
    };
    UserDataController::updateOutfitLeftSkillId(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << " roll " << c.roll);
        stage_rows::setRecord("character = " + std::to_string(c.look));
        writeMap(corridor(60));
        StageScene* stage = openAndPlay();
        ASSERT_NE(stage, nullptr);
        PlayerObject* heroine = stage->getPlayer();
        // Starting from one hit point leaves room for the heal, so its effect can be seen in the
        // last check.
        heroine->setHp(1);
        SystemLayer* hud = stage->getSystemLayer();
        size_t shown = hud->getShownMessages().size();

        fixRolls(c.roll); // the roll is the pet's one draw of the frame
        ASSERT_TRUE(driver.tapNode(hud->getSkillButton(1)));
        driver.step();
        // The fixed roll is dropped here so that the next case opens its stage without it.
        RandomSource::setSource({});

        ASSERT_EQ(hud->getShownMessages().size(), shown + 1);
        const SystemLayer::MessageRecord& message = hud->getShownMessages().back();
        EXPECT_EQ(message.files, (std::vector<std::string>{"skill_001.png"}));
        EXPECT_EQ(message.types, (std::vector<int>{0}));
        std::string expected = LocalizedString(c.key, "");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(message.texts, (std::vector<std::string>{expected}));
        EXPECT_EQ(heroine->getMark()->isVisible(), c.heart);
        EXPECT_EQ(heroine->getHp() > 1, c.heart) << "the heart's small heal";
    }
}
