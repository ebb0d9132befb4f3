#pragma once

/// What the forge raises: a weapon's power level or an armour's defence level.
enum class SmithType {
    Arts = 0,
    Protector = 1,
};
