#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/flow/RareStageDelegate.h"
#include "game/talk/ModalTouchListener.h"

namespace engine {
class Label;
class Node;
class Scene;
} // namespace engine

/// The rare-stage offer over the result screen: the seventh stage of dungeon 7 in the current world.
/// Showing it makes that stage current at once; go plays it, close goes back to the result screen.
/// It swallows every touch its own buttons do not take. Main thread only.
class RareStageLayer : public engine::LayerColor {
public:
    static constexpr int kRareDungeon = 7;
    static constexpr const char* kRareDungeonName = "最後の闘い";

    /// Null when the colour layer cannot be made; shows nothing until show().
    static RareStageLayer* create();
    /// A new offer, not shown, in a new scene.
    static engine::Scene* createScene();
    bool init() override;
    ~RareStageLayer() override;

    /// Builds the popup and makes the rare stage current. False, with nothing shown and the current
    /// stage unchanged, when the world has no seventh stage row in dungeon 7.
    bool show();

    virtual RareStageDelegate* getDelegate() const { return delegate_; }
    /// Not owned; told from the destructor.
    virtual void setDelegate(RareStageDelegate* delegate) { delegate_ = delegate; }

    engine::Node* getContainer() const { return container_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }

protected:
    RareStageLayer() = default;

private:
    void onRareStageCloseTouched();
    void onGoStageTouched();

    RareStageDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_{this};
    engine::Node* container_ = nullptr;   ///< a child; the tree owns it
    engine::Label* titleLabel_ = nullptr; ///< a child of the container
    float margin_ = 0.0f;
};
