/*
 * Puts up a popup offering one further stage, in two steps. create() and init() give only a dark
 * layer that takes the touches; show() then looks up the stage row, builds the window and stores
 * the stage in GameApplication as the current one. The go button just swaps scenes, since the
 * choice was already made in show(), while the close button detaches the layer and the destructor
 * tells the delegate. The caller has to remove the layer itself when show() returns false, because
 * the veil is up by then.
 */
#include "game/scenes/flow/RareStageLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/StageController.h"
#include "game/data/UserDataController.h"
#include "game/stage/StageScene.h"

namespace {

constexpr const char* kTag = "rarestage";
constexpr engine::Color4B kVeilColour{0, 16, 0, 240};
// Zero-based, so show() needs at least seven rows: with six, size() <= 6 holds and it gives up.
constexpr size_t kRareStageRow = 6;
constexpr float kTitleWrapWidth = 300.0f;
constexpr float kGoScale = 1.25f;

} // namespace

RareStageLayer* RareStageLayer::create() {
    auto* layer = new RareStageLayer();
    return engine::finishCreate(layer, layer->init());
}

engine::Scene* RareStageLayer::createScene() {
    return UiSupport::sceneWithLayer<RareStageLayer>();
}

bool RareStageLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    // swallowRareStageTouch: nothing below reacts while the offer is open.
    touchListener_.enable();
    return true;
}

RareStageLayer::~RareStageLayer() {
    touchListener_.disable();
    // The pointer is raw and may be null. A delegate that dies before this layer must first be
    // cleared with setDelegate(nullptr), or this call reaches a dead object.
    if (delegate_) {
        delegate_->callbackRareStageLayer();
    }
}

bool RareStageLayer::show() {
    const int world = UserDataController::getWorld();
    const std::vector<StageData> rows = StageController::getAllStage(world, kRareDungeon, kRareDungeonName);
    if (rows.size() <= kRareStageRow) {
        ENGINE_LOG_WARN(kTag, "world %d has %zu stage rows in dungeon %d, not %zu: no rare stage is offered",
                        world, rows.size(), kRareDungeon, kRareStageRow + 1);
        return false;
    }
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    margin_ = 10.0f * f;

    container_ = engine::Node::create();
    container_->setPosition(win.width / 2.0f, win.height / 2.0f);
    container_->setContentSize({win.width, 0.75f * win.height});
    addChild(container_);

    const engine::Size windowSize{win.width - 30.0f * f, 0.75f * win.height - 30.0f * f};
    if (auto* window = engine::Scale9Sprite::create("window_frame.png")) {
        window->setContentSize(windowSize);
        container_->addChild(window);
    }
    titleLabel_ = engine::Label::createWithTTF(LocalizedString("RARE_DUNGEON_CHALLENGE_TITLE"),
                                               UiSupport::kFont, 42.0f * f);
    if (titleLabel_) {
        // Setting the width wraps the text; the size measured after that is then fixed as the
        // label's box, so the order of these three calls matters.
        titleLabel_->setWidth(kTitleWrapWidth);
        const engine::Size wrapped = titleLabel_->getContentSize();
        titleLabel_->setDimensions(wrapped.width, wrapped.height);
        titleLabel_->setAnchorPoint({0.5f, 1.0f});
        titleLabel_->setPosition(0.0f, windowSize.height / 2.0f - 3.0f * margin_);
        container_->addChild(titleLabel_);
    }
    engine::Button* close = engine::Button::create("btn_cancel.png");
    close->setName("closeButton");
    const engine::Size closeSize = close->getContentSize();
    // Offsets from the container's origin at the screen centre: on a 640 wide screen an 80 wide
    // button gets x = 320 - 40 = 280, which puts its right edge on the screen's edge.
    close->setPosition(win.width / 2.0f - closeSize.width / 2.0f,
                       0.375f * win.height - closeSize.height / 2.0f);
    UiSupport::onRelease(close, [this] { onRareStageCloseTouched(); });
    container_->addChild(close);

    const StageData& row = rows[kRareStageRow];
    ENGINE_LOG_DEBUG(kTag, "stage: %d-%d", kRareDungeon, kRareDungeon);
    GameApplication::getInstance()->setCurrentChallengeStageInfo(
        ChallengeStageInfo{world, row.dungeonId, kRareDungeonName, row.stageId, row.stageName});

    TZButton* go = TZButton::create();
    go->setName("goButton");
    go->loadTextures("btn_go_stage.png", "btn_go_stage_selected.png", "");
    go->setScale(kGoScale);
    go->setPosition(win.width / 2.0f, 0.6f * go->getContentSize().height);
    UiSupport::onRelease(go, [this] { onGoStageTouched(); });
    // Added to the layer and not to the container, so its position counts from the screen's lower
    // left corner.
    addChild(go);
    return true;
}

void RareStageLayer::onGoStageTouched() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    UiSupport::playEffect("click.mp3");
    engine::Director::getInstance()->replaceScene(StageScene::createScene());
}

void RareStageLayer::onRareStageCloseTouched() {
    UiSupport::playEffect("cancel.mp3");
    // Kept last: leaving the tree can destroy this layer, and the destructor then calls the
    // delegate.
    removeFromParent();
}
