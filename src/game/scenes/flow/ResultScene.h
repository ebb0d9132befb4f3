#pragma once

#include "engine/core/Layer.h"
#include "game/stage/RunResultValues.h"

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until the result screen is built: an empty layer that keeps the run's values it was
/// given, so what reaches it can be checked.
class ResultScene : public engine::Layer {
public:
    static engine::Scene* createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                      std::vector<InventoryArtsData> arts,
                                      std::vector<InventoryProtectorData> protectors,
                                      std::vector<MoneyData> money,
                                      std::vector<InventoryOopartsData> ooparts);

    const RunResultValues& getValues() const { return values_; }

protected:
    friend class StandInScreen;
    ResultScene() = default;

private:
    RunResultValues values_;
};
