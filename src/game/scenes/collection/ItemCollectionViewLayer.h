#pragma once

#include "engine/core/Layer.h"
#include "game/scenes/collection/CollectionType.h"

#include <vector>

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until its own screen is built: a scene with one empty layer of this class, which keeps
/// the arguments it was opened with so that what reaches it can be checked.
class ItemCollectionViewLayer : public engine::Layer {
public:
    /// What the grid was opened with.
    struct Request {
        CollectionType type = CollectionType::Arts;
        int money = 0;
        std::vector<int> equippedIds;
        int equippedValue = 0;
        std::vector<int> newIds;
        bool isPictureBook = false;
        bool isPrepareBookMode = false;
        int seriesId = 0;
    };

    /// A grid of `type`; the other values tell what is equipped and new and which form it takes:
    /// `isPrepareBookMode` leads its way back to the read-only preparation screen.
    static engine::Scene* createScene(CollectionType type, int money, const std::vector<int>& equippedIds,
                                      int equippedValue, const std::vector<int>& newIds, bool isPictureBook,
                                      bool isPrepareBookMode = false, int seriesId = 0);
    static ItemCollectionViewLayer* create();

    const Request& getRequest() const { return request_; }

protected:
    friend class StandInScreen;
    ItemCollectionViewLayer() = default;

private:
    Request request_;
};
