/*
 * Checks a stage monster from setup through walking and fighting to death. A monster is created
 * from its fixture row and put on the map, then startAttackAction opens the battle, after which
 * attack is called once a frame and says on which calls a blow lands. Blows against the monster go
 * through hit with the random roll fixed beforehand, so damage, number, sound and HP bar can be
 * foretold. Death takes two calls: hit reports it, and startDeadAction then plays it. Where
 * pictures or actions change with time, the driver is stepped as well.
 */
#include "game/stage/actors/MonsterObject.h"

#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/data/SqlConnection.h"
#include "game/stage/actors/ActorTestSupport.h"
#include "game/stage/actors/CountObject.h"
#include "game/stage/actors/HpObject.h"
#include "game/stage/actors/SimpleGaugeObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fixture monsters (fixtures/actor_rows.sql), all on the 40 x 60 fixture frames "fx_monster_*".
constexpr int kLunger = 99001; // hp 15, defence 2, attack_type 1, cooltime 30, three idle frames, patrols 40
// A cooltime of 0 is treated as 1, so this monster waits just as long as kStander.
constexpr int kRecoiler = 99002; // hp 100, defence 0, attack_type 2, cooltime 0, a still picture
// The row's scale is multiplied by the monsters' common 2.3, so this one stands at 1.15.
constexpr int kStander = 99003;  // hp 100, attack_type 3, cooltime 1, scale 0.5, anchor y 0.25, attribute 2

// Rolls of the hit test with a hit rate of 0 against no evasion: threshold 7150 of 10000.
constexpr uint32_t kHitRoll = 0;
// The highest roll of the range, well past the threshold, so it misses for certain; the lowest one
// hits.
constexpr uint32_t kMissRoll = 9999;

class MonsterObjectTest : public ActorTest {
protected:
    // Defaults give a plain monster with its row's values unchanged. The map holds the monster
    // from here on, and the pointer handed back is for looking at it.
    MonsterObject* addMonster(int id, bool mirrored = false, const std::string& kind = "Normal",
                              float powerRate = 1.0f, float rewardRate = 1.0f) {
        MonsterObject* monster =
            MonsterObject::create(powerRate, rewardRate, kind, id, kMonsterPoint, mirrored);
        map->addChild(monster);
        return monster;
    }

    /// The calls of `attack` that land a blow among the first `calls`.
    static std::vector<int> blowCalls(MonsterObject* monster, int calls) {
        // Calls are numbered from 1 within this run, not within the battle. The monster's own
        // counters go on between runs, so a second run picks up the cycle where the first one left
        // it.
        std::vector<int> blows;
        for (int call = 1; call <= calls; ++call) {
            if (monster->attack()) {
                blows.push_back(call);
            }
        }
        return blows;
    }

    /// A blow with plain values: power, no attribute, no specific, no critical.
    bool strike(MonsterObject* monster, int power, uint32_t roll, int attribute = 0, int specific = 0,
                float specificUp = 1.0f, bool critical = false, bool deathBlow = false) {
        // The roll has to be in place before hit is called. The result is true when the monster
        // has no HP left after the blow.
        forceRolls({roll});
        return monster->hit(map, power, 0, 100, 100, attribute, specific, specificUp, critical, deathBlow);
    }

    // The newest number is the last child of its kind. Older ones may still be flying, so taking
    // the first would read the number of an earlier blow.
    HpObject* lastNumber() const {
        auto numbers = map->getChildrenOfType<HpObject>();
        return numbers.empty() ? nullptr : numbers.back();
    }

    static constexpr engine::Vec2 kMonsterPoint{100.0f, 200.0f};
};

// The power rate of 10 multiplies the fighting values, so 15 HP become 150 and a defence of 2
// becomes 20. The reward rate of 2 applies to experience and money alone.
TEST_F(MonsterObjectTest, SetupScalesTheRowAndStandsThePicture) {
    MonsterObject* monster = addMonster(kLunger, false, "Normal", 10.0f, 2.0f);
    EXPECT_EQ(monster->getMonsterData().hp, 150);
    EXPECT_EQ(monster->getCurrentHp(), 150);
    EXPECT_EQ(monster->getAttackPoint(), 40);
    EXPECT_EQ(monster->getSpecialAttack(), 50);
    EXPECT_EQ(monster->getMonsterData().defense, 20);
    EXPECT_EQ(monster->getExp(), 6);
    EXPECT_EQ(monster->getMoney(), 14);
    EXPECT_EQ(monster->getMonsterId(), kLunger);
    EXPECT_EQ(monster->getMoveType(), 1);
    EXPECT_FALSE(monster->getIsBoss());
    EXPECT_FALSE(monster->getIsBigBoss());
    EXPECT_EQ(monster->getfplayspeed(), 1.0f);

    engine::Sprite* picture = monster->getSprite();
    // Half of the 40 wide frame is added to the point's 100. The scale of 2.3 is left out here,
    // although the picture is drawn with it.
    EXPECT_EQ(picture->getPosition(), engine::Vec2(120.0f, 200.0f)) << "x + half the unscaled width";
    // Walking changes movePos first and the picture follows, so the two must start out equal.
    EXPECT_EQ(monster->movePos, picture->getPosition());
    EXPECT_EQ(picture->getScale(), 2.3f);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_FALSE(monster->getFlippedX());

    MonsterObject* small = addMonster(kStander, true, "Boss");
    EXPECT_FLOAT_EQ(small->getSprite()->getScale(), 0.5f * 2.3f);
    EXPECT_EQ(small->getSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0.25f));
    EXPECT_TRUE(small->getFlippedX());
    EXPECT_TRUE(small->getIsBoss());
    EXPECT_TRUE(addMonster(kStander, false, "BigBoss")->getIsBigBoss());
}

// A monster without idle frames shows its still picture. The lunger changes frame every six steps,
// so it is looked at after steps 1, 7, 13 and 19, the last being the first frame again.
TEST_F(MonsterObjectTest, IdlePictureCyclesItsFramesUntilTheBattleFreezesIt) {
    EXPECT_EQ(addMonster(kRecoiler)->getSprite()->getPictureName(), "fx_monster_stand.png");

    MonsterObject* monster = addMonster(kLunger);
    engine::Sprite* picture = monster->getSprite();
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        driver.step(i == 0 ? 1 : 6);
        seen.push_back(picture->getPictureName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"fx_monster_stand_0.png", "fx_monster_stand_1.png",
                                              "fx_monster_stand_2.png", "fx_monster_stand_0.png"}));
    driver.step(6);
    monster->startAttackAction(300.0f);
    std::string frozen = picture->getPictureName();
    // Thirty steps are five frame changes. Five is not a multiple of the three frames, so a cycle
    // still running would show another picture here.
    driver.step(30);
    EXPECT_EQ(picture->getPictureName(), frozen);
}

// The setting is stored before the monster is made, so that its setup can find it. The factor
// applies to patrol and approach steps alike: 2 x 0.65 = 1.3 points.
TEST_F(MonsterObjectTest, SlowPlaySpeedSettingSlowsTheMonster) {
    SqlConnection(DBType::User).execute("update user_data set playspeed = 0");
    MonsterObject* monster = addMonster(kLunger);
    EXPECT_EQ(monster->getfplayspeed(), 0.65f);
    EXPECT_FLOAT_EQ(monster->getAddMoveX(false, false), 2.0f * 0.65f);
    EXPECT_FLOAT_EQ(monster->getAddMoveApproach(false, MONSTER_MOVE_TYPE_LEFT), -2.0f * 0.65f);
}

// The step is signed by the facing, and a caller just adds it to movePos. On a held screen a
// patrol step shrinks to a quarter, 0.5 of 2, but an approach step to half, 1 of 2.
TEST_F(MonsterObjectTest, StepsFollowTheFacingAndTheHeldScreen) {
    MonsterObject* monster = addMonster(kLunger);
    struct Case {
        bool slow;
        float right; // the step when facing right; facing left gives its negative
    };
    for (const Case& c : {Case{false, 2.0f}, Case{true, 0.5f}}) {
        monster->getSprite()->setFlippedX(false);
        EXPECT_EQ(monster->getAddMoveX(c.slow, false), c.right);
        monster->getSprite()->setFlippedX(true);
        EXPECT_EQ(monster->getAddMoveX(c.slow, false), -c.right);
    }
    // The loop leaves the monster facing left, so a turn gives a positive step in the same call
    // and the picture faces right afterwards.
    EXPECT_EQ(monster->getAddMoveX(false, true), 2.0f) << "the turn flag reverses at once";
    EXPECT_FALSE(monster->getFlippedX());

    // The approach takes its direction from the argument and turns the picture to match, whatever
    // way the monster faced before.
    EXPECT_EQ(monster->getAddMoveApproach(true, MONSTER_MOVE_TYPE_LEFT), -1.0f);
    EXPECT_TRUE(monster->getFlippedX()) << "approaching the left mirrors";
    EXPECT_EQ(monster->getAddMoveApproach(false, MONSTER_MOVE_TYPE_RIGHT), 2.0f);
    EXPECT_FALSE(monster->getFlippedX());
}

// The distance must be passed, not just reached: after 20 steps the monster has walked exactly 40
// and goes on.
TEST_F(MonsterObjectTest, PatrolTurnsOnTheStepAfterPassingItsDistance) {
    MonsterObject* monster = addMonster(kLunger); // 2 points a step, turning past 40
    std::vector<int> turns;
    bool left = monster->getFlippedX();
    for (int frame = 1; frame <= 70; ++frame) {
        // The order of a walking frame: the step is added to movePos, then setMonsterMove brings
        // the picture to it.
        monster->movePos.x += monster->getAddMoveX(false, false);
        monster->setMonsterMove(false);
        if (monster->getFlippedX() != left) {
            turns.push_back(frame);
            left = monster->getFlippedX();
        }
    }
    // 42 points walked on frame 21; the turn on frame 22, whose step counts again from 2.
    EXPECT_EQ(turns, (std::vector<int>{22, 43, 64}));
    EXPECT_EQ(monster->getSprite()->getPosition(), monster->movePos);
}

// With a cooltime of 30 the monster waits 30 calls, lunges on calls 31 to 39 and lands its blow on
// call 41. The strike picture holds for calls 41 to 59, and call 60 restores stance and place. The
// whole cycle is 30 + 30 = 60 calls, which puts the next blows on 101 and 161.
TEST_F(MonsterObjectTest, BattleCycleLandsABlowAfterWaitAndWindUp) {
    MonsterObject* monster = addMonster(kLunger); // cooltime 30, facing right
    monster->startAttackAction(400.0f);
    engine::Sprite* picture = monster->getSprite();
    engine::Vec2 origin = picture->getPosition();
    std::vector<int> blows;
    for (int call = 1; call <= 161; ++call) {
        bool blow = monster->attack();
        if (blow) {
            blows.push_back(call);
            EXPECT_EQ(picture->getPictureName(), "fx_monster_attack.png") << call;
        }
        if (call == 39) {
            // Nine lunges of 2 points each; the stance is put back later, so the shift does not
            // add up from cycle to cycle.
            EXPECT_EQ(picture->getPositionX(), origin.x + 18.0f) << "attack_type 1 lunges toward its facing";
        }
        if (call == 59 || call == 119) {
            EXPECT_EQ(picture->getPictureName(), "fx_monster_attack.png") << call;
        }
        if (call == 60 || call == 120) {
            EXPECT_EQ(picture->getPictureName(), "fx_monster_stand.png") << "the 20th strike frame";
            EXPECT_EQ(picture->getPosition(), origin);
        }
    }
    EXPECT_EQ(blows, (std::vector<int>{41, 101, 161}));
}

// Type 1 moves the way the monster faces, type 2 the opposite way and type 3 not at all. The
// heroine's x is chosen on the side the monster faces, 0 for mirrored and 400 otherwise, since a
// monster that has to turn would still be waiting.
TEST_F(MonsterObjectTest, LungeFollowsAttackTypeAndFacing) {
    struct Case {
        int id;
        bool mirrored;
        float heroX;
        float shift; // after the nine lunges
    };
    const Case cases[] = {
        {kLunger, true, 0.0f, -18.0f},      // facing left: 18 points to the left
        {kRecoiler, false, 400.0f, -18.0f}, // attack_type 2 draws back
        {kRecoiler, true, 0.0f, 18.0f},
        {kStander, false, 400.0f, 0.0f},
    };
    for (const Case& c : cases) {
        MonsterObject* monster = addMonster(c.id, c.mirrored);
        monster->startAttackAction(c.heroX);
        float start = monster->getSprite()->getPositionX();
        // Follows the monster's own rule for a cooltime of 0, which counts as 1; otherwise the
        // loop would stop a lunge short.
        int cooltime = std::max(1, monster->getMonsterData().cooltime);
        // Wait and lunges together end two calls before the blow at cooltime + 11, so attack must
        // return false throughout.
        for (int call = 1; call <= cooltime + 9; ++call) {
            EXPECT_FALSE(monster->attack());
        }
        EXPECT_EQ(monster->getSprite()->getPositionX() - start, c.shift)
            << c.id << (c.mirrored ? " mirrored" : "");
    }
}

// The first blow lands on call 1 + 11 = 12, and the next one 1 + 30 = 31 calls later, on 43.
TEST_F(MonsterObjectTest, ShortCooltimesEndTheWaitOnItsFirstCall) {
    for (int id : {kRecoiler, kStander}) { // cooltime 0 and 1
        MonsterObject* monster = addMonster(id);
        monster->startAttackAction(400.0f);
        EXPECT_EQ(blowCalls(monster, 43), (std::vector<int>{12, 43}))
            << id; // then every C + 30 calls, C taken as 1
    }
}

// The turn costs a full wait: 30 calls end in turning round, then a new wait of 30 and the 11
// calls up to the blow make 71.
TEST_F(MonsterObjectTest, MonsterFacingAwayTurnsAndWaitsOnceMore) {
    MonsterObject* monster = addMonster(kLunger); // facing right
    monster->startAttackAction(0.0f);             // the heroine behind it
    EXPECT_EQ(blowCalls(monster, 71), std::vector<int>{71});
    EXPECT_TRUE(monster->getFlippedX());
}

TEST_F(MonsterObjectTest, BattleStartShowsTheHpBarAndOnlyTheBigBossCountdown) {
    MonsterObject* monster = addMonster(kLunger);
    monster->startAttackAction(400.0f);
    SimpleGaugeObject* bar = monster->getHpGauge();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), map);
    EXPECT_EQ(bar->getLocalZOrder(), MonsterObject::kHpGaugeDepth);
    EXPECT_TRUE(driver.isShown(bar->getBar()));
    // The width comes from the unscaled frame, 40 x 1.5 = 60, while the height above the ground
    // uses the scaled one: 200 + 60 x 2.3 = 338.
    EXPECT_EQ(bar->getFrame()->getContentSize().width, 60.0f) << "1.5 times the picture's width";
    EXPECT_EQ(bar->getPosition(), engine::Vec2(120.0f, 200.0f + 60.0f * 2.3f));
    EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    ASSERT_NE(monster->getCountObject(), nullptr);
    // An ordinary monster has a countdown object too; it is just not put on the map, so a test on
    // null would not tell the kinds apart.
    EXPECT_EQ(monster->getCountObject()->getParent(), nullptr);

    // A second start (another shot of hers) changes only where she stands.
    blowCalls(monster, 20);
    // The cycle is not started again: 20 calls before and 21 after make the usual 41. If it were,
    // a heroine who keeps shooting could hold off the blow for good.
    monster->startAttackAction(500.0f);
    EXPECT_EQ(monster->getHpGauge(), bar);
    EXPECT_EQ(monster->getPlayerPosX(), 500.0f);
    EXPECT_EQ(blowCalls(monster, 21), std::vector<int>{21});

    MonsterObject* big = addMonster(kLunger, false, "BigBoss");
    big->startAttackAction(400.0f);
    CountObject* count = big->getCountObject();
    EXPECT_EQ(count->getParent(), map);
    EXPECT_EQ(count->getLocalZOrder(), MonsterObject::kCountDepth);
    EXPECT_EQ(count->getPosition(), big->getHpGauge()->getPosition());
}

// The count goes down with the monster's own blows. The first blow shows 2 in yellow, the second 1
// in red, and the third 0 in white.
TEST_F(MonsterObjectTest, CountdownCountsStrikesAndStartsAgain) {
    MonsterObject* big = addMonster(kLunger, false, "BigBoss"); // finisher count 3
    big->startAttackAction(400.0f);
    engine::Label* label = big->getCountObject()->getLabel();
    EXPECT_EQ(label->getString(), "3");
    struct Blow {
        std::string text;
        engine::Color3B colour;
        int count;
    };
    // The last row shows text and count apart: the label still reads 0 while the count behind it
    // has already gone back to 3.
    const Blow blows[] = {{"2", {255, 255, 0}, 2}, {"1", {255, 0, 0}, 1}, {"0", {255, 255, 255}, 3}};
    for (const Blow& blow : blows) {
        // Sixty calls are one full cycle for this monster, so every pass holds exactly one blow:
        // call 41, 101 or 161 of the battle.
        ASSERT_EQ(blowCalls(big, 60).size(), 1u);
        EXPECT_EQ(label->getString(), blow.text);
        EXPECT_EQ(label->getColor(), blow.colour);
        EXPECT_EQ(big->getCountObject()->getCount(), blow.count);
    }
    EXPECT_FALSE(big->isSpecialAttack) << "the finisher is display only";
}

// Each row strikes a fresh monster once and checks every trace of the blow: HP, result, number,
// sound and bar. A power of 1 against a defence of 2 still takes 1 HP, and a death blow kills even
// on a missing roll, without a sound.
TEST_F(MonsterObjectTest, BlowsTable) {
    struct Case {
        const char* what;
        int id;
        int power;
        uint32_t roll;
        int attribute;
        int specific;
        float specificUp;
        bool critical;
        bool deathBlow;
        int hpAfter;
        std::string text;
        float size;
        engine::Color3B colour;
        const char* effect; // "" for none
    };
    const engine::Color3B white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0};
    const engine::Color3B magenta{255, 0, 255}, green{0, 255, 0}, blue{0, 0, 255};
    // clang-format off
    const Case cases[] = {
        {"miss", kLunger, 10, kMissRoll, 0, 0, 1.0f, false, false, 15, "Miss", 32, white, "attack_miss.mp3"},
        {"at least one", kLunger, 1, kHitRoll, 0, 0, 1.0f, false, false, 14, "1", 42, white, "hit_blade.mp3"},
        {"plain", kRecoiler, 30, kHitRoll, 0, 0, 1.0f, false, false, 70, "30", 42, white, "hit_blade.mp3"},
        {"death blow missed", kLunger, 1, kMissRoll, 0, 0, 1.0f, false, true, 0, "Death!", 150, black, ""},
        {"specific, no bonus", kRecoiler, 30, kHitRoll, 0, kRecoiler, 0.5f, false, false, 70, "30", 42, red,
         "hit_blade.mp3"},
        {"specific bonus", kRecoiler, 30, kHitRoll, 0, kRecoiler, 2.0f, false, false, 40, "60", 42, red,
         "hit_blade.mp3"},
        {"specific miss", kRecoiler, 30, kMissRoll, 0, kRecoiler, 2.0f, false, false, 100, "Miss", 32, red,
         "attack_miss.mp3"},
        {"critical", kRecoiler, 10, kHitRoll, 0, 0, 1.0f, true, false, 65, "35", 180, magenta, "hit_blade.mp3"},
        {"advantage", kStander, 20, kHitRoll, 3, 0, 1.0f, false, false, 75, "25", 42, green, "hit_blade.mp3"},
        {"disadvantage", kStander, 20, kHitRoll, 1, 0, 1.0f, false, false, 82, "18", 42, blue, "hit_blade.mp3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        MonsterObject* monster = addMonster(c.id);
        monster->startAttackAction(400.0f);
        // The list of effects grows over the whole test, so its length before the blow marks where
        // this blow's sounds begin.
        size_t effectsBefore = audio->effectsPlayed().size();
        bool dead =
            strike(monster, c.power, c.roll, c.attribute, c.specific, c.specificUp, c.critical, c.deathBlow);
        EXPECT_EQ(monster->getCurrentHp(), c.hpAfter) << c.what;
        EXPECT_EQ(dead, c.hpAfter < 1) << c.what;
        HpObject* number = lastNumber();
        ASSERT_NE(number, nullptr) << c.what;
        EXPECT_EQ(number->getLocalZOrder(), MonsterObject::kHpNumberDepth);
        EXPECT_EQ(number->getLabel()->getString(), c.text) << c.what;
        EXPECT_EQ(number->getLabel()->getFontSize(), c.size) << c.what;
        EXPECT_EQ(number->getLabel()->getColor(), c.colour) << c.what;
        std::vector<std::string> all = effects();
        std::vector<std::string> played(all.begin() + long(effectsBefore), all.end());
        EXPECT_EQ(played, std::string(c.effect).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.effect})
            << c.what;
        float barWidth = monster->getHpGauge()->getBar()->getContentSize().width;
        float fullWidth = monster->getHpGauge()->getFrame()->getContentSize().width;
        // The bar shrinks in proportion: 70 of 100 HP leaves 60 x 0.7 = 42 points. The lower limit
        // of 0 keeps an overkill from asking for a negative width.
        EXPECT_FLOAT_EQ(barWidth, fullWidth * std::max(0, c.hpAfter) / float(monster->getMonsterData().hp))
            << c.what;
        // Taken away so that the next pass cannot mistake this number for its own.
        number->removeFromParent();
    }
}

// The start lies 40 right of the picture's middle when the monster faces right and 20 left of it
// when mirrored. The height is 200 + 60, the unscaled height of the frame. The number then drifts
// back against the facing.
TEST_F(MonsterObjectTest, NumberStartsBesideThePictureAndDriftsItsWay) {
    struct Case {
        bool mirrored;
        float x;
    };
    for (const Case& c : {Case{false, 120.0f + 40.0f}, Case{true, 120.0f - 20.0f}}) {
        MonsterObject* monster = addMonster(kRecoiler, c.mirrored);
        monster->startAttackAction(c.mirrored ? 0.0f : 400.0f);
        strike(monster, 10, kHitRoll);
        engine::RefPtr<engine::Label> label = lastNumber()->getLabel(); // kept past the number's end
        EXPECT_EQ(label->getPosition(), engine::Vec2(c.x, 260.0f));
        // The flight lasts 1.0 s, which takes 61 steps, so the label is read at its final place.
        driver.step(61);
        EXPECT_NEAR(label->getPositionX(), c.x + (c.mirrored ? 60.0f : -60.0f), 1e-3f);
    }
}

// The miss comes first, while no action runs on the picture; after a hit the flash itself would be
// counted.
TEST_F(MonsterObjectTest, HitFlashesTheMonsterRedButAMissDoesNot) {
    MonsterObject* monster = addMonster(kRecoiler);
    monster->startAttackAction(400.0f);
    strike(monster, 10, kMissRoll);
    EXPECT_EQ(monster->getSprite()->getNumberOfRunningActions(), 0u);
    strike(monster, 10, kHitRoll);
    // Seven steps bring the colour to full red, and six more bring it back to white.
    driver.step(7);
    EXPECT_EQ(monster->getSprite()->getColor(), engine::Color3B(255, 0, 0));
    driver.step(6);
    EXPECT_EQ(monster->getSprite()->getColor(), engine::Color3B::white());
}

// A dead monster stops fighting and colliding as soon as its HP is gone, before startDeadAction is
// called. That call removes the bar at once and the picture after the fade.
TEST_F(MonsterObjectTest, OrdinaryDeathFadesThePictureAwayAndKeepsTheNode) {
    MonsterObject* monster = addMonster(kLunger);
    monster->startAttackAction(400.0f);
    // Held here because the bar leaves the map below and is still asked for its parent; the
    // picture is held for the same reason.
    engine::RefPtr<SimpleGaugeObject> bar = monster->getHpGauge();
    EXPECT_TRUE(strike(monster, 1, kMissRoll, 0, 0, 1.0f, false, true));
    EXPECT_FALSE(monster->attack()) << "a dead monster does not fight";
    EXPECT_FALSE(monster->isCollision(monster->getSprite()->getBoundingBox()));
    monster->startDeadAction();
    EXPECT_EQ(bar->getParent(), nullptr) << "the HP bar goes at once";
    engine::RefPtr<engine::Sprite> picture = monster->getSprite();
    // The fade takes 1.3 s, or 78 sixtieths, and ends on step 79, one step later by the usual
    // count.
    driver.step(78);
    EXPECT_EQ(picture->getParent(), monster);
    driver.step(1); // 1.3 s
    EXPECT_EQ(picture->getParent(), nullptr);
    // Callers that walk a list of monsters can go on doing so after a death; isDead tells them
    // which to pass over.
    EXPECT_EQ(monster->getParent(), map) << "the node stays in its list and on the map";
}

// The death of either kind of boss shows the damage picture, is shot at 0.5 s and ends at 1.5 s, a
// little later than the ordinary fade.
TEST_F(MonsterObjectTest, BossDeathIsShotForTheResultScreenOnce) {
    for (const char* kind : {"Boss", "BigBoss"}) {
        // Both kinds share one application, so a picture left from the first pass would spoil the
        // check before 0.5 s.
        app.removeScreenshot();
        MonsterObject* boss = addMonster(kRecoiler, false, kind);
        boss->startAttackAction(400.0f);
        // The countdown is held because it leaves the map below; for a plain boss it was not there
        // in the first place.
        engine::RefPtr<CountObject> count = boss->getCountObject();
        strike(boss, 1, kMissRoll, 0, 0, 1.0f, false, true);
        boss->startDeadAction();
        engine::Sprite* picture = boss->getSprite();
        EXPECT_EQ(picture->getPictureName(), "fx_monster_damage.png") << kind;
        EXPECT_EQ(count->getParent(), nullptr) << kind;

        driver.step(30);
        EXPECT_EQ(app.getScreenshot(), nullptr) << "not before 0.5 s";
        driver.step(2);
        EXPECT_NE(app.getScreenshot(), nullptr) << kind << ": shot after 0.5 s";
        // Emptying the slot here is what lets the later check prove that no second shot follows.
        app.removeScreenshot();
        // 30 + 2 + 58 = 90 steps, one short of the 91 that make 1.5 s.
        driver.step(58);
        EXPECT_EQ(picture->getParent(), boss);
        driver.step(1); // 1.5 s
        EXPECT_EQ(app.getScreenshot(), nullptr) << "exactly one shot";
        EXPECT_EQ(boss->getChildrenCount(), 0u) << kind << ": the picture is gone";
    }
}

// A missing row costs one logged problem and still gives an object, so a stage can keep it in its
// list. Being dead from the start, it ignores a battle start, lands no blow in 100 calls and
// cannot be touched, even by a rectangle that covers the area around it.
TEST_F(MonsterObjectTest, MonsterWithoutRowIsDeadFromTheStart) {
    long problems = engine::Log::problemCount();
    MonsterObject* ghost = addMonster(424242);
    EXPECT_EQ(engine::Log::problemCount(), problems + 1);
    EXPECT_TRUE(ghost->isDead());
    EXPECT_FALSE(ghost->isCollision(engine::Rect(-1000.0f, -1000.0f, 5000.0f, 5000.0f)));
    ghost->startAttackAction(400.0f);
    EXPECT_TRUE(blowCalls(ghost, 100).empty());
    EXPECT_EQ(ghost->getBulletType(), 0);
}

// Touching edges count as meeting: a rectangle that begins at the box's right edge collides, and
// one half a point further does not.
TEST_F(MonsterObjectTest, CollisionNeedsTheBoxToMeetTheRectangle) {
    MonsterObject* monster = addMonster(kRecoiler);
    engine::Rect box = monster->getSprite()->getBoundingBox();
    EXPECT_TRUE(monster->isCollision(engine::Rect(box.maxX(), box.minY(), 10.0f, 10.0f)));
    EXPECT_FALSE(monster->isCollision(engine::Rect(box.maxX() + 0.5f, box.minY(), 10.0f, 10.0f)));
    EXPECT_EQ(monster->getBulletType(), 1);
    EXPECT_EQ(monster->getBulletInterval(), 2.0f);
    EXPECT_EQ(monster->getBulletSpeed(), 1.0f);
}

} // namespace
