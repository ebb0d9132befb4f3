#pragma once

#include "engine/core/LayerColor.h"
#include "engine/ui/Widget.h"
#include "game/data/ItemCollectionData.h"
#include "game/scenes/collection/CollectionType.h"

#include <vector>

namespace engine {
class Scene;
class ScrollView;
} // namespace engine

class ItemDetailPopupLayer;
class TZButton;

/// A grid of every item of one kind (weapons, armour, a skill slot, relics, monsters or one series),
/// three cells a row in a vertical scroll area. Each cell shows the item's picture, its stars and
/// effect badges and, for what the player owns, what she wears, what is new and whether it is
/// stronger than what she wears. A tap opens the one detail popup of the grid.
///
/// Opened from the preparation screen (normal mode: equip and forge), the picture book (read-only)
/// or the series menu. The node tree owns every element. Main thread only.
class ItemCollectionViewLayer : public engine::LayerColor {
public:
    static constexpr int kDetailPopupZ = 10;

    /// What the grid was opened with, as its opener passed it.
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

    static engine::Scene* createScene(CollectionType type, int money, const std::vector<int>& equippedIds,
                                      int equippedValue, const std::vector<int>& newIds);
    static engine::Scene* createScene(CollectionType type, int money, const std::vector<int>& equippedIds,
                                      int equippedValue, const std::vector<int>& newIds, bool isPictureBook);
    static engine::Scene* createScene(CollectionType type, int money, const std::vector<int>& equippedIds,
                                      int equippedValue, const std::vector<int>& newIds, bool isPictureBook,
                                      int seriesId);
    /// `equippedIds`: the worn ids by mark position (weapon or armour: one; skills: left, right,
    /// centre); `equippedValue`: the heroine's attack (weapons) or defence (others) the compare badges
    /// measure against; `isPrepareBookMode`: opened by the read-only preparation screen.
    static engine::Scene* createScene(CollectionType type, int money, const std::vector<int>& equippedIds,
                                      int equippedValue, const std::vector<int>& newIds, bool isPictureBook,
                                      bool isPrepareBookMode, int seriesId);
    static ItemCollectionViewLayer* create();
    bool init() override;

    /// Builds the grid; `seriesId` is read by a series grid only.
    void setup(CollectionType type, int money, const std::vector<int>& equippedIds, int equippedValue,
               const std::vector<int>& newIds, int seriesId);

    /// A cell's touch: on release, opens the detail popup for the cell's row.
    void touchObjectEvent(engine::Ref* sender, engine::Widget::TouchEventType type);
    /// The detail popup forged the selected item: its row, the worn value and the compare badges follow.
    void backscreenFeedback(const ItemCollectionData& item);

    /// The nine-slice background of a cell of `type` for an item of `attribute`.
    static std::string getButtonFilename(CollectionType type, int attribute);

    const Request& getRequest() const { return request_; }
    CollectionType getCollectionType() const { return collectionType_; }
    const std::vector<ItemCollectionData>& getItemList() const { return itemList_; }
    int getSelectedIndex() const { return selectedIndex_; }
    int getEquippedValue() const { return equippedValue_; }
    int getMoney() const { return money_; }
    bool getIsPictureBook() const { return isPictureBook_; }
    bool getIsPrepareBookMode() const { return isPrepareBookMode_; }
    bool getIsSeries() const { return isSeries_; }
    engine::ScrollView* getGridArea() const { return gridArea_; }
    ItemDetailPopupLayer* getDetailPopup() const { return detailPopup_; }
    /// The cells in row order.
    const std::vector<TZButton*>& getCells() const { return cells_; }

protected:
    ItemCollectionViewLayer() = default;

private:
    /// The title, the rows, the default picture scale and the equip marks of a grid of `type`.
    struct GridKind {
        std::string title;
        std::vector<ItemCollectionData> rows;
        float pictureScale = 4.0f;
        std::vector<const char*> marks;
        bool compareBadges = false;
    };
    GridKind kindFor(CollectionType type, int seriesId);
    void addBackButton();
    void addTitle(const std::string& title);
    void buildGrid(const GridKind& kind, std::vector<int> equippedIds, const std::vector<int>& newIds);
    TZButton* makeCell(int row, float side, const GridKind& kind, std::vector<int>& equippedIds,
                       std::vector<const char*>& marks, const std::vector<int>& newIds, int levelBonus);
    void addCompareBadge(TZButton* cell, const ItemCollectionData& item, int levelBonus, float numberSize);
    int compareDifference(const ItemCollectionData& item, int levelBonus) const;
    void addCellTexts(TZButton* cell, const ItemCollectionData& item, bool isNew);
    void addEffectBadges(TZButton* cell, const ItemCollectionData& item);
    static void loadMonsterSheets();
    engine::Scene* backScene(bool fromKey) const;
    void goBack(bool fromKey);

    engine::ScrollView* gridArea_ = nullptr;
    CollectionType collectionType_ = CollectionType::Arts;
    int money_ = 0;
    ItemDetailPopupLayer* detailPopup_ = nullptr;
    std::vector<ItemCollectionData> itemList_;
    std::vector<TZButton*> cells_;
    int selectedIndex_ = 0;
    int equippedFirstId_ = -1;
    int equippedValue_ = 0;
    bool isPictureBook_ = false;
    bool isPrepareBookMode_ = false;
    Request request_;
    bool isSeries_ = false;
};
