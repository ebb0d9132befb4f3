#pragma once

#include "game/data/ItemCollectionData.h"
#include "game/scenes/collection/CollectionType.h"
#include "game/scenes/collection/SpecialEffectsType.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/// The picture rules the collection grid and the item detail share: how large an item's picture is
/// drawn, which effect badges it carries, and the picture itself (nearest-neighbour).
class CollectionPictures {
public:
    /// The scale of the picture of item `id` in a grid of `type` whose other items draw at
    /// `gridDefault`: monsters and some armour pictures are drawn at sizes of their own.
    static float scaleFor(CollectionType type, int id, float gridDefault);
    /// The grid's default scale: weapons 4.5, armour 6.0, everything else 4.0.
    static float defaultScale(CollectionType type);
    /// The effects `item` has, in badge order: anti-water, anti-poison, pow-up, def-up, specific.
    static std::vector<SpecialEffectsType> effectsOf(const ItemCollectionData& item);
    /// The item's picture: a monster's standing frame (its row's `fileName`) from the frame cache, else the
    /// picture file. A missing picture gives the engine's placeholder.
    static engine::Sprite* createPicture(CollectionType type, const ItemCollectionData& item);
};
