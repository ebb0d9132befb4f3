#include "game/stage/StageTitleLayer.h"

#include "engine/core/Director.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"

namespace {

constexpr const char* kFont = "PixelMplus12-Bold.ttf";
constexpr float kTitleFontSize = 40.0f;
/// Opacity of the veil left over the stage once it is built.
constexpr uint8_t kVeilOpacity = 64;

} // namespace

StageTitleLayer* StageTitleLayer::create() {
    auto* layer = new StageTitleLayer();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::finishCreate(layer, layer->initWithColor({0, 0, 0, 255}, win.width, win.height));
}

void StageTitleLayer::showStageTitle(const std::string& worldName, const std::string& dungeonName,
                                     const std::string& stageTitle) {
    worldName_ = worldName;
    dungeonName_ = dungeonName;
    stageTitle_ = stageTitle;
    engine::Size size = getContentSize();
    const std::string lines[] = {worldName, dungeonName, stageTitle};
    for (int i = 0; i < 3; ++i) {
        if (engine::Label* label = engine::Label::createWithTTF(lines[i], kFont, kTitleFontSize)) {
            label->setPosition({size.width / 2.0f, size.height * (0.62f - 0.06f * static_cast<float>(i))});
            addChild(label, 1);
        }
    }
    if (engine::Label* loading = engine::Label::createWithTTF("Now Loading", kFont, kTitleFontSize)) {
        loading->setPosition({size.width / 2.0f, size.height * 0.3f});
        addChild(loading, 1, kLoadingTag);
    }
}

void StageTitleLayer::hiddenStageTitleBackground() {
    setOpacity(kVeilOpacity);
    if (engine::Node* loading = getChildByTag(kLoadingTag)) {
        loading->removeFromParentAndCleanup(true);
    }
}

void StageTitleLayer::startStageProgress(engine::FiniteTimeAction* callback) {
    runAction(engine::Sequence::create({engine::DelayTime::create(kCountdownSeconds), callback}));
}
