#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/LayerColor.h"
#include "game/data/ItemCollectionData.h"
#include "game/scenes/collection/CollectionType.h"
#include "game/scenes/collection/SmithType.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

class SmithPopupLayer;
class TZButton;

/// The details of one item over a dark veil: name, series, level and plus, the statistic, stars,
/// effects, attribute, flavour or where it is found, and its picture. In normal mode an owned weapon,
/// armour or skill can be equipped, weapons and armour forged, the manual opened and the item shared;
/// in picture-book mode (and always for relics and monsters) it only shows.
///
/// The grid (or the result screen) creates it once, keeps it as a hidden child and calls showPopup
/// for each item; the first showing builds the window and fixes its mode for the popup's life.
/// Main thread only.
class ItemDetailPopupLayer : public engine::LayerColor {
public:
    static constexpr int shareButtonTag = 10;
    static constexpr int shareIconTag = 11;
    static constexpr int kEffectIconTag = 100;
    static constexpr int kForgePopupZ = 99;
    static constexpr int kManualZ = 900;
    static constexpr const char* kShareFile = "fennaru_dungeon_screenshot.jpg";

    static ItemDetailPopupLayer* create();
    bool init() override;

    /// What the last showPopup was given.
    struct Shown {
        CollectionType type = CollectionType::Arts;
        ItemCollectionData record;
        int money = 0;
        bool isPictureBook = false;
        bool secondFlag = false; ///< the preparation-book mode
    };
    const Shown& getShown() const { return shown_; }

    /// Shows `item` of a grid of `type`. `money` is kept for the caller and not read.
    void showPopup(CollectionType type, const ItemCollectionData& item, int money, bool isPictureBook,
                   bool isPrepareBookMode);
    /// Writes the level, total and statistic texts from the item's parts.
    void updateDisplay();
    /// The forge popup raised the item to `level`: stores it and tells the parent grid.
    void backscreenFeedback(SmithType type, int level);

    const ItemCollectionData& getItem() const { return item_; }
    CollectionType getCollectionType() const { return collectionType_; }
    bool getIsPictureBookWindow() const { return pictureBookWindow_; }
    const std::string& getShareMessage() const { return shareMessage_; }
    SmithPopupLayer* getForgePopup() const { return forgePopup_; }
    engine::Node* getContentNode() const { return contentNode_; }

    /// The picture's rectangle a share crops to (window points, origin top-left); fixed at the first
    /// showing with a share button in the process.
    static engine::Rect shareCropRect();
    static void resetShareCropRect();

protected:
    ItemDetailPopupLayer() : touchListener_(this) {}

private:
    Shown shown_;
    struct Layout {
        float winWidth = 0, winHeight = 0, height = 0, f = 1, line = 0, frameTop = 0, titleRowY = 0, xs = 0;
    };
    Layout layout() const;
    void readItem(const ItemCollectionData& item, bool askedPictureBook);
    void buildWindow();
    void buildLabels(const Layout& l);
    void buildButtons(const Layout& l);
    engine::Label* addLabel(const char* name, float size, engine::Vec2 at, engine::Vec2 anchor, int z = 1);
    void resetTexts();
    void writeTexts();
    void writeUnownedTexts();
    void writeOwnedTexts();
    void placePlusLabel();
    void placeStatValue();
    void addEffectRow();
    void addPicture();
    void applyVisibility();
    void replaceForgePopup();
    void addShareButton();
    void removeShareButtons();
    std::string buildShareMessage() const;
    void openWindow();

    void onEquip();
    void onForge();
    void onManual();
    void onShare();
    void onClose();

    CollectionType collectionType_ = CollectionType::Arts;
    ItemCollectionData item_;
    int money_ = 0;
    bool isPictureBook_ = false;
    bool isPrepareBookMode_ = false;
    int character_ = 0;
    bool windowBuilt_ = false;
    bool pictureBookWindow_ = false;
    std::string statName_;
    std::string shareMessage_;
    ModalTouchListener touchListener_;

    engine::Node* contentNode_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* seriesLabel_ = nullptr;
    engine::Label* plusLabel_ = nullptr;
    engine::Label* flavourLabel_ = nullptr;
    engine::Label* discoveryLabel_ = nullptr;
    engine::Label* statNameLabel_ = nullptr;
    engine::Label* statValueLabel_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* starsLabel_ = nullptr;
    engine::Label* attributeLabel_ = nullptr;
    TZButton* forgeButton_ = nullptr;
    TZButton* equipButton_ = nullptr;
    TZButton* closeButton_ = nullptr;
    TZButton* cancelButton_ = nullptr;
    engine::Sprite* itemPicture_ = nullptr;
    SmithPopupLayer* forgePopup_ = nullptr;
};
