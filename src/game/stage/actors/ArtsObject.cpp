/*
 * Builds the weapon's picture from its catalogue row and moves it through a frame-counted swing.
 * `create` runs `setup`, which reads the row, picks the class's angles and applies the moving
 * hold. `startAttackAction` must come before `attack` does anything, since in the initial phase
 * `attack` just returns 0. After that `attack` cycles through cool-down, stroke and return, with
 * `phaseCount` as the frames left and `stepDivisor` as the share of the swing turned per frame.
 * The sprite's mirror flag decides angles, grip and turning direction throughout.
 */
#include "game/stage/actors/ArtsObject.h"

#include "engine/core/Log.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/RotateTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/TextureCache.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr const char* kTag = "ArtsObject";

/// The broad weapons (class 2) are held upright and swing wide.
constexpr int kBroadArtsClass = 2;
// A stroke starts at the attack angle and adds the swing angle: 30 to 110 degrees for the broad
// class, 20 to 60 for the others.
constexpr float kBroadMoveAngle = 90.0f;
constexpr float kBroadAttackAngle = 30.0f;
constexpr float kBroadSwingAngle = 80.0f;
constexpr float kMoveAngle = 35.0f;
constexpr float kAttackAngle = 20.0f;
constexpr float kSwingAngle = 40.0f;

/// Places of the grip on her body sprite, design points.
constexpr float kHoldY = 6.0f;
// Each mirrored x is 32 minus the plain one (21 and 11, 19 and 13), so the grip reflects about x =
// 16. Change them in pairs.
constexpr float kMoveHoldX = 21.0f;
constexpr float kAttackHoldX = 19.0f;
constexpr float kMirroredMoveHoldX = 11.0f;
constexpr float kMirroredAttackHoldX = 13.0f;

} // namespace

ArtsObject* ArtsObject::create(int artsId, bool flipped) {
    auto* arts = new ArtsObject();
    return engine::finishCreate(arts, arts->init() && arts->setup(artsId, flipped));
}

bool ArtsObject::setup(int artsId, bool flipped) {
    artsData = ArtsController::getArts(artsId);
    // A row whose id differs from the one asked for means there is no such row; setup goes on with
    // what was returned.
    if (artsData.id != artsId) {
        ENGINE_LOG_WARN(kTag, "weapon %d has no catalogue row; using the row's defaults", artsId);
    }

    if (artsData.fileName.empty()) {
        ENGINE_LOG_WARN(kTag, "weapon %d names no picture; showing the placeholder", artsId);
        sprite = engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->placeholderTexture());
    } else {
        sprite = engine::Sprite::create(artsData.fileName);
    }
    // Everything below uses the sprite unchecked, so a failed load falls back to an empty one.
    if (!sprite) {
        sprite = engine::Sprite::create();
    }
    if (engine::Texture* texture = sprite->getTexture()) {
        texture->setLinearFilter(false);
    }
    sprite->setScale(1.0f);
    sprite->setFlippedX(flipped);

    maxAttackInterval = artsData.attackInterval;
    maxCoolTime = kCoolTimeFrames;
    attackPhase = kPhaseNone;
    // The angles come first, so the weapon shows at its class's moving angle from creation rather
    // than at 0 until she first walks.
    setAngles(artsData.artsClass);
    sprite->setAnchorPoint(gripPoint());
    // Set directly as well, because the actions started by `holdStype` only arrive at the next
    // action phase.
    sprite->setRotation(holdAngle(HOLD_STYLE_MOVE));
    sprite->setPosition(holdPlace(HOLD_STYLE_MOVE));
    holdStype(HOLD_STYLE_MOVE);
    return true;
}

void ArtsObject::setAngles(int artsClass) {
    if (artsClass == kBroadArtsClass) {
        moveAngle = kBroadMoveAngle;
        attackAngle = kBroadAttackAngle;
        swingAngle = kBroadSwingAngle;
    } else {
        moveAngle = kMoveAngle;
        attackAngle = kAttackAngle;
        swingAngle = kSwingAngle;
    }
}

float ArtsObject::holdAngle(HoldStyle style) const {
    float angle = style == HOLD_STYLE_ATTACK ? attackAngle : moveAngle;
    // Mirroring reflects the angle: 35 becomes 325.
    return sprite->isFlippedX() ? 360.0f - angle : angle;
}

engine::Vec2 ArtsObject::holdPlace(HoldStyle style) const {
    float x = 0.0f;
    if (sprite->isFlippedX()) {
        x = style == HOLD_STYLE_ATTACK ? kMirroredAttackHoldX : kMirroredMoveHoldX;
    } else {
        x = style == HOLD_STYLE_ATTACK ? kAttackHoldX : kMoveHoldX;
    }
    float adj = actor_support::posAdjust();
    return {x * adj, kHoldY * adj};
}

engine::Vec2 ArtsObject::gripPoint() const {
    // The row gives the grip as an offset from the picture's centre; mirroring reflects it.
    float x = sprite->isFlippedX() ? 0.5f - artsData.anchorPointX : artsData.anchorPointX + 0.5f;
    return {x, artsData.anchorPointY};
}

void ArtsObject::holdStype(HoldStyle style) {
    sprite->setAnchorPoint(gripPoint());
    sprite->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.0f, holdAngle(style)), engine::MoveTo::create(0.0f, holdPlace(style))}));
}

// Stopping first keeps a hold that is still pending from being applied over the new one.
void ArtsObject::startMoveAction() {
    sprite->stopAllActions();
    holdStype(HOLD_STYLE_MOVE);
}

void ArtsObject::startAttackAction() {
    sprite->stopAllActions();
    holdStype(HOLD_STYLE_ATTACK);
    attackPhase = kPhaseCoolDown;
    phaseCount = maxCoolTime;
}

int ArtsObject::attack(float slow, bool facingLeft, float playerX, float enemyX) {
    // The return turns back exactly the stroke's angle, on land and in water alike, so each cycle
    // ends where it began; water keeps the frame timing of the blows.
    (void)slow;
    switch (attackPhase) {
    case kPhaseCoolDown:
        // Counting before testing makes a cool-down of 5 end on the fifth call, which already
        // decides between turning and striking.
        --phaseCount;
        if (phaseCount > 0) {
            return 0;
        }
        return endCoolDown(facingLeft, playerX, enemyX);
    case kPhaseStroke:
        if (phaseCount > 0) {
            --phaseCount;
            attackAnimation();
            return 0;
        }
        // The blow is reported on a frame of its own, after the last stroke step. With an interval
        // of 30 a full cycle takes 5 + 11 + 31 = 47 calls.
        attackPhase = kPhaseReturn;
        phaseCount = maxAttackInterval;
        stepDivisor = maxAttackInterval;
        return 1;
    case kPhaseReturn:
        if (phaseCount > 0) {
            --phaseCount;
            attackAnimation();
            return 0;
        }
        attackPhase = kPhaseCoolDown;
        phaseCount = maxCoolTime;
        return 0;
    default:
        return 0;
    }
}

int ArtsObject::endCoolDown(bool facingLeft, float playerX, float enemyX) {
    // Equal x positions do not count as behind, so she strikes.
    bool enemyBehind = (!facingLeft && playerX > enemyX) || (facingLeft && playerX < enemyX);
    if (enemyBehind) {
        // The phase stays cool-down, so the side is checked again only after another full count.
        phaseCount = maxCoolTime;
        return 2;
    }
    attackPhase = kPhaseStroke;
    // The stroke takes a third of the interval and the return all of it: at 30, 10 steps of 4
    // degrees out, then 30 of about 1.33 back.
    phaseCount = maxAttackInterval / 3;
    stepDivisor = phaseCount;
    return 0;
}

void ArtsObject::attackAnimation() {
    // The divisor is 0 until a stroke has begun, and dividing by it would spoil the rotation.
    if (stepDivisor <= 0) {
        return;
    }
    float step = swingAngle / static_cast<float>(stepDivisor);
    bool forward = attackPhase == kPhaseStroke;
    if (sprite->isFlippedX()) {
        // A mirrored stroke lowers the angle, for example from 340 to 300, the reflection of 20 to
        // 60.
        forward = !forward;
    }
    sprite->setRotation(sprite->getRotation() + (forward ? step : -step));
}
