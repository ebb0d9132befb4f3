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
                                      std::vector<MoneyData> money, std::vector<InventoryOopartsData> ooparts,
                                      bool showInterstitial = false);

    const RunResultValues& getValues() const { return values_; }
    /// Whether the stage asked for the interstitial (every fourth result screen).
    bool getShowInterstitial() const { return showInterstitial_; }

protected:
    friend class StandInScreen;
    ResultScene() = default;

private:
    RunResultValues values_;
    bool showInterstitial_ = false;
};
