/*
 * Shows the result of one blow as a label that flies off and removes its node. `setup` picks the
 * size and colour from the kind of blow, and `startHitAction` then places the label and runs the
 * flight, so `setup` has to come first. The label is the only state the two share.
 */
#include "game/stage/actors/HpObject.h"

#include "engine/core/actions/BezierBy.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "game/stage/actors/ActorSupport.h"

#include <cstdlib>

namespace {

// Design font sizes of the kinds of blow.
constexpr int kMissSize = 32;
constexpr int kCriticalSize = 180;
constexpr int kDeathBlowSize = 150;
constexpr int kOutlineWidth = 4;

// The flight: a rise, a pause, then a curve to the side at half size.
constexpr float kRiseSeconds = 0.2f;
constexpr float kRiseHeight = 60.0f;
constexpr float kPauseSeconds = 0.3f;
constexpr float kCurveSeconds = 0.5f;

/// Damage thresholds and their sizes, largest first: a damage above `above` shows at `size`.
struct SizeStep {
    long above;
    int size;
};
// The comparison is strict: 1000 shows at 140 and 1001 at 200, while exactly 300 falls through to
// the small size.
constexpr SizeStep kDamageSizes[] = {{1000, 200}, {500, 140}, {300, 80}};
constexpr int kSmallDamageSize = 42;

// The first matching trait wins, so a critical blow with an attribute rate of 1.5 is magenta, not
// green. The hit type is not asked, so a miss is coloured by the same flags.
engine::Color3B textColor(HpType type, bool specific, float attributeRate, bool critical, bool deathBlow) {
    if (specific) {
        return {255, 0, 0};
    }
    if (critical) {
        return {255, 0, 255};
    }
    if (deathBlow) {
        return engine::Color3B::black();
    }
    if (attributeRate > 1.0f) {
        return {0, 255, 0};
    }
    if (attributeRate < 1.0f) {
        return {0, 0, 255};
    }
    return type == HP_TYPE_PLAYER ? engine::Color3B(255, 255, 0) : engine::Color3B::white();
}

/// The design font size of a number: a miss, a critical, a death blow, else by the damage.
int designFontSize(const std::string& value, HitType hitType, bool critical, bool deathBlow) {
    if (hitType == HIT_TYPE_MISS) {
        return kMissSize;
    }
    if (critical) {
        return kCriticalSize;
    }
    if (deathBlow) {
        return kDeathBlowSize;
    }
    // Text that does not start with a number parses as 0 and gets the small size.
    long damage = std::strtol(value.c_str(), nullptr, 10);
    for (const SizeStep& step : kDamageSizes) {
        if (damage > step.above) {
            return step.size;
        }
    }
    return kSmallDamageSize;
}

} // namespace

HpObject* HpObject::getInstance() {
    auto* object = new HpObject();
    return engine::finishCreate(object, object->init());
}

void HpObject::setup(HpType type, const std::string& value, HitType hitType, bool specific,
                     float attributeRate, bool critical, bool deathBlow) {
    float adj = actor_support::posAdjust();
    int fontSize = static_cast<int>(designFontSize(value, hitType, critical, deathBlow) * adj);
    label = engine::Label::createWithTTF(value, actor_support::kFontFile, static_cast<float>(fontSize));
    if (!label) {
        return;
    }
    label->enableOutline(engine::Color4B(engine::Color3B::black(), 255),
                         static_cast<int>(kOutlineWidth * adj));
    label->setColor(textColor(type, specific, attributeRate, critical, deathBlow));
    addChild(label, kDepth);
}

void HpObject::startHitAction(engine::Vec2 position, bool mirrored) {
    // Without a label there is no flight to end in `finishDisplay`, so the empty node leaves at
    // once instead of staying on the layer.
    if (!label) {
        finishDisplay();
        return;
    }
    float adj = actor_support::posAdjust();
    float side = mirrored ? 1.0f : -1.0f;
    label->setPosition(position);

    engine::BezierConfig curve;
    // The curve's points are relative to where it starts, the top of the rise. With a factor of 1
    // it ends 60 points to the side and 30 below that top, which is 30 above `position`.
    curve.controlPoint1 = engine::Vec2(side * 40.0f, 30.0f) * adj;
    curve.controlPoint2 = engine::Vec2(side * 70.0f, -20.0f) * adj;
    curve.endPosition = engine::Vec2(side * 60.0f, -30.0f) * adj;
    // The steps run one after another, and the zero-second scale halves the number just before the
    // curve. Removal has to be last because it can release this node and the label running the
    // sequence.
    label->runAction(engine::Sequence::create({
        engine::MoveBy::create(kRiseSeconds, engine::Vec2(0.0f, kRiseHeight * adj)),
        engine::DelayTime::create(kPauseSeconds),
        engine::ScaleTo::create(0.0f, label->getScale() * 0.5f),
        engine::BezierBy::create(kCurveSeconds, curve),
        engine::CallFunc::create([this]() { finishDisplay(); }),
    }));
}

void HpObject::finishDisplay() {
    removeFromParent();
}
