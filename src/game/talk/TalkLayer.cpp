/*
 * Runs a talk as an overlay that shows its rows one at a time on two sides. Entering the scene
 * starts a one-shot timer for the first row; after that, touches move the talk on when the
 * speaking side agrees. nextRow_ is the index of the row to show next, so it equals the row count
 * while the last row is on screen. The touch on the last row, the skip button and a talk without
 * rows all lead to finishTalk, which takes effect once.
 */
#include "game/talk/TalkLayer.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/UiSupport.h"
#include "game/data/TalkManageController.h"
#include "game/talk/TalkLayerDelegate.h"
#include "game/talk/TalkStandObject.h"

namespace {

constexpr const char* kTag = "talk";
constexpr const char* kClick = "click.mp3";
constexpr float kSkipWidth = 120.0f;
constexpr float kSkipHeightFactor = 0.07f;
constexpr uint8_t kSkipOpacity = 220;
constexpr float kSkipIconScale = 1.5f;

} // namespace

TalkLayer* TalkLayer::create(int worldId, int talkId) {
    return create(worldId, talkId, true);
}

TalkLayer* TalkLayer::create(int worldId, int talkId, bool showSkip) {
    auto* layer = new TalkLayer();
    if (!engine::finishCreate(layer, layer->init())) {
        return nullptr;
    }
    layer->setup(worldId, talkId, showSkip);
    return layer;
}

bool TalkLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kDimOpacity);
    touchListener_.enable([this] { onTalkTouched(); });
    return true;
}

void TalkLayer::setup(int worldId, int talkId, bool showSkip) {
    worldId_ = worldId;
    talkId_ = talkId;
    rows_ = TalkController::getTalk(talkId);
    nextRow_ = 0;
    // An empty talk is still built, so that it ends through finishTalk, is recorded and reaches
    // the delegate like any other.
    if (rows_.empty()) {
        ENGINE_LOG_WARN(kTag, "talk %d has no lines; it ends where its first line would show", talkId);
    }
    for (const TalkData& row : rows_) {
        if (row.positionType != TalkPositionLeft && row.positionType != TalkPositionRight) {
            ENGINE_LOG_WARN(kTag, "talk %d has a line on side %d; such lines show on the left", talkId,
                            row.positionType);
            // Stops at the first such row, so a talk logs this at most once.
            break;
        }
    }
    buildOverlay(showSkip);
}

void TalkLayer::buildOverlay(bool showSkip) {
    if (showSkip) {
        addSkipButton();
    }
    leftSide_ = TalkStandObject::create();
    rightSide_ = TalkStandObject::create();
    addChild(leftSide_, kLeftSideZ);
    addChild(rightSide_, kRightSideZ);
}

void TalkLayer::addSkipButton() {
    const engine::Size win = UiSupport::winSize();
    skipButton_ = engine::Button::create("common_icon_frame.png");
    // Without the frame picture the talk has no skip button and no icon, and touches still lead to
    // its end.
    if (!skipButton_) {
        return;
    }
    skipButton_->setScale9Enabled(true);
    const engine::Size size(kSkipWidth * UiSupport::layoutFactor(), kSkipHeightFactor * win.height);
    skipButton_->setContentSize(size);
    skipButton_->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    skipButton_->setPosition(win.width, win.height);
    skipButton_->setOpacity(kSkipOpacity);
    UiSupport::onRelease(skipButton_, [this] { onSkipTalk(); });
    addChild(skipButton_, kSkipZ);

    if (engine::Sprite* icon = engine::Sprite::create("icon_skip.png")) {
        UiSupport::useNearestFilter(icon);
        icon->setScale(kSkipIconScale);
        // The button is anchored at its top-right corner, so half its size to the left and down is
        // its centre. The icon is a sibling added after the button at the same z.
        icon->setPosition(skipButton_->getPosition() - engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        addChild(icon, kSkipZ);
    }
}

void TalkLayer::onEnter() {
    engine::LayerColor::onEnter();
    onEnteredRunningScene();
}

void TalkLayer::onEnteredRunningScene() {
    scheduleOnce([this](float dt) { nextMessage(dt); }, kFirstLineDelay, kFirstLineTimer);
}

void TalkLayer::nextMessage(float dt) {
    (void)dt;
    if (finished_) {
        return;
    }
    if (nextRow_ >= int(rows_.size())) {
        finishTalk(); // a talk without lines ends where its first line would show
        return;
    }
    const TalkData row = rows_[size_t(nextRow_)];
    // Moved on before hasSuccessor is worked out: of three rows, showing index 2 makes this 3, and
    // no row follows.
    ++nextRow_;
    // An unknown side becomes left here, so speakingSide later picks the same side that showed the
    // row.
    currentSide_ = row.positionType == TalkPositionRight ? TalkPositionRight : TalkPositionLeft;
    const bool hasSuccessor = nextRow_ < int(rows_.size());

    TalkStandObject* speaker = currentSide_ == TalkPositionRight ? rightSide_ : leftSide_;
    TalkStandObject* listener = currentSide_ == TalkPositionRight ? leftSide_ : rightSide_;
    const auto fadeIn = TalkFadeType(row.fadeInType);
    listener->backLayer();
    speaker->previousLayer();
    // A side that is already set up skips this, so a different character id in a later row is not
    // passed to setup.
    if (!speaker->getIsSetup()) {
        speaker->setup(row.talkCharaId, currentSide_, fadeIn);
    }
    speaker->showMessage(row, hasSuccessor, fadeIn, TalkFadeType(row.fadeOutType),
                         TalkMessageType(row.messageInType), TalkMessageType(row.messageOutType));
}

TalkStandObject* TalkLayer::speakingSide() const {
    return currentSide_ == TalkPositionRight ? rightSide_ : leftSide_;
}

void TalkLayer::onTalkTouched() {
    if (finished_) {
        return;
    }
    UiSupport::playEffect(kClick);
    // Also holds at once for an empty talk (0 == 0), so a touch can end it before the first-line
    // timer fires.
    if (nextRow_ == int(rows_.size())) {
        finishTalk(); // the last line ends the talk, typed or not
        return;
    }
    // On false the touch is used up and the next row waits for another one.
    if (speakingSide()->isNextMessage()) {
        nextMessage(0.0f);
    }
}

void TalkLayer::onSkipTalk() {
    if (finished_) {
        return;
    }
    UiSupport::playEffect(kClick);
    finishTalk();
}

void TalkLayer::finishTalk() {
    if (finished_) {
        return;
    }
    // Set before anything else, so a call that comes back into the layer from the delegate does
    // nothing.
    finished_ = true;
    touchListener_.disable();
    // Skipped and played talks are recorded alike, and before the delegate hears of the end.
    TalkManageController::insertTalkManage(worldId_, talkId_, true);
    if (delegate_) {
        delegate_->callbackTalkLayer(talkId_);
    }
    // Comes last: the parent's reference may be the one keeping the layer alive, so no member may
    // be used after this.
    removeFromParent();
}
