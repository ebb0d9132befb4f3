#pragma once

#include "game/app/ChallengeStageInfo.h"
#include "game/scenes/side/StoryScrollLayer.h"
#include "game/stage/RunResultValues.h"

namespace engine {
class Scene;
} // namespace engine

/// The epilogue of a world: six pictures pan down while the world's story pages fade in and out
/// over the ending music; at its end, or at a skip, the playable credits follow with the run's
/// values, which this scene only hands on. The music plays on into the credits. The back key is
/// ignored. Main thread only.
class EndingStoryScene : public StoryScrollLayer {
public:
    static constexpr int kPageCount = 11;

    static engine::Scene* createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                      std::vector<InventoryArtsData> arts,
                                      std::vector<InventoryProtectorData> protectors,
                                      std::vector<MoneyData> money,
                                      std::vector<InventoryOopartsData> ooparts);
    static EndingStoryScene* create();
    bool init() override;

    /// Copies the run's values.
    void setMember(float rateBefore, float rateAfter, std::vector<int> skillIds,
                   std::vector<InventoryArtsData> arts, std::vector<InventoryProtectorData> protectors,
                   std::vector<MoneyData> money, std::vector<InventoryOopartsData> ooparts);
    /// Replaces the running scene with the credits; the music goes on.
    void showStage() override;

    const RunResultValues& getValues() const { return values_; }
    const ChallengeStageInfo& getStage() const { return stage_; }

protected:
    EndingStoryScene() = default;
    std::string pageKey(int page) const override;

private:
    RunResultValues values_;
    ChallengeStageInfo stage_;
};
