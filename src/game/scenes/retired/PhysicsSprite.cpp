/*
 * Loads the picture through the shared texture cache and builds the sprite on that texture; the
 * body stays null until setPhysicsBody is called.
 */
#include "game/scenes/retired/PhysicsSprite.h"

#include "engine/render/TextureCache.h"
#include "game/scenes/retired/TZSpriteUtils.h"

PhysicsSprite* PhysicsSprite::create(const std::string& file) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        return nullptr; // strict mode
    }
    auto* sprite = new PhysicsSprite();
    return engine::finishCreate(
        sprite, sprite->initWithTexture(texture, TZSpriteUtils::wholeTextureRect(texture), false));
}
