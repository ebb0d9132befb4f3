/*
 * Sets up the shared story scroller for the prologue and says where it leads. createScene() makes
 * the layer and starts the story at once; after that the base class runs the pan, the pages and
 * the skip button. It calls back for the key of each page it shows, and for showStage() when the
 * pan has ended or the player skips.
 */
#include "game/scenes/side/OpeningScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "game/app/UiSupport.h"
#include "game/scenes/flow/TitleScene.h"

namespace {

constexpr float kPictureSpacing = 1000.0f;
constexpr float kFontSize = 46.0f;
constexpr int kOutlineWidth = 2;
constexpr float kFadeInSeconds = 6.3f;
constexpr float kHoldSeconds = 2.0f;
constexpr float kFadeOutSeconds = 2.0f;

} // namespace

engine::Scene* OpeningScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (OpeningScene* layer = create()) {
        scene->addChild(layer);
        layer->startEpilogue();
    }
    return scene;
}

OpeningScene* OpeningScene::create() {
    auto* layer = new OpeningScene();
    return engine::finishCreate(layer, layer->init());
}

bool OpeningScene::init() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // The spacing follows the layout factor; the pan does not.
    const StoryConfig config{"op-",
                             "op.mp3",
                             win.height,
                             kPictureSpacing * a,
                             static_cast<float>(kScrollDistance),
                             "OP_MESSAGE_0",
                             kFontSize * a,
                             kOutlineWidth,
                             kFadeInSeconds,
                             kHoldSeconds,
                             kFadeOutSeconds,
                             kPageCount};
    return initStory(config);
}

// Pages count from 0, so nine pages use OP_MESSAGE_0 to OP_MESSAGE_8.
std::string OpeningScene::pageKey(int page) const {
    return engine::formatString("OP_MESSAGE_%d", page);
}

void OpeningScene::showStage() {
    // Comes before the stop: it cancels the delayed start of the music, which could otherwise
    // begin the track again before the scene is replaced.
    beginLeaving();
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    engine::Director::getInstance()->replaceScene(TitleScene::createScene(false));
}
