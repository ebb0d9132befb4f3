/*
 * Shows a strike count as an outlined label and lowers it by one per `countdown`. `setup` comes
 * first and once, since each call adds another label.
 */
#include "game/stage/actors/CountObject.h"

#include "engine/render/Label.h"
#include "game/stage/actors/ActorSupport.h"

#include <string>

namespace {

constexpr float kFontSize = 42.0f;
constexpr float kOutlineWidth = 4.0f;

engine::Color3B colourFor(int count) {
    switch (count) {
    case 1:
        return {255, 0, 0};
    case 2:
        return {255, 255, 0};
    default:
        return engine::Color3B::white();
    }
}

} // namespace

CountObject* CountObject::getInstance() {
    auto* object = new CountObject();
    return engine::finishCreate(object, object->init());
}

void CountObject::setup(int value, engine::Vec2 position) {
    count = value;
    float adj = actor_support::posAdjust();
    // The size is cut to a whole number: a factor of 1.2 gives 50.4, so 50.
    label = engine::Label::createWithTTF(std::to_string(count), actor_support::kFontFile,
                                         static_cast<float>(static_cast<int>(kFontSize * adj)));
    if (label) {
        label->enableOutline(engine::Color4B(engine::Color3B::black(), 255),
                             static_cast<int>(kOutlineWidth * adj));
        label->setColor(engine::Color3B::white());
        label->setPosition(position);
        label->setVisible(true);
        addChild(label, kDepth);
    }
    setVisible(true);
}

void CountObject::countdown() {
    // There is no floor at 0; the owner refills the count with `setCount`, as `MonsterObject` does
    // after its last strike.
    --count;
    if (label) {
        label->setString(std::to_string(count));
        label->setColor(colourFor(count));
    }
}
