#pragma once

/// What a collection grid shows.
enum class CollectionType {
    Arts = 0,
    Protector = 1,
    SkillLeft = 2,
    SkillRight = 3,
    SkillCenter = 4,
    Ooparts = 5,
    Monster = 6,
    Series = 7,
};
