#pragma once

/// Whose floating number it is: the heroine's or a monster's.
enum HpType {
    HP_TYPE_PLAYER = 0,
    HP_TYPE_MONSTER = 1,
};
