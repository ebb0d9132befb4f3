/*
 * Stateless helpers that forward to the application, the audio engine or a sprite's texture.
 */
#include "game/talk/TalkSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "game/app/GameApplication.h"

namespace talk_support {

float layoutFactor() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getPosAdjust() : 1.0f;
}

void playEffect(const std::string& file) {
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void useNearestFilter(engine::Sprite* sprite) {
    if (sprite && sprite->getTexture()) {
        // The filter is set on the texture, so other sprites drawing from that texture change too.
        sprite->getTexture()->setLinearFilter(false);
    }
}

} // namespace talk_support
