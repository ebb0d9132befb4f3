#include "game/stage/actors/Bullet.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/RemoveSelf.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/TextureCache.h"

#include <unordered_set>

namespace {

/// Seconds of the flight at speed 1.
constexpr float kFlightSeconds = 3.0f;
/// Window widths a shot flies.
constexpr float kFlightWidths = 2.0f;
constexpr int kMoveTag = 1;

/// Shot pictures that could not be loaded: not tried again, so each is logged once.
std::unordered_set<std::string>& missingPictures() {
    static std::unordered_set<std::string> missing;
    return missing;
}

/// The picture of `file`, or null; never the placeholder, which must not become a shot.
engine::Texture* loadStrictly(const std::string& file) {
    if (missingPictures().count(file)) {
        return nullptr;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    bool wasStrict = cache->isStrict();
    cache->setStrict(true);
    engine::Texture* texture = cache->addImage(file);
    cache->setStrict(wasStrict);
    if (!texture) {
        missingPictures().insert(file);
    }
    return texture;
}

} // namespace

Bullet* Bullet::create(bool toLeft, float speed, const std::string& file) {
    auto* bullet = new Bullet();
    if (!bullet->setup(toLeft, speed, file)) {
        bullet->release();
        return nullptr;
    }
    return engine::finishCreate(bullet, true);
}

bool Bullet::setup(bool toLeft, float speed, const std::string& file) {
    state = 0;
    if (!(speed > 0.0f)) {
        ENGINE_LOG_WARN("Bullet", "a shot of '%s' with speed %g cannot fly; not made", file.c_str(), speed);
        return false;
    }
    engine::Texture* texture = loadStrictly(file);
    if (!texture || !init()) {
        return false;
    }
    setTexture(texture);

    float distance = kFlightWidths * engine::Director::getInstance()->getWinSize().width;
    engine::Action* flight = engine::Sequence::create({
        engine::MoveBy::create(kFlightSeconds / speed, engine::Vec2(toLeft ? -distance : distance, 0.0f)),
        engine::RemoveSelf::create(),
    });
    flight->setTag(kMoveTag);
    runAction(flight);
    return true;
}

void Bullet::brokenBullet() {
    stopActionByTag(kMoveTag);
    runAction(engine::RemoveSelf::create());
    state = 1;
}
