// The end of a stage: the goal with every record of the run, the talk and manual after it, the
// result screen or the epilogue, the game over and the continue.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "game/app/GameApplication.h"
#include "game/app/GameCenter.h"
#include "game/app/GameCenterUploader.h"
#include "game/app/GoogleAnalytics.h"
#include "game/data/ArtsController.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/InventoryMonsterController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SkillController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"
#include "game/data/TemporaryItemController.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/side/EndingStoryScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/stage/GameOverLayer.h"
#include "game/stage/StageLeave.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTitleLayer.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/talk/TalkEventObject.h"
#include "game/talk/TalkLayer.h"

namespace {

// Takes a run from the goal or from death to whatever comes next. exitDo stores the run and starts
// the goal action, whose callback afterGoalAction opens a talk or goes straight to gameEnd. Talk
// and manual come back through their delegate calls to didFinishTutorial, where talkPhase_ decides
// between starting play and leaving for the epilogue or the result. On death showGameOver puts up
// its layer, and gameContinue revives her in the same stage with the finds of the run still in
// their lists.
constexpr const char* kTag = "stage";

// The three layers are added to the stage's parent, so these numbers rank them against each other:
// manual over talk over game over.
constexpr int kTalkZ = 200;
constexpr int kGameOverZ = 199;
constexpr int kManualZ = 900;
constexpr float kTalkMusicVolume = 0.1f;

/// Result screens since the last one that asked for an interstitial (0..3).
constexpr const char* kResultViewKey = "RESULT_VIEW_FIRST";
constexpr int kResultViewsPerInterstitial = 3;

/// The castle's last stage ends the world with its epilogue.
constexpr int kLastDungeon = 6;
constexpr int kLastStage = 5;
constexpr int kStagesPerDungeon = 5;

/// The music back at its setting.
void restoreMusicVolume() {
    // getIsMusic gives a volume, not a yes or no, so it can be passed on as it is.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(
        GameApplication::getInstance()->getIsMusic());
}

/// The stored result-screen count; a missing or hand-edited value outside 0..3 counts as 0.
int readResultViewCount() {
    int count = engine::KeyValueStore::getInstance()->getIntegerForKey(kResultViewKey, 0);
    // A stored -100 would otherwise hold the interstitial back for 103 result screens.
    if (count < 0 || count > kResultViewsPerInterstitial) {
        ENGINE_LOG_WARN(kTag, "%s holds %d, outside 0..%d; counted as 0", kResultViewKey, count,
                        kResultViewsPerInterstitial);
        return 0;
    }
    return count;
}

} // namespace

void StageScene::exitDo() {
    // walk calls this on an exit tile. The new state stops playFrame from walking on, and this
    // guard keeps a second call from storing the run twice.
    if (playState_ == kStateGoal) {
        return;
    }
    playEffect("goal.mp3");
    playState_ = kStateGoal;
    ChallengeStageInfo stage = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    const int w = stage.worldId;
    const int d = stage.dungeonId;
    const int s = stage.stageId;
    // The run's writes share one connection per database; each statement still commits on its own.
    SqlConnectionScope connections;

    StageData stageData;
    stageData.worldId = w;
    stageData.dungeonId = d;
    stageData.stageId = s;
    stageData.completeBoxRate = completionRate(openedBoxIds_.size() + newBoxIds_.size());
    StageController::update(stageData);

    // The finds are inserted before postCollectionAchievements, which passes nothing of the run to
    // the rate calls; posted earlier, the rates would lack them.
    InventoryArtsController::insert(foundArts_);
    InventoryProtectorController::insert(foundProtectors_);
    InventorySkillController::insert(foundSkillIds_);
    InventoryOopartsController::insert(foundOoparts_);
    InventoryMonsterController::insert(metMonsterIds_);
    // Box money waits in foundMoney_ until the goal and reaches the player before
    // saveStageFeedback is called.
    for (const MoneyData& money : foundMoney_) {
        player_->addMoney(money.money);
    }
    CompleteBoxController::insertCompleteBox(w, d, s, newBoxIds_);
    if (!newBoxIds_.empty()) {
        postCollectionAchievements();
    }
    // A true answer is taken as the first clear, so the achievement and the analytics event go out
    // only then.
    if (StageClearController::insert({w, d, s})) {
        postFirstClear(w, d, s);
    }
    player_->saveStageFeedback();
    TemporaryItemController::insertArts(foundArts_);
    TemporaryItemController::insertProtector(foundProtectors_);
    TemporaryItemController::insertSkill(foundSkillIds_);
    TemporaryItemController::insertOoparts(foundOoparts_);
    // The callback holds a bare this, so the stage must live until the goal action ends. Nothing
    // else in this method leads on to the result.
    player_->startGoalAction([this] { afterGoalAction(); });
}

// Called only when the run opened a new box. The box rate is posted each time, the others only if
// something of their kind was found. The cast drops the fraction, so 66.7 is posted as 66.
void StageScene::postCollectionAchievements() const {
    float rate = GameCenterUploader::updateLeaderboardCompleteBox();
    GameCenter::postAchievement(ACHIEVEMENT_BOX_COMPLETE, static_cast<int>(rate));
    if (!foundArts_.empty()) {
        GameCenter::postAchievement(ACHIEVEMENT_ARTS_COMPLETE, ArtsController::getCompleteRate());
    }
    if (!foundProtectors_.empty()) {
        GameCenter::postAchievement(ACHIEVEMENT_PROTECTOR_COMPLETE, ProtectorController::getCompleteRate());
    }
    if (!foundSkillIds_.empty()) {
        GameCenter::postAchievement(ACHIEVEMENT_SKILL_COMPLETE, SkillController::getCompleteRate());
    }
    if (!foundOoparts_.empty()) {
        GameCenter::postAchievement(ACHIEVEMENT_OOPARTS_COMPLETE, OopartsController::getCompleteRate());
    }
}

void StageScene::postFirstClear(int worldId, int dungeonId, int stageId) {
    // A dungeon's achievement counts its cleared stages as a percentage; it reaches 100 at stage 5.
    if (dungeonId >= 1 && dungeonId <= kLastDungeon) {
        // The stage number itself is used: stage 3 gives 3 / 5 * 100 = 60. Without the float casts
        // the integer division would give 0 for stages 1 to 4.
        int percent =
            static_cast<int>(static_cast<float>(stageId) / static_cast<float>(kStagesPerDungeon) * 100);
        // Dungeons 1 to 6 become 0 to 5, so AchievementType must begin with the six dungeons in
        // this order.
        GameCenter::postAchievement(static_cast<AchievementType>(dungeonId - 1), percent);
    }
    // World 1, dungeon 2, stage 3 reads "W1: 2-3".
    std::string label = engine::formatString("W%d: %d-%d", worldId, dungeonId, stageId);
    GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_STAGE_CLEAR, label.c_str());
}

void StageScene::afterGoalAction() {
    TalkLayer* talk = TalkEventObject::checkTalkEvent(stage_.worldId, stage_.dungeonId, stage_.stageId,
                                                      StageTalkPendingTaskGoal);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!talk) {
        audio->stopBackgroundMusic();
        gameEnd();
        return;
    }
    // Music switched off stays off; setting the talk volume regardless would make it audible.
    if (GameApplication::getInstance()->getIsMusic() > 0.0f) {
        audio->setBackgroundMusicVolume(kTalkMusicVolume);
    }
    // Tells didFinishTutorial that this talk comes after the goal; with any other value it would
    // start the stage again.
    talkPhase_ = 1;
    talk->setDelegate(this);
    getParent()->addChild(talk, kTalkZ);
}

// The talk's id plays no part: the stage and the phase decide. Stage 1-1 of world 1 before play
// and 1-4 after the goal go on to a manual, the rest straight to didFinishTutorial.
void StageScene::callbackTalkLayer(int talkId) {
    (void)talkId;
    const bool firstStageBeforePlay =
        stage_.worldId == 1 && stage_.dungeonId == 1 && stage_.stageId == 1 && talkPhase_ == 0;
    const bool fourthStageAfterGoal =
        stage_.worldId == 1 && stage_.dungeonId == 1 && stage_.stageId == 4 && talkPhase_ == 1;
    if (firstStageBeforePlay || fourthStageAfterGoal) {
        showManual(firstStageBeforePlay ? ManualStart : ManualGacha);
        return;
    }
    didFinishTutorial();
}

void StageScene::showManual(int type) {
    ManualLayer* manual = ManualLayer::create();
    // Without a manual no callback would ever come, so the flow is carried on from here.
    if (!manual) {
        ENGINE_LOG_ERROR(kTag, "the manual %d could not be made; the stage goes on", type);
        didFinishTutorial();
        return;
    }
    manual->setDelegate(this);
    getParent()->addChild(manual, kManualZ);
    manual->show(static_cast<ManualType>(type), 0);
}

void StageScene::callbackManualLayer() {
    didFinishTutorial();
}

void StageScene::didFinishTutorial() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    // afterGoalAction may have lowered the volume for the talk; left alone, the next music would
    // start that quiet.
    restoreMusicVolume();
    if (talkPhase_ != 1) {
        gameStart();
        return;
    }
    // The epilogue is reached only on this path, so the last stage needs its talk after the goal.
    // Without one, afterGoalAction goes straight to the result screen.
    if (stage_.dungeonId == kLastDungeon && stage_.stageId == kLastStage) {
        StageLeave::replaceScene(EndingStoryScene::createScene(rateBefore(), rateAfter(), foundSkillIds_,
                                                               foundArts_, foundProtectors_, foundMoney_,
                                                               foundOoparts_),
                                 "the epilogue");
        return;
    }
    gameEnd();
}

// New ids must stay out of openedBoxIds_ until the next scene has been made, or the rates before
// and after would be equal.
float StageScene::rateBefore() const {
    return completionRate(openedBoxIds_.size());
}

float StageScene::rateAfter() const {
    return completionRate(openedBoxIds_.size() + newBoxIds_.size());
}

void StageScene::gameEnd() {
    // A second call would count the result screen twice and replace the scene again.
    if (resultShown_) {
        return;
    }
    resultShown_ = true;
    ENGINE_LOG_INFO(kTag, "gameEnd");
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    int views = readResultViewCount();
    // Counts 0, 1 and 2 go up by one without an interstitial; 3 asks for one and returns to 0, so
    // it is every fourth result screen.
    bool interstitial = views >= kResultViewsPerInterstitial;
    if (interstitial) {
        ENGINE_LOG_INFO(kTag, "gameEnd:インタースティシャル表示");
        store->setIntegerForKey(kResultViewKey, 0);
    } else {
        ENGINE_LOG_INFO(kTag, "gameEnd:インタースティシャル非表示");
        store->setIntegerForKey(kResultViewKey, views + 1);
    }
    store->flush();
    StageLeave::replaceScene(ResultScene::createScene(rateBefore(), rateAfter(), foundSkillIds_, foundArts_,
                                                      foundProtectors_, foundMoney_, foundOoparts_,
                                                      interstitial),
                             "the result screen");
}

// Saves only the player's feedback. The finds and new box ids that exitDo stores are not written
// here.
void StageScene::retire() {
    player_->saveStageFeedback();
}

void StageScene::preRetry() {
    retry_ = true;
}

void StageScene::showGameOver() {
    player_->saveStageFeedback();
    GameOverLayer* gameOver = GameOverLayer::create();
    if (gameOver) {
        gameOver->setDelegate(this);
        gameOver->setup(!newBoxIds_.empty());
        getParent()->addChild(gameOver, kGameOverZ);
    } else {
        // With no layer there is nothing to choose from, so the stage is left through StageLeave
        // with a null scene.
        StageLeave::replaceScene(nullptr, "the game-over screen");
    }
    // The refill comes after saveStageFeedback, which therefore still sees the HP she died with.
    player_->setHp(player_->getMaxHp());
}

// playState_ is still the dead state on entry, so playFrame does nothing until play is started
// again. The HP is refilled first because the meter is drawn from it, and gameStart comes last,
// once music, buttons and title are back.
void StageScene::gameContinue() {
    player_->setHp(player_->getMaxHp());
    systemLayer_->updateHp(player_->getMaxHp(), player_->getHp());
    systemLayer_->ableHpMeter();
    systemLayer_->restoreOxygenGauge(player_->getIsWater());
    // Out of the dead pose before the countdown: with the stop skill still on, the countdown's
    // start of the walk is refused and she would otherwise stay dead.
    player_->reviveStanding();
    engine::AudioEngine::getInstance()->playBackgroundMusic(musicFile_, true);
    // A different method from enablePauseButton, which collisionAfterEnd calls on her death; the
    // two are easily mixed up.
    systemLayer_->ablePauseButton();
    if (StageTitleLayer* title = StageTitleLayer::create()) {
        addStageTitleLayer(systemLayer_, title);
        title->hiddenStageTitleBackground();
    }
    systemLayer_->hideSkillButtons();
    gameStart();
}
