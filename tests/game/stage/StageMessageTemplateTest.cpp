// The box message takes its text from the string table as a template: its one "%s" gets the item's
// title and every other "%" sequence is shown as it stands. Its own test program, because the string
// table is read once per process.
#include "StageTestSupport.h"

namespace {

class StageMessageTemplateTest : public StageTest {
protected:
    StageMessageTemplateTest() : StageTest("\"STAGE_GET_MESSAGE\" = \"%s|%d|%n|%s\";\n") {}
};

} // namespace

TEST_F(StageMessageTemplateTest, PrintfSequencesInTheTableAreShownLiterally) {
    StageMapFixture map = corridor();
    map.object("set_Box", tmxX(6), tmxY(9), 0, 0,
               {{"box_id", "1"}, {"kind", "3"}, {"money_from", "10"}, {"money_to", "11"}});
    writeMap(map);
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(
        driver.runUntil([stage] { return !stage->getSystemLayer()->getShownMessages().empty(); }, 90));
    ASSERT_EQ(stage->getFoundMoney().size(), 1u);
    EXPECT_EQ(stage->getSystemLayer()->getShownMessages()[0].texts[0],
              std::to_string(stage->getFoundMoney()[0].money) + "|%d|%n|%s");
}
