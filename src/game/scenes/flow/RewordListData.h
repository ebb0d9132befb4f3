#pragma once

#include <string>

/// One row of the result screen's reward table: a thing the run found, ready to draw.
struct RewordListData {
    /// What a row shows; the kind decides its icon position, its mark and its detail popup.
    enum Type : int { Skill = 0, Arts = 1, Protector = 2, Money = 3, Ooparts = 4 };

    int id = 0;           ///< the item's master id (unset for gold and the none-found row)
    int type = 0;         ///< a Type value
    std::string iconFile; ///< empty: a text-only row
    std::string name;
    float iconScale = 0.0f;
    bool isNew = false;
};
