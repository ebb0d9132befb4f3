#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// One entry of the credits roll.
struct EndingData {
    std::string title;    ///< current language
    std::string names;    ///< staff names in the listed order, one per line
    int positionType = 0; ///< 0 left, 1 centre, 2 right
};

// The credits' file global keeps the name the credits code has always used.
inline constexpr DBType eindingType = DBType::Master;

/// The credits roll (tables staff and ending).
class EndingController {
public:
    /// Every entry in ascending ending id; a staff id without a name adds nothing to `names`.
    static std::vector<EndingData> getEndingData();
};
