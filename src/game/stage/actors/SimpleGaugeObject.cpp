/*
 * Draws a bar from two stretched slices of one picture: a black back that keeps its full size and
 * a coloured fill laid over it. `create` builds both hidden, `show` reveals them, and `update`
 * resizes and recolours only the fill. A slice that could not be made stays null, and the other
 * methods step around it.
 */
#include "game/stage/actors/SimpleGaugeObject.h"

#include "engine/render/Scale9Sprite.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr const char* kGaugeFrame = "simple_gauge.png";
constexpr float kDesignHeight = 6.0f;
/// Single precision on purpose: a bar at exactly a fifth is red.
constexpr float kLowRate = 0.2f;
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};

engine::Scale9Sprite* makeSlice(float width, float height, engine::Color3B colour) {
    engine::Scale9Sprite* slice =
        engine::Scale9Sprite::createWithSpriteFrameName(kGaugeFrame, engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    if (!slice) {
        return nullptr;
    }
    slice->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    slice->setPreferredSize(engine::Size(width, height));
    // The anchor is the lower left corner, so a 40-point bar starts at x = -20. When the fill
    // shrinks, that left edge stays put and only the right edge moves.
    slice->setPosition(-width / 2.0f, 0.0f);
    slice->setColor(colour);
    slice->setVisible(false);
    return slice;
}

} // namespace

SimpleGaugeObject* SimpleGaugeObject::create(float width) {
    auto* gauge = new SimpleGaugeObject();
    gauge->setup(width);
    return engine::finishCreate(gauge, true);
}

void SimpleGaugeObject::setup(float width) {
    init();
    float height = kDesignHeight * actor_support::posAdjust();
    frame = makeSlice(width, height, engine::Color3B::black());
    bar = makeSlice(width, height, kYellow);
    // The fill is added after the back so that it draws over it.
    if (frame) {
        addChild(frame);
    }
    if (bar) {
        addChild(bar);
    }
}

void SimpleGaugeObject::show() {
    for (engine::Node* part : {static_cast<engine::Node*>(frame), static_cast<engine::Node*>(bar)}) {
        if (part) {
            part->setVisible(true);
        }
    }
}

void SimpleGaugeObject::dismiss() {
    removeFromParent();
}

void SimpleGaugeObject::update(int maximum, int current) {
    if (!bar || !frame) {
        return;
    }
    // A maximum of 0 or below would divide by zero: such a bar shows empty.
    float rate = maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
    if (rate < 0.0f) {
        rate = 0.0f;
    }
    // The full width comes from the back, which is never resized, so repeated updates do not
    // compound: 30 of 120 gives a rate of 0.25 and fills 10 of 40 points, in yellow.
    bar->setPreferredSize(engine::Size(frame->getContentSize().width * rate, bar->getContentSize().height));
    bar->setColor(rate > kLowRate ? kYellow : kRed);
}
