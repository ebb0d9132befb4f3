#pragma once

/// What the forge raises.
enum class SmithType : int {
    Arts = 0,
    Protector = 1,
};
