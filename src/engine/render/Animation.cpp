/*
 * Builds the frame list that an Animate action plays and works out its length in seconds. The ways
 * of adding a frame by name or by file both end in addSpriteFrame(), which drops null frames, so
 * the stored list never holds one.
 */
#include "engine/render/Animation.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    // The caller gets an autoreleased object and must retain it to keep it.
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A skipped frame takes no time slot, so the animation gets shorter instead of showing a gap.
    if (frame) {
        frames_.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
    addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    if (Texture* texture = TextureCache::getInstance()->addImage(filename)) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture);
        frame->setName(filename);
        addSpriteFrame(frame);
    }
}

float Animation::getDuration() const {
    // Four frames at 0.1 s with 2 loops last 0.8 s. No frames, no delay or zero loops give 0.
    return float(frames_.size()) * delayPerUnit_ * float(loops_);
}

} // namespace engine
