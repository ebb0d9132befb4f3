#pragma once

#include "engine/core/actions/Action.h"
#include "engine/render/Animation.h"

namespace engine {

/// Shows an Animation's frames on a Sprite target over the animation's duration: frame i from
/// i × delay to (i + 1) × delay within each loop, the last frame at the end. With the animation's
/// restore flag the sprite gets its original frame back when the action stops. Other targets: no-op.
class Animate : public ActionInterval {
public:
    /// Null for a null animation.
    static Animate* create(Animation* animation);

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_.get(); }
    /// The frame index shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentIndex_; }

protected:
    Animate() = default;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int currentIndex_ = -1;
};

} // namespace engine
