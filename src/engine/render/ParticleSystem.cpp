/*
 * Loads a particle effect from a property list, simulates it on each scheduled update and draws it
 * as one batch of quads. initWithFile fills the settings, emitOne turns them into a particle with
 * random variation, and update emits, moves and then removes particles. Particles live in the
 * node's own space with the emitter at the origin, so they follow the node when it moves. Drawing
 * reads the particle list without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/render/PropertyList.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr const char* kTag = "particles";

Color4F readColor(const PlistValue& root, const char* key, Color4F fallback) {
    const PlistValue* v = root.find(key);
    if (!v) {
        return fallback;
    }
    // sscanf may fill some channels before it fails, so it works on a copy; a text with two
    // numbers yields the whole fallback, not a mixture.
    Color4F c = fallback;
    if (std::sscanf(v->asString().c_str(), "%f,%f,%f,%f", &c.r, &c.g, &c.b, &c.a) != 4) {
        ENGINE_LOG_WARN(kTag, "'%s' is not \"r,g,b,a\"; default used", key);
        return fallback;
    }
    return c;
}

Vec2 readPoint(const PlistValue& root, const char* key) {
    Vec2 p;
    const PlistValue* v = root.find(key);
    if (v && !PropertyList::parsePoint(v->asString(), p)) {
        ENGINE_LOG_WARN(kTag, "'%s' is not \"{x,y}\"; default used", key);
        return {};
    }
    return p;
}
} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithFile(plistFile));
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    if (!Node::init()) {
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    std::optional<std::vector<uint8_t>> bytes = path.empty() ? std::nullopt : files->readFile(path);
    if (!bytes) {
        ENGINE_LOG_WARN(kTag, "particle file '%s' not found", plistFile.c_str());
        return false;
    }
    PlistValue root;
    std::string error;
    if (!PropertyList::parse(std::string(bytes->begin(), bytes->end()), root, error) ||
        root.type != PlistValue::Type::Dict) {
        ENGINE_LOG_WARN(kTag, "particle file '%s' does not parse: %s", plistFile.c_str(), error.c_str());
        return false;
    }
    file_ = plistFile;
    // A missing key or a non-finite number gives the fallback, so NaN and infinity do not reach
    // the simulation.
    auto number = [&](const char* key, float fallback) {
        const PlistValue* v = root.find(key);
        double d = v ? v->asNumber(fallback) : fallback;
        return std::isfinite(d) ? float(d) : fallback;
    };
    // A negative duration means endless emission, because update tests the elapsed time only when
    // it is zero or more.
    duration_ = number("duration", -1.0f);
    // Clamped while still a float: 1e30 does not fit an int.
    maxParticles_ = int(std::clamp(number("maxParticles", 100), 0.0f, float(kMaxParticlesCap)));
    emissionRate_ = std::max(0.0f, number("emissionRate", 10.0f));
    life_ = std::max(0.0f, number("life", 1.0f));
    lifeVar_ = std::max(0.0f, number("lifeVariance", 0.0f));
    startSize_ = number("startSize", 8.0f);
    startSizeVar_ = number("startSizeVariance", 0.0f);
    // The end size and end colour default to the start values, so those have to be read first; a
    // file that omits them gets particles that do not change on average.
    endSize_ = number("endSize", startSize_);
    endSizeVar_ = number("endSizeVariance", 0.0f);
    startColor_ = readColor(root, "startColor", Color4F(1, 1, 1, 1));
    startColorVar_ = readColor(root, "startColorVariance", Color4F(0, 0, 0, 0));
    endColor_ = readColor(root, "endColor", startColor_);
    endColorVar_ = readColor(root, "endColorVariance", Color4F(0, 0, 0, 0));
    angle_ = number("angle", 90.0f);
    angleVar_ = number("angleVariance", 0.0f);
    speed_ = number("speed", 0.0f);
    speedVar_ = number("speedVariance", 0.0f);
    positionVar_ = readPoint(root, "positionVariance");
    gravity_ = readPoint(root, "gravity");
    radialAccel_ = number("radialAccel", 0.0f);
    radialAccelVar_ = number("radialAccelVariance", 0.0f);
    tangentialAccel_ = number("tangentialAccel", 0.0f);
    tangentialAccelVar_ = number("tangentialAccelVariance", 0.0f);
    const PlistValue* blend = root.find("blendAdditive");
    additive_ = blend && blend->asBool(false);
    if (const PlistValue* textureName = root.find("textureFileName");
        textureName && !textureName->asString().empty()) {
        std::string name = textureName->asString();
        // Looks next to the property list first: "fx/fire.plist" with "dot.png" gives
        // "fx/dot.png". For a path without a slash, npos + 1 wraps to 0 and the name is used
        // alone.
        std::string beside = path.substr(0, path.find_last_of('/') + 1) + name;
        TextureCache* cache = TextureCache::getInstance();
        // Strict mode is switched on for this one lookup and then put back, since the cache is
        // shared with other users.
        bool strict = cache->isStrict();
        cache->setStrict(true);
        texture_ = cache->addImage(files->isFileExist(beside) ? beside : name);
        cache->setStrict(strict);
        if (!texture_) {
            ENGINE_LOG_WARN(kTag, "particle picture '%s' missing; drawing squares", name.c_str());
        }
    }
    // update emits no more than the free slots, so the list stays within this capacity and does
    // not reallocate while running.
    particles_.reserve(size_t(maxParticles_));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Restarts the effect with the loaded settings, also after its duration has ended; live particles
// vanish at once.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    emitting_ = true;
}

// Gives a uniform value around base: 10 with variance 2 falls between 8 and 12. It draws a random
// number even when the variance is 0, so the order of calls determines which value each property
// gets.
float ParticleSystem::vary(float base, float variance) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return base + variance * unit(random_);
}

void ParticleSystem::emitOne() {
    Particle p{};
    p.life = std::max(0.0f, vary(life_, lifeVar_));
    // The deltas below divide by the life, so a particle with none is dropped here. The caller
    // still counts the attempt.
    if (p.life <= 0.0f) {
        return;
    }
    p.position = {vary(0.0f, positionVar_.x), vary(0.0f, positionVar_.y)};
    // Degrees, counter-clockwise from the x axis: 90 points up.
    float angle = vary(angle_, angleVar_) * kPi / 180.0f;
    float speed = vary(speed_, speedVar_);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = vary(radialAccel_, radialAccelVar_);
    p.tangentialAccel = vary(tangentialAccel_, tangentialAccelVar_);
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Color4F start{
        clamp01(vary(startColor_.r, startColorVar_.r)), clamp01(vary(startColor_.g, startColorVar_.g)),
        clamp01(vary(startColor_.b, startColorVar_.b)), clamp01(vary(startColor_.a, startColorVar_.a))};
    Color4F end{clamp01(vary(endColor_.r, endColorVar_.r)), clamp01(vary(endColor_.g, endColorVar_.g)),
                clamp01(vary(endColor_.b, endColorVar_.b)), clamp01(vary(endColor_.a, endColorVar_.a))};
    p.color = start;
    // Changes per second that reach the end value as the life runs out. A size going from 8 to 0
    // over 2 seconds gets a delta of -4.
    p.colorDelta = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.size = std::max(0.0f, vary(startSize_, startSizeVar_));
    float endSize = std::max(0.0f, vary(endSize_, endSizeVar_));
    p.sizeDelta = (endSize - p.size) / p.life;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Emission
    if (emitting_ && emissionRate_ > 0.0f) {
        // Unused time carries over between updates: at a rate of 10 the interval is 0.1, so a dt
        // of 0.25 makes two attempts and leaves about 0.05.
        emitCounter_ += dt;
        float interval = 1.0f / emissionRate_;
        // At most one attempt per free slot: an emission may yield no particle (a zero life), and
        // a tiny interval no longer lowers the counter once it is far larger, so counting only
        // what was emitted, or only the counter, could loop for ever.
        int attempts = maxParticles_ - int(particles_.size());
        while (emitCounter_ >= interval && attempts > 0) {
            emitOne();
            emitCounter_ -= interval;
            --attempts;
        }
        // While the system is full the backlog is capped at one interval, so freed slots are not
        // refilled in a burst.
        emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    // Tested after emission, so the update that passes the end still emits, and a duration of 0
    // gives one update's worth.
    if (duration_ >= 0.0f && elapsed_ >= duration_) {
        emitting_ = false;
    }
    // Integration
    for (Particle& p : particles_) {
        // Particles emitted in this update are also aged and moved by the full dt.
        p.life -= dt;
        // A particle exactly at the origin has no direction, so it gets a zero vector instead of a
        // division by zero.
        Vec2 radial = p.position.length() > 0 ? p.position / p.position.length() : Vec2();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes before position, so the new acceleration already affects this step's
        // movement.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life <= 0; }),
        particles_.end());
    // Waits for the last particle to die, so the effect fades out first. Detaching may end the
    // node's life, so it comes last and no member is used afterwards.
    if (autoRemove_ && !emitting_ && particles_.empty() && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) {
        return;
    }
    // Kept as a member so its capacity is reused from frame to frame.
    vertices_.clear();
    unsigned opacity = getDisplayedOpacity();
    for (const Particle& p : particles_) {
        Color4B c = p.color.toColor4B();
        c.a = uint8_t(unsigned(c.a) * opacity / 255u);
        float h = p.size * 0.5f;
        Vertex bl{nodeToWorld.apply(p.position + Vec2(-h, -h)), c, {0, 1}};
        Vertex br{nodeToWorld.apply(p.position + Vec2(h, -h)), c, {1, 1}};
        Vertex tl{nodeToWorld.apply(p.position + Vec2(-h, h)), c, {0, 0}};
        Vertex tr{nodeToWorld.apply(p.position + Vec2(h, h)), c, {1, 0}};
        vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    }
    renderer.setBlendMode(additive_ ? BlendMode::Additive : BlendMode::Alpha);
    renderer.drawTriangles(texture_.get(), vertices_.data(), int(vertices_.size()));
    // The blend mode is renderer state that outlasts this call, so it is set back to Alpha for
    // whatever is drawn next.
    renderer.setBlendMode(BlendMode::Alpha);
}

void ParticleSystem::describe(NodeDescription& description) const {
    Node::describe(description);
    description.add("file", file_);
    description.add("particles", int(particles_.size()));
}

} // namespace engine
