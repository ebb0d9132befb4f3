/*
 * Drives weapons through their hold poses and their attack cycle, and checks angle, place, phase
 * and the call on which a blow lands. A weapon starts in the moving hold; startAttackAction
 * switches it to the fighting hold, after which repeated calls of attack count through cool-down
 * and stroke and answer 0, 1 for a blow or 2 for a turn. The cycle advances by calls of attack,
 * while a change of hold shows on the picture after a pass of the driver. Tests therefore step the
 * driver before reading a pose, but not between attacks.
 */
#include "game/stage/actors/ArtsObject.h"

#include "HeroineTestSupport.h"

#include <vector>

namespace {

class ArtsObjectTest : public HeroineTest {
protected:
    /// A weapon whose picture is on the map, so its hold actions run.
    ArtsObject* makeArts(int artsId, bool flipped) {
        // The picture has to be on the map before the step, since the hold set at creation shows
        // through an action that runs in that pass. The reference in kept lets the raw pointer
        // outlive this method.
        engine::RefPtr<ArtsObject> made(ArtsObject::create(artsId, flipped));
        map->addChild(made->getSprite());
        kept.push_back(made);
        driver.step();
        return made.get();
    }

    /// Calls `attack` `calls` times with the enemy ahead; the 1-based calls that answered `answer`.
    static std::vector<int> callsAnswering(ArtsObject* arts, int answer, int calls, float slow = 1.0f) {
        // The count starts at the weapon's present state, not at a fresh cycle. A second use on
        // the same weapon would go on from where the first stopped.
        std::vector<int> found;
        for (int call = 1; call <= calls; ++call) {
            if (arts->attack(slow, false, 100.0f, 200.0f) == answer) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Holds a reference to each weapon made, for as long as the test runs.
    std::vector<engine::RefPtr<ArtsObject>> kept;
};

TEST_F(ArtsObjectTest, HoldsByClassFromCreationOnBothSides) {
    struct Case {
        int artsId;
        bool flipped;
        // Angles are in degrees. The flipped value is 360 minus the plain one: 35 becomes 325 and
        // 20 becomes 340. The swing keeps its positive size on both sides.
        float moveAngle, attackAngle, swing;
        // Flipping mirrors the place about x = 16, so 21 becomes 11 and 19 becomes 13, while y
        // stays at 6.
        engine::Vec2 movePlace, attackPlace;
        // The grip's offset changes sign with the flip: 0.5 + 0.1 = 0.6 becomes 0.5 - 0.1 = 0.4. A
        // grip at the centre stays at 0.5.
        float gripX;
    };
    // Weapon 1 (class 1) grips at 0.1 off centre, weapon 2 (class 2) at the centre.
    const Case cases[] = {
        {1, false, 35.0f, 20.0f, 40.0f, {21.0f, 6.0f}, {19.0f, 6.0f}, 0.6f},
        {1, true, 325.0f, 340.0f, 40.0f, {11.0f, 6.0f}, {13.0f, 6.0f}, 0.4f},
        {2, false, 90.0f, 30.0f, 80.0f, {21.0f, 6.0f}, {19.0f, 6.0f}, 0.5f},
        {2, true, 270.0f, 330.0f, 80.0f, {11.0f, 6.0f}, {13.0f, 6.0f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.artsId << " flipped " << c.flipped);
        ArtsObject* arts = makeArts(c.artsId, c.flipped);
        engine::Sprite* picture = arts->getSprite();
        EXPECT_FLOAT_EQ(picture->getRotation(), c.moveAngle) << "the moving angle shows from creation";
        EXPECT_EQ(picture->getPosition(), c.movePlace);
        EXPECT_FLOAT_EQ(picture->getAnchorPoint().x, c.gripX);
        EXPECT_EQ(picture->isFlippedX(), c.flipped);
        EXPECT_FLOAT_EQ(arts->getSwingAngle(), c.swing);
        EXPECT_EQ(arts->getMaxCoolTime(), 5);

        arts->startAttackAction();
        driver.step();
        EXPECT_FLOAT_EQ(picture->getRotation(), c.attackAngle);
        EXPECT_EQ(picture->getPosition(), c.attackPlace);
        EXPECT_EQ(arts->getAttackPhase(), ArtsObject::kPhaseCoolDown);

        arts->startMoveAction();
        driver.step();
        EXPECT_FLOAT_EQ(picture->getRotation(), c.moveAngle);
        EXPECT_EQ(arts->getAttackPhase(), ArtsObject::kPhaseCoolDown) << "walking leaves the phase";
    }
}

TEST_F(ArtsObjectTest, BlowsLandOnTheCountedCallsAndTheSwingEndsWhereItBegan) {
    // The slow factor must not move the blows: both values have to give the same call numbers.
    for (float slow : {1.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "slow " << slow);
        ArtsObject* arts = makeArts(1, false); // attack interval 30
        ASSERT_EQ(arts->getMaxAttackInterval(), 30);
        arts->startAttackAction();
        driver.step();
        engine::Sprite* picture = arts->getSprite();

        std::vector<int> blows;
        // Filled after any call that leaves the weapon in cool-down. That takes in the calls
        // before the first stroke and those after a swing, so an angle that drifted from one swing
        // to the next would show here.
        std::vector<float> coolDownRotations;
        for (int call = 1; call <= 110; ++call) {
            int result = arts->attack(slow, false, 100.0f, 200.0f);
            if (result == 1) {
                blows.push_back(call);
                // The fighting angle 20 plus the swing of 40 gives 60 at the moment of the blow.
                EXPECT_NEAR(picture->getRotation(), 60.0f, 0.001f) << "the stroke turns through 40";
            }
            if (arts->getAttackPhase() == ArtsObject::kPhaseCoolDown) {
                coolDownRotations.push_back(picture->getRotation());
            }
        }
        // The first blow comes on call 16 and the next ones 47 calls apart: 16 + 47 = 63 and 63 +
        // 47 = 110. The loop ends exactly on the third.
        EXPECT_EQ(blows, (std::vector<int>{16, 63, 110}));
        for (float rotation : coolDownRotations) {
            EXPECT_NEAR(rotation, 20.0f, 0.001f) << "each cool-down starts back at the fighting angle";
        }
    }
}

TEST_F(ArtsObjectTest, ShortIntervalsStrikeOnTheSixthCallWithoutAStroke) {
    for (int artsId : {3, 4, 5}) { // intervals 0, 1, 2
        SCOPED_TRACE(testing::Message() << "weapon " << artsId);
        ArtsObject* arts = makeArts(artsId, false);
        arts->startAttackAction();
        driver.step();
        float before = arts->getSprite()->getRotation();
        // Five calls of cool-down pass first, so the sixth is the earliest that can strike.
        std::vector<int> blows = callsAnswering(arts, 1, 6);
        EXPECT_EQ(blows, std::vector<int>{6});
        EXPECT_FLOAT_EQ(arts->getSprite()->getRotation(), before) << "no stroke step";
    }
}

TEST_F(ArtsObjectTest, AnEnemyBehindTurnsHerWhenTheCoolDownEnds) {
    struct Case {
        bool facingLeft;
        float playerX, enemyX;
        // Behind means the enemy's x is smaller while she faces right, or greater while she faces
        // left. Equal x counts as ahead, whichever way she faces.
        bool behind;
    };
    const Case cases[] = {
        {false, 200.0f, 100.0f, true}, {false, 100.0f, 200.0f, false}, {true, 100.0f, 200.0f, true},
        {true, 200.0f, 100.0f, false}, {false, 150.0f, 150.0f, false}, {true, 150.0f, 150.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "facing left " << c.facingLeft << " at " << c.playerX << " enemy " << c.enemyX);
        ArtsObject* arts = makeArts(1, c.facingLeft);
        arts->startAttackAction();
        std::vector<int> answers;
        for (int call = 1; call <= 10; ++call) {
            // The facing passed in stays the same after an answer of 2. The weapon only reports
            // that a turn is due, so the next cool-down ends with the same report.
            answers.push_back(arts->attack(1.0f, c.facingLeft, c.playerX, c.enemyX));
        }
        if (c.behind) {
            // The fifth call ends the cool-down and reports the turn, which restarts five more calls.
            EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 2}));
            EXPECT_EQ(arts->getAttackPhase(), ArtsObject::kPhaseCoolDown);
        } else {
            // With the enemy ahead the cool-down gives way to the stroke, and ten calls are too
            // few to reach the blow on call 16.
            EXPECT_EQ(answers, (std::vector<int>(10, 0)));
            EXPECT_EQ(arts->getAttackPhase(), ArtsObject::kPhaseStroke);
        }
    }
}

TEST_F(ArtsObjectTest, MirroredSwingTurnsTheOtherWay) {
    ArtsObject* arts = makeArts(1, true);
    arts->startAttackAction();
    driver.step();
    ASSERT_FLOAT_EQ(arts->getSprite()->getRotation(), 340.0f);
    // Used here just to make 16 calls, which stops the weapon on its first blow. The mirrored
    // stroke subtracts the swing: 340 - 40 = 300.
    callsAnswering(arts, 1, 16);
    EXPECT_NEAR(arts->getSprite()->getRotation(), 300.0f, 0.001f);
}

TEST_F(ArtsObjectTest, AMissingRowOrPictureStillGivesAUsableWeapon) {
    // Weapon 6 has a row, so its name is still read, but no picture. Number 404 has no row, and
    // its figures stay 0.
    ArtsObject* pictureless = makeArts(6, false);
    ASSERT_NE(pictureless->getSprite(), nullptr);
    EXPECT_EQ(pictureless->getArtsName(), "絵のない剣");

    ArtsObject* missing = makeArts(404, false);
    ASSERT_NE(missing->getSprite(), nullptr);
    EXPECT_EQ(missing->getPower(), 0);
    EXPECT_EQ(missing->getMaxAttackInterval(), 0);
    missing->startAttackAction();
    EXPECT_EQ(callsAnswering(missing, 1, 6), std::vector<int>{6}) << "interval 0: the no-stroke timing";
}

TEST_F(ArtsObjectTest, TheRowIsCopied) {
    ArtsObject* axe = makeArts(2, false);
    // These figures restate weapon 2's row, so a change to that row has to be repeated here.
    EXPECT_EQ(axe->getPower(), 20);
    EXPECT_EQ(axe->getArtsName(), "試しの斧");
    EXPECT_EQ(axe->getHitRate(), 90);
    EXPECT_EQ(axe->getDamageMinRate(), 90);
    EXPECT_EQ(axe->getDamageMaxRate(), 110);
    EXPECT_EQ(axe->getAttribute(), 0);
    EXPECT_EQ(axe->getSpecific(), 1005);
    EXPECT_FLOAT_EQ(axe->getSpecificUp(), 2.0f);
    EXPECT_EQ(axe->getCriticalhitRate(), 0);
    EXPECT_EQ(axe->getDeathHit(), 10);
}

} // namespace
