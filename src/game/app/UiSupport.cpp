/*
 * Wraps the engine's singletons, actions and listeners in short steps for the screens. Values read
 * from GameApplication have a fallback for when there is no instance. Some steps reach beyond the
 * node they are given: texture filtering changes a shared texture, and the volume setting goes to
 * the audio engine, the application and the key-value store.
 */
#include "game/app/UiSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/actions/Blink.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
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
        // One Blink lasts a second, which turns its blink count into a rate: 2 means two blinks in
        // every repeated second.
        node->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, blinksPerSecond)));
    }
}

void UiSupport::useNearestFilter(engine::Sprite* sprite) {
    if (sprite && sprite->getTexture()) {
        sprite->getTexture()->setLinearFilter(false);
    }
}

void UiSupport::onRelease(engine::Widget* widget, std::function<void()> action) {
    if (!widget) {
        return;
    }
    // The listener keeps `action` for later touches, so anything it captures by pointer or
    // reference must still exist when a touch ends.
    widget->addTouchEventListener(
        [action = std::move(action)](engine::Ref*, engine::Widget::TouchEventType type) {
            if (type == engine::Widget::TouchEventType::ENDED) {
                action();
            }
        });
}

void UiSupport::onBackKey(engine::Node* owner, std::function<void()> action) {
    auto* keys = engine::EventListenerKeyboard::create();
    // As in onRelease, the closure is kept by the listener, and its captures must remain valid
    // until the listener is gone.
    keys->onKeyReleased = [action = std::move(action)](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            action();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                  owner);
}

void UiSupport::replaceImage(engine::Sprite* sprite, const std::string& file) {
    if (!sprite) {
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture* texture = cache->addImage(file);
    if (!texture) {
        // Strict mode hands out no placeholder; the sprite must never get a null texture.
        ENGINE_LOG_WARN("ui", "picture %s is missing: the placeholder is shown", file.c_str());
        texture = cache->placeholderTexture();
    }
    // If there is no placeholder either, the sprite keeps the picture it had.
    if (texture) {
        sprite->setTexture(texture);
    }
}

void UiSupport::applySoundVolume(float volume) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The audio engine is set before the application is looked up, so without an application the
    // volume still changes but is not stored.
    audio->setBackgroundMusicVolume(volume);
    audio->setEffectsVolume(volume);
    GameApplication* app = GameApplication::getInstance();
    if (!app) {
        return;
    }
    app->setIsMusic(volume);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The value is read back from the application, so what is stored is what the application
    // holds, not the raw argument.
    store->setFloatForKey(GameApplication::kIsMusicKey, app->getIsMusic());
    store->flush();
}

void UiSupport::squashThen(engine::Node* window, float seconds, std::function<void()> done) {
    // The zero-length first step restores full scale, so a window left at zero height by an
    // earlier squash can be used again. `window` must not be null, and `done` runs last, after the
    // squash has ended.
    window->runAction(engine::Sequence::create({engine::ScaleTo::create(0.0f, 1.0f, 1.0f),
                                                engine::ScaleTo::create(seconds, 1.0f, 0.0f),
                                                engine::CallFunc::create(std::move(done))}));
}
