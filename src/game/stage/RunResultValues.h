#pragma once

#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/stage/MoneyData.h"

#include <vector>

/// What a finished run hands to the result screen, kept unchanged by the screens between.
struct RunResultValues {
    float rateBefore = 0.0f; ///< box completion rate of the stage before the run
    float rateAfter = 0.0f;  ///< and after it
    std::vector<int> skillIds;
    std::vector<InventoryArtsData> arts;
    std::vector<InventoryProtectorData> protectors;
    std::vector<MoneyData> money;
    std::vector<InventoryOopartsData> ooparts;
};
