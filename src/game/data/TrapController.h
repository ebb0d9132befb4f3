#pragma once

#include "game/data/DBType.h"

/// How one kind of damage floor acts.
struct TrapParamData {
    int id = 0;
    int addHp = 0;        ///< hit points added at each action; negative hurts
    int maxInvokeFps = 0; ///< frames from one action to the next
};

inline constexpr DBType trapDbType = DBType::Master;

/// The damage-floor kinds (table trap).
class TrapController {
public:
    /// The floor kind's values, all 0 when the id has no row.
    static TrapParamData getTrapData(int id);
};
