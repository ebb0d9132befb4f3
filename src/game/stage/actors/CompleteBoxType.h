#pragma once

/// The size of the box-completion meter; any other value is the normal size.
enum CompleteBoxType : int {
    COMPLETE_BOX_TYPE_NORMAL = 0,
    COMPLETE_BOX_TYPE_SMALL = 1,
    COMPLETE_BOX_TYPE_LARGE = 2,
};
