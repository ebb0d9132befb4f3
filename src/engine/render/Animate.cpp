/*
 * Turns an action's progress from 0 to 1 into a frame index and sets that frame on the target
 * sprite. Starting remembers the sprite's current frame and resets the index, update() changes the
 * frame when the index moves, and stop() may put the remembered frame back. The Animation is
 * shared, not copied, so clones read the same frame list.
 */
#include "engine/render/Animate.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        return nullptr;
    }
    auto* action = new Animate();
    // The duration is taken once, here; later changes to the animation's delay, loops or frames do
    // not update it.
    action->initWithDuration(animation->getDuration());
    action->animation_ = animation;
    return autoreleased(action);
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) {
        frames.push_back(it->get());
    }
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a frame even when its index is 0.
    currentIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_);
        sprite && animation_->getRestoreOriginalFrame() && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) {
        return;
    }
    int count = int(frames.size());
    // Zero loops are treated as one, so the position below is not multiplied by zero.
    unsigned loops = std::max(1u, animation_->getLoops());
    // Used from t = 1 on, where the modulo below would wrap round to frame 0.
    int index = count - 1;
    if (t < 1.0f) {
        // Small slack so 1/60 s steps that land on a frame boundary pick the new frame.
        double position = double(std::max(0.0f, t)) * double(count) * double(loops) + 1e-6;
        // With 4 frames, 2 loops and t = 0.625 the position is 5, and 5 modulo 4 shows frame 1 of
        // the second loop.
        index = int(std::fmod(std::floor(position), double(count)));
    }
    // Sets the sprite only when the index changes, not on every update.
    if (index != currentIndex_) {
        currentIndex_ = index;
        sprite->setSpriteFrame(frames[size_t(index)].get());
    }
}

} // namespace engine
