/*
 * Works out the scale, the effect badges and the sprite for one collection item, from its
 * arguments alone and with no state kept between calls. Monsters and armour get a scale from their
 * id, the rest take the caller's grid default. The sprite comes back unscaled, so the caller has
 * to apply the scale itself.
 */
#include "game/scenes/collection/CollectionPictures.h"

#include "engine/render/Sprite.h"
#include "game/app/UiSupport.h"

#include <algorithm>

namespace {

/// Armour pictures drawn larger than their frame, so they use the weapons' scale.
constexpr int kLargeArmourIds[] = {120, 121, 122, 123, 124, 125, 126, 127, 128,
                                   129, 132, 133, 135, 136, 145, 160, 167, 168};

float monsterScale(int id) {
    if (id <= 999) {
        return 4.0f;
    }
    // Ids up to 999 have already returned, so these are exceptions among the larger ids: 1005
    // gives 1.0, while its neighbour 1006 falls through to 2.0.
    if (id == 1005 || id == 1055 || (id >= 9001 && id <= 9006) || id == 9901) {
        return 1.0f;
    }
    return 2.0f;
}

} // namespace

float CollectionPictures::defaultScale(CollectionType type) {
    switch (type) {
    case CollectionType::Arts:
        return 4.5f;
    case CollectionType::Protector:
        return 6.0f;
    default:
        return 4.0f;
    }
}

float CollectionPictures::scaleFor(CollectionType type, int id, float gridDefault) {
    if (type == CollectionType::Monster) {
        return monsterScale(id);
    }
    // This branch doesn't read `gridDefault`; its 6.0 repeats the value in `defaultScale`, so the
    // two have to change together.
    if (type == CollectionType::Protector) {
        const bool large = std::find(std::begin(kLargeArmourIds), std::end(kLargeArmourIds), id) !=
                           std::end(kLargeArmourIds);
        return large ? 4.5f : 6.0f;
    }
    return gridDefault;
}

std::vector<SpecialEffectsType> CollectionPictures::effectsOf(const ItemCollectionData& item) {
    std::vector<SpecialEffectsType> effects;
    // The flags count at exactly 1, while the bonuses below count at anything above zero, so a
    // negative bonus earns no badge.
    if (item.ignoreWaterFlag == 1) {
        effects.push_back(SpecialEffectsType::AntiWater);
    }
    if (item.ignorePoisonFlag == 1) {
        effects.push_back(SpecialEffectsType::AntiPoison);
    }
    if (item.powUp > 0.0f) {
        effects.push_back(SpecialEffectsType::PowUp);
    }
    if (item.defUp > 0.0f) {
        effects.push_back(SpecialEffectsType::DefUp);
    }
    if (item.specific >= 1) {
        effects.push_back(SpecialEffectsType::Specific);
    }
    return effects;
}

engine::Sprite* CollectionPictures::createPicture(CollectionType type, const ItemCollectionData& item) {
    engine::Sprite* picture = type == CollectionType::Monster
                                  ? engine::Sprite::createWithSpriteFrameName(item.fileName)
                                  : engine::Sprite::create(item.fileName);
    UiSupport::useNearestFilter(picture);
    return picture;
}
