#pragma once

/// The badges of an item's special effects.
enum class SpecialEffectsType {
    AntiWater = 1,
    AntiPoison = 2,
    Specific = 3,
    PowUp = 4,
    DefUp = 5,
    None = 6,
};

/// The badge picture of `type`; "none.png" for any value outside the list.
inline const char* specialEffectsFile(SpecialEffectsType type) {
    switch (type) {
    case SpecialEffectsType::AntiWater:
        return "antiwater.png";
    case SpecialEffectsType::AntiPoison:
        return "antipoison.png";
    case SpecialEffectsType::Specific:
        return "specific.png";
    case SpecialEffectsType::PowUp:
        return "powup.png";
    case SpecialEffectsType::DefUp:
        return "defup.png";
    case SpecialEffectsType::None:
        break;
    }
    return "none.png";
}
