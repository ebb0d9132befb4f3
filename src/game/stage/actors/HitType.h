#pragma once

/// The kind of a floating number: a hit (a number, or "Death!") or a miss.
enum HitType {
    HIT_TYPE_HIT = 0,
    HIT_TYPE_MISS = 1,
};
