#pragma once

/// Which skill button of the stage HUD: the centre one exists from world 3 on.
enum SkillPosition : int {
    SKILL_POSITION_LEFT = 1,
    SKILL_POSITION_RIGHT = 2,
    SKILL_POSITION_CENTER = 3,
};
