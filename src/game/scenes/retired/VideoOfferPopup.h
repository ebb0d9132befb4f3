#pragma once

#include "engine/core/LayerColor.h"
#include "game/app/UiSupport.h"
#include "game/talk/ModalTouchListener.h"

namespace engine {
class Label;
} // namespace engine

/// The window both video-reward offers show: a title, a description, a bouncing skill picture, a
/// close button and a wide video button that does nothing. It swallows every touch while it lives.
/// The two offers differ only in their names and delegate types. Main thread only.
class VideoOfferPopup : public engine::LayerColor {
public:
    /// The reward the video button names, in gold.
    static constexpr int kOfferedGold = 3000;

    bool init() override;
    /// Builds the window.
    void show();

protected:
    VideoOfferPopup() : touchListener_(this) {}

private:
    void addJumpingSkill();
    void addCloseButton(engine::Node* panel);
    void addVideoButton();

    ModalTouchListener touchListener_;
    engine::Label* title_ = nullptr;
    engine::Label* description_ = nullptr;
};

/// One named offer `Self` whose delegate has the type `Delegate`: its factories and its delegate,
/// which is kept, not owned and never called.
template <class Self, class Delegate> class VideoOfferPopupOf : public VideoOfferPopup {
public:
    static Self* create() {
        auto* popup = new Self();
        return engine::finishCreate(popup, popup->init());
    }
    /// A new scene holding a new offer, not shown.
    static engine::Scene* createScene() { return UiSupport::sceneWithLayer<Self>(); }

    virtual Delegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(Delegate* delegate) { delegate_ = delegate; }

private:
    Delegate* delegate_ = nullptr;
};
