#pragma once

#include "game/data/DBType.h"

#include <string>

/// The completion percent of a collection, as every catalogue computes it.
class CompletionRate {
public:
    /// int(float(owned) / float(total) * 100) in single precision, truncated toward zero (53 of 100
    /// gives 52); 0 when the total is 0 or less. Not clamped above 100.
    static int percent(int owned, int total) {
        if (total <= 0) {
            return 0;
        }
        return static_cast<int>(static_cast<float>(owned) / static_cast<float>(total) * 100.0f);
    }

    /// The percent of a catalogue owned, as one operation on the catalogue's file: `countOwned` (an
    /// inventory count) runs while it is open, then `totalSql` counts the catalogue's rows.
    static int ofCatalogue(DBType catalogue, const std::string& totalSql, int (*countOwned)());
};
