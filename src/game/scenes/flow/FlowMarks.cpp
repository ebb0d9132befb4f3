/*
 * Makes the red, white-outlined labels that blink on the flow screens. Both makers share one label
 * builder and differ in text, size and blink, and a label that could not be made is passed on as
 * null before an action is run on it.
 */
#include "game/scenes/flow/FlowMarks.h"

#include "engine/core/actions/Blink.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/render/Label.h"
#include "game/app/UiSupport.h"

namespace {

constexpr float kNewSize = 18.0f;
constexpr float kTapSize = 28.0f;
constexpr float kOutline = 2.0f;
constexpr int kNewBlinksPerSecond = 2;
constexpr float kTapBlinkSeconds = 1.5f;

engine::Label* createRedMark(const char* text, float size) {
    const float f = UiSupport::layoutFactor();
    // Size and outline are cut down to whole numbers: at a factor of 1.3, 18 becomes 23 and the
    // outline 2.
    auto* mark =
        engine::Label::createWithTTF(text, UiSupport::kFont, static_cast<float>(static_cast<int>(size * f)));
    if (!mark) {
        return nullptr;
    }
    mark->setTextColor(engine::Color4B(255, 0, 0, 255));
    mark->enableOutline(engine::Color4B(255, 255, 255, 255), static_cast<int>(kOutline * f));
    return mark;
}

} // namespace

engine::Label* FlowMarks::createNewMark(const char* text) {
    engine::Label* mark = createRedMark(text, kNewSize);
    if (mark) {
        UiSupport::blinkForever(mark, kNewBlinksPerSecond);
    }
    return mark;
}

engine::Label* FlowMarks::createTapMark() {
    engine::Label* mark = createRedMark("TAP", kTapSize);
    if (mark) {
        mark->runAction(engine::RepeatForever::create(engine::Blink::create(kTapBlinkSeconds, 1)));
    }
    return mark;
}
