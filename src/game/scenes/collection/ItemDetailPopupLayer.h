#pragma once

#include "engine/core/LayerColor.h"
#include "game/data/ItemCollectionData.h"
#include "game/scenes/collection/CollectionType.h"
#include "game/talk/ModalTouchListener.h"

/// Stand-in until the item detail is built: a veil that swallows every touch and hides itself on a
/// tap, keeping what it was shown with. Main thread only.
class ItemDetailPopupLayer : public engine::LayerColor {
public:
    /// What showPopup was given.
    struct Shown {
        CollectionType type = CollectionType::Arts;
        ItemCollectionData record;
        int money = 0;
        bool isPictureBook = false;
        bool secondFlag = false;
    };

    static ItemDetailPopupLayer* create();
    bool init() override;

    void showPopup(CollectionType type, const ItemCollectionData& record, int money, bool isPictureBook,
                   bool secondFlag);
    const Shown& getShown() const { return values_; }

protected:
    ItemDetailPopupLayer() : touchGuard_(this) {}

private:
    ModalTouchListener touchGuard_;
    Shown values_;
};
