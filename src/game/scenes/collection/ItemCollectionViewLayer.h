#pragma once

#include "engine/core/Layer.h"
#include "game/scenes/collection/CollectionType.h"

#include <vector>

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until its own screen is built: a scene with one empty layer of this class.
class ItemCollectionViewLayer : public engine::Layer {
public:
    /// A grid of `type`; the other values tell what is equipped and new and which form it takes.
    static engine::Scene* createScene(CollectionType type, int money, const std::vector<int>& equippedIds,
                                      int equippedValue, const std::vector<int>& newIds, bool isPictureBook);
    static ItemCollectionViewLayer* create();

protected:
    friend class StandInScreen;
    ItemCollectionViewLayer() = default;
};
