#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/app/ChallengeStageInfo.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/side/ManualLayerDelegate.h"
#include "game/stage/GameOverLayerDelegate.h"
#include "game/stage/MoneyData.h"
#include "game/stage/StageMapObjects.h"
#include "game/stage/StageWorldRates.h"
#include "game/stage/SystemLayerDelegate.h"
#include "game/stage/actors/PlayerObjectDelegate.h"
#include "game/talk/TalkLayerDelegate.h"

#include <set>
#include <string>
#include <vector>

class BoardObject;
class BoxObject;
class Bullet;
class DoorKeyObject;
class DoorObject;
class MonsterObject;
class MovingWalkwayObject;
class PlayerObject;
class StageTitleLayer;
class SystemLayer;
class TalkLayer;
class TrapObject;
class TutorialObject;
class WarpObject;

namespace engine {
class EventListenerCustom;
class FiniteTimeAction;
class JsonWriter;
class Scene;
class TileLayerNode;
class TileMapNode;
} // namespace engine

/// The layer that plays one stage: built from the current stage's tile map 0.1 s after the screen
/// opens, then played by one per-frame update (playFrame) from the end of the countdown on.
///
/// Time is counted in frames of 1/60 s by the play loop; the elapsed play time is in seconds.
/// Positions are map points (the stage map's node space). The stage owns its actor lists (one
/// reference per entry); the actors themselves are children of the stage map. Main thread only.
class StageScene : public engine::Layer,
                   public TalkLayerDelegate,
                   public ManualLayerDelegate,
                   public SystemLayerDelegate,
                   public PlayerObjectDelegate,
                   public GameOverLayerDelegate {
public:
    /// Play states.
    static constexpr int kStateBeforePlay = -1;
    static constexpr int kStatePlaying = 0;
    static constexpr int kStateGoal = 1;
    static constexpr int kStateDead = 2;

    /// The stage screen of the current ChallengeStageInfo (autoreleased), or null when the stage
    /// layer cannot be made.
    static engine::Scene* createScene();
    static StageScene* create();

    /// The StageScene of the running scene, or null.
    static StageScene* getRunning();
    /// Writes the running stage's state as one JSON value (null without a running stage).
    static void writeDump(engine::JsonWriter& writer);

    // ---- building and start -------------------------------------------------------------
    /// Builds the stage from its map (run once, 0.1 s after createScene).
    void setup();
    /// Starts the countdown; play begins at its end.
    void gameStart();

    // ---- the play loop ---------------------------------------------------------------------
    /// One frame of play; `dt` in seconds. Acts only in play state 0.
    void playFrame(float dt);
    void update(float dt) override { playFrame(dt); }

    /// The tile (column, row) of a point in map points, truncated toward zero, not clamped.
    engine::Vec2 convertToTilePosition(engine::Vec2 point) const;

    // ---- skills ----------------------------------------------------------------------------
    /// Fires the skill of button `position` (1 left, 2 right, 3 centre).
    void useItem(int position);
    void removeSkillInvoke(int skillId) override;

    // ---- the end of a stage (goal, talks, game over) ---------------------------------------
    void exitDo();
    void afterGoalAction();
    void callbackTalkLayer(int talkId) override;
    void callbackManualLayer() override;
    void didFinishTutorial();
    void gameEnd();
    void retire() override;
    void preRetry() override;
    void showGameOver() override;
    void gameContinue() override;

    // ---- state, for the HUD's neighbours, checks and dumps -----------------------------------
    int getPlayState() const { return playState_; }
    int getTalkPhase() const { return talkPhase_; }
    float getElapsedPlayTime() const { return elapsedPlayTime_; }
    bool getIsTouching() const { return touching_; }
    bool getIsWaterMap() const { return waterMap_; }
    bool getIsRetry() const { return retry_; }
    const std::string& getMapFile() const { return mapFile_; }
    int getMaxBoxCount() const { return maxBoxCount_; }
    const std::vector<int>& getOpenedBoxIds() const { return openedBoxIds_; }
    const std::vector<int>& getNewBoxIds() const { return newBoxIds_; }
    const std::vector<int>& getFoundSkillIds() const { return foundSkillIds_; }
    const std::vector<InventoryArtsData>& getFoundArts() const { return foundArts_; }
    const std::vector<InventoryProtectorData>& getFoundProtectors() const { return foundProtectors_; }
    const std::vector<MoneyData>& getFoundMoney() const { return foundMoney_; }
    const std::vector<InventoryOopartsData>& getFoundOoparts() const { return foundOoparts_; }
    const std::vector<int>& getMetMonsterIds() const { return metMonsterIds_; }
    int getBattleMonsterIndex() const { return battleMonsterIndex_; }
    engine::Vec2 getNextPosition() const { return nextPosition_; }
    engine::Rect getNextHitBox() const { return nextHitBox_; }
    PlayerObject* getPlayer() const { return player_; }
    SystemLayer* getSystemLayer() const { return systemLayer_; }
    engine::TileMapNode* getStageMap() const { return stageMap_; }
    const std::vector<engine::RefPtr<MonsterObject>>& getMonsters() const { return monsters_; }
    const std::vector<engine::RefPtr<BoxObject>>& getBoxes() const { return boxes_; }
    const std::vector<engine::RefPtr<Bullet>>& getPlayerBullets() const { return playerBullets_; }
    const std::vector<engine::RefPtr<Bullet>>& getMonsterBullets() const { return monsterBullets_; }

protected:
    StageScene() = default;
    ~StageScene() override;
    bool init() override;

private:
    // Screen assembly.
    void addSystemLayer(engine::Scene* scene, SystemLayer* hud);
    void addStageTitleLayer(SystemLayer* hud, StageTitleLayer* title);
    void runStageSetup();
    void startPlayAfterTitle();
    void pauseOnForeground();
    /// A stage that cannot be built: logged already; leave for the dungeon selection.
    void leaveUnplayableStage();

    // Building steps.
    void loadSheets();
    bool loadStageMap();
    void prepareTileLayers();
    void createPlayer(const StagePlayerSpot& spot);
    void createKeys(const std::vector<StageAreaSpot>& spots);
    void createBoxes(const std::vector<StageBoxSpot>& spots);
    void createWarps(const std::vector<StageAreaSpot>& spots);
    void createMonsters(const std::vector<StageMonsterSpot>& spots);
    void createBoards(const std::vector<StageMarkSpot>& spots);
    void createTutorials(const std::vector<StageMarkSpot>& spots);
    void createTraps(const std::vector<StageAreaSpot>& spots);
    void createWalkways(const std::vector<StageAreaSpot>& spots);
    void createDoors(const std::vector<StageAreaSpot>& spots);
    void createSky();
    void giveHudStartingValues();
    void openPreStartTalk();
    /// Opened box ids (earlier runs and this one) over the countable boxes; 1 when none counts.
    float completionRate(size_t openedCount) const;

    // The walk and its checks.
    void walk();
    bool stepsOneupJudge();
    bool stepUpJudge();
    bool doorJudge();
    bool wallJudge(bool blockedByDoor);
    void fallDo();
    void collisionAfterEnd();
    bool warpJudge();
    bool movingWalkwayJudge();
    bool poisonJudge();
    bool encountJudge();
    bool waterJudge();
    void keyJudge();
    void boxJudge();
    void boardJudge();
    void tutorialJudge();
    void recordBoxContent(BoxObject& box, bool isNew);

    // Battle and shots.
    void monsterMoveSet();
    bool judgeReverse(MonsterObject& monster);
    void attackArts();
    void attackEnemy();
    void attackEnemy(MonsterObject& monster);
    void killMonster(MonsterObject& monster);
    void releaseFromBattle();
    void collisionBullet();
    void EraseBullet(std::vector<engine::RefPtr<Bullet>>& bullets);
    bool judgeErase(const Bullet& bullet) const;
    void attackEnemyBullet(MonsterObject& monster);
    /// A new shot placed at `position`, or null when its picture cannot be loaded (logged once per file).
    Bullet* makeBullet(float speedFactor, float speed, bool toLeft, engine::Vec2 position,
                       const std::string& file);
    void shootMonsterBullet(MonsterObject& monster, int index);
    void shootPlayerBullet();
    bool isFlying(const Bullet& bullet) const;
    static engine::Rect bulletBox(const Bullet& bullet);

    // The end of a stage.
    void postCollectionAchievements() const;
    static void postFirstClear(int worldId, int dungeonId, int stageId);
    void showManual(int type);
    float rateBefore() const;
    float rateAfter() const;

    // Skills.
    void showPetMessage();
    void toggleIgnoreStepUp(int position, bool secondTap);
    void toggleIgnoreWarp(int position, bool secondTap);

    // Tile lookups through the map's layers: gid 0 and no properties outside the map.
    uint32_t gidAt(const engine::TileLayerNode* layer, engine::Vec2 tile) const;
    uint32_t gidAbove(const engine::TileLayerNode* layer, engine::Vec2 tile) const;
    bool hasTile(const engine::TileLayerNode* layer, engine::Vec2 tile) const {
        return gidAt(layer, tile) != 0;
    }
    int tileType(uint32_t gid) const;
    bool isWaterfall(uint32_t gid) const;
    /// A "type" fits her facing: 0 while she faces left, any other value while she faces right.
    bool fitsFacing(int type) const;
    /// The tile's rectangle in map points (lower-left origin).
    engine::Rect tileRect(engine::Vec2 tile) const;

    /// Plays a sound effect once.
    static void playEffect(const char* file);

    // Touches.
    bool onStageTouchBegan();
    void onStageTouchEnded();
    void onStageTouchCancelled();

    // Members.
    engine::TileMapNode* stageMap_ = nullptr; ///< child of the stage layer
    SystemLayer* systemLayer_ = nullptr;      ///< owned by the scene
    StageTitleLayer* titleLayer_ = nullptr;   ///< owned by the HUD until play starts
    std::vector<engine::RefPtr<MonsterObject>> monsters_;
    std::vector<engine::RefPtr<BoxObject>> boxes_;
    std::vector<engine::RefPtr<BoardObject>> boards_;
    std::vector<engine::RefPtr<TutorialObject>> tutorials_;
    std::vector<engine::RefPtr<TrapObject>> traps_;
    std::vector<engine::RefPtr<MovingWalkwayObject>> walkways_;
    std::vector<engine::RefPtr<DoorObject>> doors_;
    std::vector<engine::RefPtr<DoorKeyObject>> keys_;
    std::vector<engine::RefPtr<WarpObject>> warps_;
    std::vector<engine::RefPtr<Bullet>> playerBullets_;
    std::vector<engine::RefPtr<Bullet>> monsterBullets_;
    PlayerObject* player_ = nullptr; ///< child of the stage map
    int battleMonsterIndex_ = 0;
    int playState_ = 0;
    int talkPhase_ = 0;
    std::vector<int> openedBoxIds_;
    int maxBoxCount_ = 0;
    bool waterMap_ = false;
    std::string musicFile_;
    std::string stageSheet_;
    std::string monsterSheet_;
    bool retry_ = false;
    bool resultShown_ = false;
    bool touching_ = false;
    bool specialStrike_ = false;
    bool waterWalk_ = false;
    float elapsedPlayTime_ = 0.0f;
    UserData userData_;
    std::vector<int> newBoxIds_;
    std::vector<InventoryArtsData> foundArts_;
    std::vector<InventoryProtectorData> foundProtectors_;
    std::vector<MoneyData> foundMoney_;
    std::vector<int> foundSkillIds_;
    std::vector<InventoryOopartsData> foundOoparts_;
    std::vector<int> metMonsterIds_;
    engine::Vec2 nextPosition_;
    engine::Rect nextHitBox_;
    engine::Vec2 nextTile_;
    bool ignoreRoad_ = false;
    engine::RefPtr<engine::FiniteTimeAction> startCallback_;
    int walkFrameCount_ = 0;
    int dustFrameCount_ = 0;

    // Building state beyond the shared members.
    ChallengeStageInfo stage_;
    StageWorldRates rates_;
    bool rainbow_ = false;
    std::string mapFile_;
    engine::EventListenerCustom* foregroundListener_ = nullptr;
    /// Shot pictures that could not be loaded, each logged once.
    std::set<std::string> missingBulletFiles_;
    // The map's layers, looked up once ("Ignore" and "OverTrap" may be null).
    engine::TileLayerNode* collisionLayer_ = nullptr;
    engine::TileLayerNode* stepsLayer_ = nullptr;
    engine::TileLayerNode* exitLayer_ = nullptr;
    engine::TileLayerNode* roadLayer_ = nullptr;
    engine::TileLayerNode* ignoreLayer_ = nullptr;
    engine::TileLayerNode* overTrapLayer_ = nullptr;
};
