#include "game/app/UiSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/actions/Blink.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/ui/Widget.h"
#include "game/app/GameApplication.h"

void UiSupport::playEffect(const char* file) {
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

float UiSupport::layoutFactor() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getPosAdjust() : 1.0f;
}

bool UiSupport::isJapanese() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getIsJapanese() : true;
}

engine::Size UiSupport::winSize() {
    return engine::Director::getInstance()->getWinSize();
}

void UiSupport::blinkForever(engine::Node* node, int blinksPerSecond) {
    if (node) {
        node->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, blinksPerSecond)));
    }
}

void UiSupport::onRelease(engine::Widget* widget, std::function<void()> action) {
    if (!widget) {
        return;
    }
    widget->addTouchEventListener(
        [action = std::move(action)](engine::Ref*, engine::Widget::TouchEventType type) {
            if (type == engine::Widget::TouchEventType::ENDED) {
                action();
            }
        });
}
