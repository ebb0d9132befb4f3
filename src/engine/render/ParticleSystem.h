#pragma once

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/Color4F.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

/// A particle emitter loaded from a property list with these keys (all optional):
///
///     duration (s, -1 endless)   maxParticles (capped at 2000)   emissionRate (per s)
///     life, lifeVariance (s)     startSize, startSizeVariance, endSize, endSizeVariance (points)
///     startColor, startColorVariance, endColor, endColorVariance ("r,g,b,a", 0..1)
///     angle, angleVariance (degrees, 0 = right, 90 = up)   speed, speedVariance (points/s)
///     positionVariance "{x,y}" (points)   gravity "{x,y}" (points/s²)
///     radialAccel, radialAccelVariance, tangentialAccel, tangentialAccelVariance (points/s²)
///     textureFileName (next to the plist, else through the search paths; none: solid squares)
///     blendAdditive (bool)
///
/// Missing keys take defaults; negative lives and rates become 0. Particles live in the system's
/// own node space around its origin. It steps in the per-pass update (so the global pause stops it)
/// with its own seedable random source, so runs with the same seed give the same pixels. With
/// auto-remove it removes itself once the emission is over and the last particle died.
/// Main thread only.
class ParticleSystem : public Node {
public:
    static constexpr int kMaxParticlesCap = 2000;

    /// Null (logged) when the file is missing or does not parse.
    static ParticleSystem* create(const std::string& plistFile);

    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setSeed(uint32_t seed) { random_.seed(seed); }
    /// Starts (again) from no particles.
    void resetSystem();
    void stopSystem() { emitting_ = false; }
    bool isActive() const { return emitting_; }
    int getParticleCount() const { return int(particles_.size()); }
    int getTotalParticles() const { return maxParticles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

protected:
    ParticleSystem() = default;
    bool initWithFile(const std::string& plistFile);

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float radialAccel, tangentialAccel;
        Color4F color, colorDelta;
        float size, sizeDelta;
        float life;
    };
    float vary(float base, float variance);
    void emitOne();

    std::string file_;
    float duration_ = -1.0f;
    int maxParticles_ = 100;
    float emissionRate_ = 10.0f;
    float life_ = 1.0f, lifeVar_ = 0.0f;
    float startSize_ = 8.0f, startSizeVar_ = 0.0f, endSize_ = 8.0f, endSizeVar_ = 0.0f;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float angle_ = 90.0f, angleVar_ = 0.0f, speed_ = 0.0f, speedVar_ = 0.0f;
    Vec2 positionVar_, gravity_;
    float radialAccel_ = 0.0f, radialAccelVar_ = 0.0f, tangentialAccel_ = 0.0f, tangentialAccelVar_ = 0.0f;
    bool additive_ = false;
    RefPtr<Texture> texture_;

    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::mt19937 random_{1u};
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    bool emitting_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
