/*
 * Sets up the epilogue that leads into the credits: init() hands one configuration to initStory(),
 * pageKey() picks the text for a page by world, and showStage() moves on to EndingScene. The run's
 * values are only carried through. createScene() stores them before startEpilogue(), so they are
 * in place whenever the story reaches showStage(). The world is read once in init(), so a later
 * change of the stage info does not alter the texts.
 */
#include "game/scenes/side/EndingStoryScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "game/app/GameApplication.h"
#include "game/app/UiSupport.h"
#include "game/scenes/side/EndingScene.h"

#include <utility>

namespace {

/// The column starts this high and its pictures hang this far apart, unscaled by the layout factor.
constexpr float kColumnY = 6000.0f;
constexpr float kPictureSpacing = 1000.0f;
constexpr float kFontSize = 38.0f;
constexpr int kOutlineWidth = 1;
// Fade-in, hold and fade-out add up to 9 s.
constexpr float kFadeInSeconds = 6.0f;
constexpr float kHoldSeconds = 1.5f;
constexpr float kFadeOutSeconds = 1.5f;

} // namespace

engine::Scene* EndingStoryScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                             std::vector<InventoryArtsData> arts,
                                             std::vector<InventoryProtectorData> protectors,
                                             std::vector<MoneyData> money,
                                             std::vector<InventoryOopartsData> ooparts) {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made, the scene is still returned, only empty.
    if (EndingStoryScene* layer = create()) {
        scene->addChild(layer);
        layer->setMember(rateBefore, rateAfter, std::move(skillIds), std::move(arts), std::move(protectors),
                         std::move(money), std::move(ooparts));
        layer->startEpilogue();
    }
    return scene;
}

EndingStoryScene* EndingStoryScene::create() {
    auto* layer = new EndingStoryScene();
    return engine::finishCreate(layer, layer->init());
}

bool EndingStoryScene::init() {
    // Without an application object stage_ keeps its initial value, and pageKey() works from that.
    if (GameApplication* app = GameApplication::getInstance()) {
        stage_ = app->getCurrentChallengeStageInfo();
    }
    // The pan runs down, from the bottom picture to the top one.
    const StoryConfig config{"ed-",
                             "ed.mp3",
                             kColumnY,
                             kPictureSpacing,
                             -static_cast<float>(kScrollDistance),
                             "ED_MESSAGE_0",
                             kFontSize * UiSupport::layoutFactor(),
                             kOutlineWidth,
                             kFadeInSeconds,
                             kHoldSeconds,
                             kFadeOutSeconds,
                             kPageCount};
    // The values above are matched by position, so a member added to or moved within StoryConfig
    // shifts those after it. Several neighbours are plain floats, and a swap between them would
    // compile unnoticed.
    return initStory(config);
}

void EndingStoryScene::setMember(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                 std::vector<InventoryArtsData> arts,
                                 std::vector<InventoryProtectorData> protectors, std::vector<MoneyData> money,
                                 std::vector<InventoryOopartsData> ooparts) {
    values_ = RunResultValues{
        rateBefore,       rateAfter,         std::move(skillIds), std::move(arts), std::move(protectors),
        std::move(money), std::move(ooparts)};
}

// World 1 keys carry no world number: page 3 gives ED_MESSAGE_3 there, but ED_MESSAGE_2_3 in world
// 2. Every world other than 1 and 2 uses the third set, so page 1 there is ED_MESSAGE_3_1, a
// different key from world 1's page 3.
std::string EndingStoryScene::pageKey(int page) const {
    switch (stage_.worldId) {
    case 1:
        return engine::formatString("ED_MESSAGE_%d", page);
    case 2:
        return engine::formatString("ED_MESSAGE_2_%d", page);
    default:
        return engine::formatString("ED_MESSAGE_3_%d", page);
    }
}

// Opens the credits, not a stage. The values go along because EndingScene needs them for the
// result screen at its own end.
void EndingStoryScene::showStage() {
    beginLeaving();
    const RunResultValues& v = values_;
    engine::Director::getInstance()->replaceScene(EndingScene::createScene(
        v.rateBefore, v.rateAfter, v.skillIds, v.arts, v.protectors, v.money, v.ooparts));
}
