/*
 * Runs one monster from its table row through walking, battle and death. `setup` scales the row
 * and builds the picture, which the other methods move, flip and animate. On patrol, `getAddMoveX`
 * works out a step and `setMonsterMove` then applies `movePos` and counts the distance.
 * `startAttackAction` opens the battle and creates the HP gauge and the countdown, after which
 * each `attack` call advances a timed cycle. `hit` lowers `currentHp` and reports whether the
 * monster is dead, but leaves starting `startDeadAction` to its caller.
 */
#include "game/stage/actors/MonsterObject.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/Blink.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/RemoveSelf.h"
#include "engine/core/actions/Repeat.h"
#include "engine/core/actions/RotateTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Spawn.h"
#include "engine/core/actions/TintBy.h"
#include "engine/core/actions/TintTo.h"
#include "engine/render/Sprite.h"
#include "game/app/GameApplication.h"
#include "game/app/TZMathUtils.h"
#include "game/stage/actors/ActorSupport.h"
#include "game/stage/actors/CountObject.h"
#include "game/stage/actors/HpObject.h"
#include "game/stage/actors/SimpleGaugeObject.h"

#include <cmath>
#include <string>

namespace {

constexpr float kPictureScale = 2.3f;
constexpr float kIdleFrameSeconds = 0.1f;
constexpr float kLungeStepForward = -2.0f; ///< attack_type 1: toward the side faced
constexpr float kLungeStepBack = 2.0f;     ///< attack_type 2: drawn back
constexpr float kHpGaugeWidthFactor = 1.5f;
constexpr float kSlowPatrolFactor = 0.25f;
constexpr float kSlowApproachFactor = 0.5f;
constexpr float kCriticalFactor = 3.5f;
constexpr float kFlashSeconds = 0.1f;

constexpr const char* kHitEffect = "hit_blade.mp3";
constexpr const char* kMissEffect = "attack_miss.mp3";
constexpr const char* kDeathBlowText = "Death!";
constexpr const char* kMissText = "Miss";

// The death of an ordinary monster (1.3 s).
constexpr float kDeadTintSeconds = 0.3f;
constexpr float kDeadBlinkSeconds = 0.7f;
constexpr int kDeadBlinks = 30;
constexpr float kDeadFadeSeconds = 0.3f;

// The death of a boss (1.5 s): it reels, is shot for the result screen, shakes and falls away.
constexpr float kBossReelDegrees = 10.0f;
constexpr float kBossReelSeconds = 0.2f;
constexpr int kBossReelMoves = 5;
constexpr float kBossReelMoveSeconds = 0.1f;
constexpr float kBossShakeSeconds = 0.7f;
constexpr int kBossShakes = 6;
constexpr float kBossShakeTintSeconds = 0.05f;
constexpr float kBossFallSeconds = 0.3f;

} // namespace

MonsterObject* MonsterObject::create(float powerRate, float rewardRate, const std::string& kind,
                                     int monsterId, engine::Vec2 position, bool mirrored) {
    auto* monster = new MonsterObject();
    monster->setup(powerRate, rewardRate, kind, monsterId, position, mirrored);
    return engine::finishCreate(monster, true);
}

void MonsterObject::setup(float powerRate, float rewardRate, const std::string& kind, int monsterId,
                          engine::Vec2 position, bool mirrored) {
    init();
    attackState = 0;
    isBoss = kind == "Boss";
    isBigBoss = kind == "BigBoss";

    monsterData = MonsterController::getMonster(monsterId);
    // A row carrying another id than the one asked for counts as missing; the picture is then
    // empty, but the sprite still exists for the methods that use it.
    bool hasRow = monsterData.id == monsterId;
    if (!hasRow) {
        ENGINE_LOG_WARN("MonsterObject", "no monster row for id %d: the monster is dead from the start",
                        monsterId);
    }
    scaleRow(powerRate, rewardRate);
    // Taken after the scaling, so the monster starts at the same maximum that `hit` later passes
    // to the gauge.
    currentHp = monsterData.hp;
    lungeStep = monsterData.attackType == 1   ? kLungeStepForward
                : monsterData.attackType == 2 ? kLungeStepBack
                                              : 0.0f;

    makePicture(position, mirrored, hasRow);
    spriteSize = sprite->getContentSize();
    movePos = sprite->getPosition();
    hitRate = monsterData.hitRate;
    damageMinRate = monsterData.damageMinRate;
    damageMaxRate = monsterData.damageMaxRate;
    fplayspeed = actor_support::playSpeedFactor();
}

void MonsterObject::scaleRow(float powerRate, float rewardRate) {
    // Results are cut toward zero: 15 at a rate of 1.5 becomes 22.
    auto scaled = [](int value, float rate) { return static_cast<int>(static_cast<float>(value) * rate); };
    monsterData.hp = scaled(monsterData.hp, powerRate);
    monsterData.power = scaled(monsterData.power, powerRate);
    monsterData.finisherPower = scaled(monsterData.finisherPower, powerRate);
    monsterData.defense = scaled(monsterData.defense, powerRate);
    monsterData.exp = scaled(monsterData.exp, rewardRate);
    monsterData.money = scaled(monsterData.money, rewardRate);
}

void MonsterObject::makePicture(engine::Vec2 position, bool mirrored, bool hasRow) {
    // An idle animation starts on its first frame found; a missing still gives an empty picture.
    engine::SpriteFrame* first = nullptr;
    std::vector<std::string> idleFrames;
    if (hasRow && monsterData.animeFrame > 0) {
        // Frames count from 0, so an `animeFrame` of 3 asks for `_stand_0` to `_stand_2`. A name
        // without a frame stays in the list given to the loop, and the first frame found becomes
        // the starting picture.
        for (int i = 0; i < monsterData.animeFrame; ++i) {
            idleFrames.push_back(engine::formatString("%s_stand_%d.png", monsterData.fileName.c_str(), i));
            if (!first) {
                first = actor_support::findFrame(idleFrames.back());
            }
        }
    } else if (hasRow) {
        first = actor_support::findFrame(poseFrame("stand"));
    }
    sprite = first ? engine::Sprite::createWithSpriteFrame(first) : engine::Sprite::create();
    if (!idleFrames.empty()) {
        sprite->runAction(actor_support::loopFrames(idleFrames, kIdleFrameSeconds, false));
    }
    sprite->setAnchorPoint(engine::Vec2(0.5f, monsterData.anchorPointY));
    sprite->setFlippedX(mirrored);
    sprite->setScale(monsterData.scale * kPictureScale);
    // The anchor is at the middle of the width, so half the unscaled width is added: x 100 with a
    // frame 40 wide gives 120.
    sprite->setPosition(position.x + sprite->getContentSize().width / 2.0f, position.y);
    addChild(sprite, 0);
}

std::string MonsterObject::poseFrame(const char* pose) const {
    return engine::formatString("%s_%s.png", monsterData.fileName.c_str(), pose);
}

bool MonsterObject::getFlippedX() const {
    return sprite->isFlippedX();
}

// ---- walking -----------------------------------------------------------------------------------

float MonsterObject::getAddMoveX(bool slow, bool turn) {
    // A slow step uses a fixed quarter and ignores the play speed: a move speed of 4 gives 1
    // point, or -1 facing left. The step is returned and remembered, but the picture is not moved
    // here.
    float factor = slow ? kSlowPatrolFactor : fplayspeed;
    bool left = sprite->isFlippedX();
    if (turn || patrolDistance > monsterData.movePoint) {
        left = !left;
        sprite->setFlippedX(left);
    }
    lastMoveX = (left ? -monsterData.moveSpeed : monsterData.moveSpeed) * factor;
    return lastMoveX;
}

// Facing follows the given direction, and the patrol distance plays no part in it.
float MonsterObject::getAddMoveApproach(bool slow, MonsterMoveType direction) {
    float factor = slow ? kSlowApproachFactor : fplayspeed;
    bool left = direction == MONSTER_MOVE_TYPE_LEFT;
    sprite->setFlippedX(left);
    lastMoveX = (left ? -monsterData.moveSpeed : monsterData.moveSpeed) * factor;
    return lastMoveX;
}

void MonsterObject::setMonsterMove(bool turned) {
    sprite->setPosition(movePos);
    // This repeats the turning test of `getAddMoveX`, so it must see the same `patrolDistance`.
    // The step that turned then counts as the first of the new leg. With a `movePoint` of 100 and
    // steps of 30 the distance runs 30, 60, 90, 120, and the next step turns round and sets it
    // back to 30.
    if (turned || patrolDistance > monsterData.movePoint) {
        patrolDistance = std::fabs(lastMoveX);
    } else {
        patrolDistance += std::fabs(lastMoveX);
    }
}

bool MonsterObject::isCollision(const engine::Rect& rect) const {
    // A dead monster collides with nothing, even while its death animation is still showing.
    return !isDead() && actor_support::boxInParent(this, sprite).intersectsRect(rect);
}

// ---- battle ------------------------------------------------------------------------------------

void MonsterObject::startAttackAction(float playerX) {
    // Stored before the state test, so repeated calls during a battle keep the player's place
    // current for `isFacingAwayFromPlayer` without restarting the cycle.
    playerPosX = playerX;
    if (attackState != 0) {
        return;
    }
    // Ends the idle loop, which would otherwise keep replacing the attack and stand pictures.
    sprite->stopAllActions();
    attackState = 2;
    attackCount = monsterData.cooltime;

    // The HP bar over the picture, and the finisher countdown placed like it (shown for a big boss).
    engine::Size content = sprite->getContentSize();
    engine::Vec2 barPosition(sprite->getPositionX(),
                             sprite->getPositionY() + content.height * sprite->getScale());
    engine::Vec2 barAnchor(0.5f, monsterData.anchorPointY + 0.5f);
    hpGauge = SimpleGaugeObject::create(kHpGaugeWidthFactor * content.width);
    hpGauge->setPosition(barPosition);
    hpGauge->setAnchorPoint(barAnchor);
    // Created for every monster, though put on the map for a big boss alone, because
    // `attackStrike` counts down without a null test.
    countObject = CountObject::getInstance();
    countObject->setup(monsterData.finisherCount, getPosition());
    if (engine::Node* map = getParent()) {
        map->addChild(hpGauge.get(), kHpGaugeDepth);
        if (isBigBoss) {
            countObject->setPosition(barPosition);
            countObject->setAnchorPoint(barAnchor);
            map->addChild(countObject.get(), kCountDepth);
        }
    }
    hpGauge->show();
}

bool MonsterObject::isFacingAwayFromPlayer() const {
    bool mirrored = sprite->isFlippedX();
    float x = sprite->getPositionX();
    // A mirrored picture faces left. Both comparisons are strict, so a player at exactly the same
    // x counts as in front.
    return (mirrored && playerPosX > x) || (!mirrored && playerPosX < x);
}

bool MonsterObject::attack() {
    if (isDead()) {
        return false;
    }
    // The cycle goes from 2 (waiting) to 3 (winding up) to 1 (striking) and back to 2. State 0,
    // before `startAttackAction`, does nothing. The answer is true on one call per cycle, the
    // strike's first, so the caller can deal the blow exactly then.
    switch (attackState) {
    case 2:
        attackWait();
        return false;
    case 3:
        attackWindUp();
        return false;
    case 1:
        return attackStrike();
    default:
        return false;
    }
}

void MonsterObject::attackWait() {
    if (--attackCount > 0) {
        return;
    }
    // Turning round costs another full wait: with a `cooltime` of 3 the third call turns the
    // monster, and the wind-up is set on the sixth at the earliest.
    if (isFacingAwayFromPlayer()) {
        sprite->setFlippedX(!sprite->isFlippedX());
        attackCount = monsterData.cooltime;
        return;
    }
    attackState = 3;
    attackCount = windUpFrames;
}

void MonsterObject::attackWindUp() {
    if (--attackCount > 0) {
        // The place is saved on the first call, before the first step, so that `attackStrike` can
        // undo the whole lunge. This needs `windUpFrames` to be at least 2, since a count of 1
        // skips this branch.
        if (attackCount == windUpFrames - 1) {
            lungeOrigin = sprite->getPosition();
        }
        // `lungeStep` is signed for a monster facing left and negated for one facing right. So -2
        // goes forward either way, and a wind-up of 10 frames makes 9 steps, 18 points in all.
        float step = sprite->isFlippedX() ? lungeStep : -lungeStep;
        sprite->setPositionX(sprite->getPositionX() + step);
        return;
    }
    attackState = 1;
    attackCount = strikeFrames;
}

bool MonsterObject::attackStrike() {
    if (attackCount == strikeFrames) {
        // The blow lands on the strike's first frame.
        actor_support::showFrame(sprite, poseFrame("attack"));
        countObject->countdown();
        // The refill changes the number but not the text. A `finisherCount` of 3 shows 2, 1, 0 and
        // then 2 again, and after the strike that shows 0 `getCount` already reads 3.
        if (countObject->getCount() == 0) {
            countObject->setCount(monsterData.finisherCount);
        }
        --attackCount;
        return true;
    }
    // With `strikeFrames` at 5, calls two to four hold the attack picture and the fifth goes back
    // to standing and to the place saved in the wind-up.
    if (--attackCount > 0) {
        return false;
    }
    actor_support::showFrame(sprite, poseFrame("stand"));
    sprite->setPosition(lungeOrigin);
    attackState = 2;
    attackCount = monsterData.cooltime;
    return false;
}

bool MonsterObject::hit(engine::Node* layer, int power, int heroHitRate, int minRate, int maxRate,
                        int attribute, int specific, float specificUp, bool critical, bool deathBlow) {
    // The roll is made for a death blow too, but its result is then ignored.
    bool landed = TZMathUtils::isHit(heroHitRate, monsterData.evadeRate);
    float attributeRate = 1.0f;
    std::string text;
    if (deathBlow) {
        currentHp = 0;
        text = kDeathBlowText;
    } else if (landed) {
        engine::AudioEngine::getInstance()->playEffect(kHitEffect);
        attributeRate = TZMathUtils::chk_attribute(attribute, monsterData.attribute);
        // The bonus needs both the matching monster id and a factor above 1, so a smaller factor
        // cannot weaken the blow.
        float specificRate = specific == monsterData.id && specificUp > 1.0f ? specificUp : 1.0f;
        float criticalRate = critical ? kCriticalFactor : 1.0f;
        // The factors multiply before the defence is applied: power 100 with attribute 1.5,
        // specific 2 and critical 3.5 gives 1050.
        int attackPower =
            static_cast<int>(attributeRate * static_cast<float>(power) * specificRate * criticalRate);
        int damage = TZMathUtils::getDamage(attackPower, monsterData.defense, minRate, maxRate);
        // A blow that lands takes at least 1, however high the defence.
        damage = damage < 1 ? 1 : damage;
        currentHp -= damage;
        text = std::to_string(damage);
    } else {
        engine::AudioEngine::getInstance()->playEffect(kMissEffect);
        text = kMissText;
    }
    bool missed = !deathBlow && !landed;
    showHpNumber(layer, text, missed, specific == monsterData.id, attributeRate, critical, deathBlow);
    if (!missed) {
        damageEffect();
        // The gauge is created in `startAttackAction`, so a monster can be hit before it has one.
        if (hpGauge) {
            hpGauge->update(monsterData.hp, currentHp);
        }
    }
    // `currentHp` is not held at 0 and may be negative, hence the test for less than 1.
    return currentHp < 1;
}

void MonsterObject::showHpNumber(engine::Node* layer, const std::string& text, bool missed, bool specific,
                                 float attributeRate, bool critical, bool deathBlow) {
    if (!layer) {
        return;
    }
    HpObject* number = HpObject::getInstance();
    number->setup(HP_TYPE_MONSTER, text, missed ? HIT_TYPE_MISS : HIT_TYPE_HIT, specific, attributeRate,
                  critical, deathBlow);
    layer->addChild(number, kHpNumberDepth);
    bool mirrored = sprite->isFlippedX();
    // The number starts beside the picture and drifts back toward it. For a picture at x 200 and
    // 40 wide it starts at 180 and goes right when mirrored, otherwise at 240 and goes left.
    float x = mirrored ? sprite->getPositionX() - spriteSize.width / 2.0f
                       : sprite->getPositionX() + spriteSize.width;
    number->startHitAction(engine::Vec2(x, sprite->getPositionY() + spriteSize.height), mirrored);
}

void MonsterObject::damageEffect() {
    // A tint to red and back; the engine's tint-to has no reverse, so the flash is a tint by.
    engine::Color3B colour = sprite->getColor();
    // The change is worked out from the current colour: white gives 0, -255, -255, and the reverse
    // adds the same amounts back.
    auto* toRed = engine::TintBy::create(kFlashSeconds, static_cast<int16_t>(255 - colour.r),
                                         static_cast<int16_t>(-colour.g), static_cast<int16_t>(-colour.b));
    sprite->runAction(engine::Sequence::create({toRed, toRed->reverse()}));
}

void MonsterObject::startDeadAction() {
    // Stops a running flash or idle loop first, so that it does not work against the tints and
    // frames of the death.
    sprite->stopAllActions();
    if (hpGauge) {
        hpGauge->dismiss();
    }
    if (isBoss || isBigBoss) {
        startBossDeadAction();
        return;
    }
    // The sequence runs on the picture, so `RemoveSelf` takes away the picture and not this node,
    // which stays with its parent.
    sprite->runAction(engine::Sequence::create({
        engine::TintTo::create(kDeadTintSeconds, engine::Color3B::black()),
        engine::Blink::create(kDeadBlinkSeconds, kDeadBlinks),
        engine::FadeOut::create(kDeadFadeSeconds),
        engine::RemoveSelf::create(),
    }));
}

void MonsterObject::startBossDeadAction() {
    actor_support::showFrame(sprite, poseFrame("damage"));
    if (isBigBoss && countObject) {
        countObject->removeFromParent();
    }
    // The boss is thrown backwards: one facing left flies to the right.
    float side = sprite->isFlippedX() ? 1.0f : -1.0f;
    float third = spriteSize.width / 3.0f;
    float height = spriteSize.height;

    // A spawn lasts as long as its longest part, here five moves of 0.1 s, while the rotation is
    // done after 0.2 s. For a width of 60 each move covers 50 points, 250 in all.
    auto reel = engine::Spawn::create({
        engine::RotateTo::create(kBossReelSeconds, side * kBossReelDegrees),
        engine::Repeat::create(
            engine::MoveBy::create(kBossReelMoveSeconds, engine::Vec2(side * third * 2.5f, height / 2.0f)),
            kBossReelMoves),
    });
    // Six pairs of tints take 0.6 s and end on white, inside the 0.7 s of the move.
    auto shake = engine::Spawn::create({
        engine::MoveBy::create(kBossShakeSeconds, engine::Vec2(side * third * 4.0f, height / 2.0f)),
        engine::Repeat::create(engine::Sequence::create(
                                   {engine::TintTo::create(kBossShakeTintSeconds, 64, 64, 64),
                                    engine::TintTo::create(kBossShakeTintSeconds, engine::Color3B::white())}),
                               kBossShakes),
    });
    auto fall = engine::Spawn::create({
        engine::MoveBy::create(kBossFallSeconds, engine::Vec2(side * third * 2.0f, height / 4.0f)),
        engine::FadeOut::create(kBossFallSeconds),
    });
    // The screenshot comes between the reel and the shake, while the boss still shows its damage
    // picture, before it darkens or fades. The callback captures nothing, so it does not depend on
    // this monster.
    sprite->runAction(engine::Sequence::create({
        reel,
        engine::CallFunc::create([]() {
            if (GameApplication* app = GameApplication::getInstance()) {
                app->saveScreenshot();
            }
        }),
        shake,
        fall,
        engine::RemoveSelf::create(),
    }));
}
