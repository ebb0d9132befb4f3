/*
 * Builds a frame, a horizontal bar and a mark as children and drives them from one call per play
 * frame. `update` compares the water flag with the last one it saw: the change into water refills
 * the air, each later frame under water subtracts one, and the remaining share sets the bar's
 * length, its colour and the returned result.
 */
#include "game/stage/actors/OxygenGauge.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

namespace {

constexpr const char* kFramePicture = "oxygen_gauge_frame.png";
constexpr const char* kMeterPicture = "oxygen_gauge_meter.png";
constexpr const char* kMarkPicture = "oxygen_mark.png";
constexpr float kFrameDrop = 3.8f;  ///< the frame stands this many of its widths below the node
constexpr float kMeterInset = 8.0f; ///< points from the frame's left edge to the meter
/// Single precision on purpose: 132 frames of air left (a fifth) is red.
constexpr float kLowRate = 0.2f;
constexpr engine::Color3B kFullColour{98, 237, 149};
constexpr engine::Color3B kLowColour{255, 0, 0};

} // namespace

OxygenGauge* OxygenGauge::create() {
    auto* gauge = new OxygenGauge();
    gauge->setup();
    return engine::finishCreate(gauge, true);
}

void OxygenGauge::setup() {
    init();
    engine::Size window = engine::Director::getInstance()->getWinSize();

    frame = engine::Sprite::create(kFramePicture);
    engine::Sprite* meterPicture = engine::Sprite::create(kMeterPicture);
    mark = engine::Sprite::create(kMarkPicture);
    meter = meterPicture ? engine::ProgressTimer::create(meterPicture) : nullptr;
    if (!frame || !meter || !mark) {
        ENGINE_LOG_WARN("OxygenGauge", "a picture of the oxygen gauge is missing; the gauge stays empty");
        // All three handles are cleared together because `update` and `restore` test only `meter`;
        // a meter kept alone would make `showParts` call through a null frame or mark.
        frame = nullptr;
        meter = nullptr;
        mark = nullptr;
        return;
    }
    frame->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    float frameWidth = frame->getContentSize().width;
    frame->setPosition(window.width / 2.0f - frameWidth, -kFrameDrop * frameWidth);
    addChild(frame);

    meter->setType(engine::ProgressTimer::Type::Bar);
    meter->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    meter->setPosition(frame->getPositionX() + kMeterInset,
                       frame->getPositionY() + frame->getContentSize().height);
    meter->setMidpoint(engine::Vec2(0.0f, 1.0f));
    meter->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    addChild(meter);

    mark->setPosition(frame->getPositionX() + frameWidth / 2.0f,
                      frame->getPositionY() + mark->getContentSize().height / 2.0f);
    addChild(mark);

    // Seen as in water last, the first update out of water hides everything.
    isInWater = true;
    update(false);
}

void OxygenGauge::showParts(bool shown) {
    frame->setVisible(shown);
    meter->setVisible(shown);
    mark->setVisible(shown);
}

bool OxygenGauge::update(bool inWater) {
    if (!meter) {
        return false;
    }
    bool entered = inWater && !isInWater;
    if (inWater != isInWater) {
        isInWater = inWater;
    }
    showParts(inWater);
    if (!inWater) {
        return false;
    }
    if (entered) {
        // The entering frame costs nothing: it shows 660 of 660, and the 660th frame under water
        // after it is the first to return true.
        oxygen = maxOxygen;
    } else {
        oxygen -= 1.0f;
    }

    float rate = oxygen / maxOxygen;
    // `oxygen` goes on falling below zero while she stays under, hence the test for zero or less
    // and not for exactly zero.
    if (rate <= 0.0f) {
        meter->setVisible(false);
        return true;
    }
    meter->setPercentage(rate * 100.0f);
    meter->setColor(rate > kLowRate ? kFullColour : kLowColour);
    return false;
}

void OxygenGauge::restore() {
    // `isInWater` is left alone, so an update that follows while she is still under water takes
    // one at once: 660 becomes 659.
    oxygen = maxOxygen;
    if (meter) {
        meter->setVisible(true);
    }
}
