/*
 * Shared helpers that give the stage's actors scale and speed factors, a once-only touch test, and
 * sprites and looping animations built from loaded sheets. Pictures are looked up by name through
 * findFrame, which returns null on a miss, and each caller settles for itself what a miss means.
 */
#include "game/stage/actors/ActorSupport.h"

#include "engine/core/Log.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "game/data/UserDataController.h"

#include <unordered_set>

namespace actor_support {

namespace {

constexpr const char* kSignFrame = "board.png";
const engine::Vec2 kSignAnchor(0.5f, 0.22f);
constexpr float kSignScale = 1.8f;
constexpr float kSlowPlaySpeed = 0.65f;

} // namespace

float posAdjust() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getPosAdjust() : 1.0f;
}

float playSpeedFactor() {
    // Zero is the slow setting and gives 0.65; any other value gives 1.
    return UserDataController::getUserData().playSpeed != 0 ? 1.0f : kSlowPlaySpeed;
}

// The picture's box is in the node's space, so the node's own transform lifts it into the space of
// the node's parent.
engine::Rect boxInParent(const engine::Node* node, const engine::Node* picture) {
    return node->getNodeToParentTransform().applyToRect(picture->getBoundingBox());
}

// `rect` must be in the space of the node's parent. Once `touched` is set, later calls return
// false until the caller clears it.
bool touchesFirstTime(bool& touched, const engine::Node* node, const engine::Node* picture,
                      const engine::Rect& rect) {
    if (touched || !picture || !boxInParent(node, picture).intersectsRect(rect)) {
        return false;
    }
    touched = true;
    return true;
}

engine::SpriteFrame* findFrame(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!frame) {
        // Remembers names across calls, so a lookup repeated every frame warns once per name.
        static std::unordered_set<std::string> reported;
        if (reported.insert(name).second) {
            ENGINE_LOG_WARN("actors", "frame '%s' is not in any loaded sheet", name.c_str());
        }
    }
    return frame;
}

engine::Sprite* frameSprite(const std::string& name) {
    if (engine::SpriteFrame* frame = findFrame(name)) {
        return engine::Sprite::createWithSpriteFrame(frame);
    }
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Strict mode gives null, so callers must check the result.
    return textures->isStrict() ? nullptr : engine::Sprite::createWithTexture(textures->placeholderTexture());
}

void showFrame(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) {
        return;
    }
    // An unknown name leaves the sprite's present picture in place.
    if (engine::SpriteFrame* frame = findFrame(name)) {
        sprite->setSpriteFrame(frame);
    }
}

engine::Action* loopFrames(const std::vector<std::string>& names, float seconds, bool restore) {
    engine::Animation* animation = engine::Animation::create();
    for (const std::string& name : names) {
        // A missing frame is skipped and shortens the loop: three names at 0.1 seconds with one
        // missing repeat every 0.2.
        if (engine::SpriteFrame* frame = findFrame(name)) {
            animation->addSpriteFrame(frame);
        }
    }
    animation->setDelayPerUnit(seconds);
    animation->setRestoreOriginalFrame(restore);
    return engine::RepeatForever::create(engine::Animate::create(animation));
}

engine::Sprite* addSignPicture(engine::Node* parent, engine::Vec2 position) {
    engine::Sprite* sprite = frameSprite(kSignFrame);
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(position);
    // `position` marks a point 22% up the picture, and scaling leaves that point where it is.
    sprite->setAnchorPoint(kSignAnchor);
    parent->addChild(sprite);
    sprite->setScale(kSignScale);
    return sprite;
}

} // namespace actor_support
