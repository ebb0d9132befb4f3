#pragma once

/// How a running-skill row loads its icon.
enum SkillLoadType : int {
    SKILL_LOAD_TYPE_FILE = 0,
    SKILL_LOAD_TYPE_FRAME = 1,
};
