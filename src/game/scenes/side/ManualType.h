#pragma once

/// Which page list the manual offers. The values are the openers' own numbers.
enum ManualType : int {
    ManualAll = 0,        ///< every page: the "other" menu
    ManualStart = 1,      ///< game and clear: before the first stage
    ManualPrepare = 2,    ///< skill, equipment and smith: the preparation screen
    ManualSmith = 3,      ///< the smith alone: no opener
    ManualItemDetail = 4, ///< the item detail's icons and attributes
    ManualGacha = 5,      ///< the gacha: after the fourth stage
};
