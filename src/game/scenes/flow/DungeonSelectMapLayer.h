#pragma once

#include "engine/core/Layer.h"
#include "engine/render/Color4F.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"

#include <array>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine
class DungeonSelectMapDelegate;
class TZButton;

/// One dungeon of one world on the selection screen: layered pictures with five drifting clouds, the
/// name plate and the stage route. The route shows the stages cleared in that world and the next one
/// (blinking "NEW"), each a button on a fixed point of the dungeon's picture with its box-completion
/// gauge, joined by lines. Releasing a button makes its stage the current challenge and tells the
/// delegate. Built once: lists, flag and buttons stay as they were at the build. Main thread only.
class DungeonSelectMapLayer : public engine::Layer {
public:
    static constexpr int kCloudCount = 5;
    static constexpr int kRareDungeon = 7;
    /// Points a cloud drifts to the right before it jumps back to its start.
    static constexpr float kCloudDrift = 1500.0f;

    /// The map of `dungeon` (1 to 7) in `world`; autoreleased, null on failure.
    static DungeonSelectMapLayer* create(int world, int dungeon);
    static DungeonSelectMapLayer* create();
    bool init() override;
    void setup(int world, int dungeon);

    /// Not owned; told when a stage is picked.
    virtual DungeonSelectMapDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(DungeonSelectMapDelegate* mapDelegate) { delegate = mapDelegate; }
    /// True when every stage of the dungeon is cleared in this world.
    virtual bool getIsChangeNextDungeon() const { return isChangeNextDungeon; }

    const std::vector<StageData>& getStageDataList() const { return stageDataList; }
    const std::vector<StageClearData>& getStageClearList() const { return stageClearList; }
    /// The button of the next stage, or -1 when the dungeon is finished.
    int getNewStageIndex() const { return newStageIndex; }
    const std::vector<TZButton*>& getStageButtons() const { return stageButtons_; }

    /// Stages a dungeon has on the map: 6 for the rare dungeon, 5 for the others.
    static int stageLimitFor(int dungeon);
    /// Where stage `stage` (1 based) of `dungeon` stands, measured on a background of `picture` size
    /// centred on a window of `win` size. A dungeon without a route of its own takes dungeon 1's.
    static engine::Vec2 routePoint(int dungeon, int stage, engine::Size win, engine::Size picture);
    static engine::Color4F routeColour(int dungeon);
    /// The route line from the previous stage's point to this one's, shortened at both ends to the
    /// edges of the buttons; `w` and `h` are this stage's button size.
    static std::pair<engine::Vec2, engine::Vec2> trimRouteSegment(engine::Vec2 previous, engine::Vec2 current,
                                                                  float w, float h);
    /// Where cloud `index` (0 based) starts and jumps back to, in window points.
    static engine::Vec2 cloudStartPoint(int index, engine::Size win);

protected:
    DungeonSelectMapLayer() = default;

private:
    engine::Size addPictures(int dungeon);
    void addClouds();
    void resetCloudPosition(int index);
    void readStageLists(int world, int dungeon);
    void addRoute(int dungeon, engine::Size picture);
    void addNewMark(float x, float y, float buttonHeight);
    void onStageButtonTouched(TZButton* button);

    DungeonSelectMapDelegate* delegate = nullptr;
    bool isChangeNextDungeon = false;
    std::vector<StageData> stageDataList;
    std::vector<StageClearData> stageClearList;
    std::array<engine::Sprite*, kCloudCount> clouds{};
    int newStageIndex = -1;
    int world_ = 0;
    std::vector<TZButton*> stageButtons_;
};
