/*
 * Points a sprite at another texture and resets its texture rectangle to match, since the old
 * rectangle belongs to the old picture. Both replace methods size the new one through
 * wholeTextureRect, and leave the sprite unchanged when it or the texture is null.
 */
#include "game/scenes/retired/TZSpriteUtils.h"

#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

void TZSpriteUtils::replaceImage(engine::Sprite* sprite, const std::string& file) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!sprite || !texture) {
        return;
    }
    sprite->setTexture(texture);
    sprite->setTextureRect(wholeTextureRect(texture));
}

void TZSpriteUtils::replaceTexture(engine::Sprite* sprite, engine::Texture* texture) {
    if (!sprite || !texture) {
        return;
    }
    sprite->setTexture(texture);
    const engine::Rect whole = wholeTextureRect(texture);
    // With a 200 point wide texture and x scale 2 the rectangle is 100 wide, which the scale draws
    // as 200.
    sprite->setTextureRect(
        {0.0f, 0.0f, whole.size.width / sprite->getScaleX(), whole.size.height / sprite->getScaleY()});
}

engine::Rect TZSpriteUtils::wholeTextureRect(const engine::Texture* texture) {
    if (!texture) {
        return {};
    }
    const float points = engine::RenderContext::pointsPerPixel(texture);
    return {0.0f, 0.0f, static_cast<float>(texture->pixelsWide()) * points,
            static_cast<float>(texture->pixelsHigh()) * points};
}
