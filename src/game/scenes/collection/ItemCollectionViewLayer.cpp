/*
 * Builds a scrolling grid of collection items and keeps it in step with the detail popup it opens.
 * `createScene` stores the mode flags and then calls `setup`, which chooses rows, title and marks
 * through `kindFor`, builds the cells and adds the popup last. A cell carries its row index, which
 * links a touch or a badge refresh to its entry in `itemList_`. A tap records the selected row and
 * shows the popup; `backscreenFeedback` later writes the changed item into that row and redraws
 * the compare badges. Leaving replaces the whole scene, with the target chosen from the same mode
 * flags.
 */
#include "game/scenes/collection/ItemCollectionViewLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/PanelLayout.h"
#include "engine/ui/ScrollView.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/ArtsController.h"
#include "game/data/MonsterController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SeriesController.h"
#include "game/data/SkillController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/collection/CollectionPictures.h"
#include "game/scenes/collection/CollectionScreenFrame.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/collection/SeriesSelectScene.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr engine::Color4B kGridColour{36, 36, 36, 255};
constexpr int kColumns = 3;
// The sheets are numbered from 1 up to and including this value.
constexpr int kMonsterSheets = 7;
// Sizes here are multiplied by the layout factor before use, whereas the mark and badge scales are
// applied as they stand.
constexpr float kCellSide = 210.0f;
constexpr float kMarkScale = 1.2f;
constexpr float kBadgeScale = 1.8f;
constexpr float kBadgeNumberSize = 26.0f;
constexpr float kRefreshedNumberSize = 28.0f;
constexpr float kNewSize = 18.0f;
constexpr float kNewOutline = 2.0f;
constexpr float kStarsSize = 18.0f;
constexpr float kStarsLeft = 50.0f;
constexpr int kNewBlinks = 2;
constexpr const char* kCompareBadgeName = "compareBadge";
constexpr const char* kCompareNumberName = "compareNumber";

void switchTo(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

/// Places `node` by its lower-left corner's offset from the cell corner, as the cell badges sit.
void placeBadge(engine::Node* cell, engine::Node* badge, float x, float y, int z) {
    badge->setPosition(x, y);
    cell->addChild(badge, z);
}

} // namespace

engine::Scene* ItemCollectionViewLayer::createScene(CollectionType type, int money,
                                                    const std::vector<int>& equippedIds, int equippedValue,
                                                    const std::vector<int>& newIds) {
    return createScene(type, money, equippedIds, equippedValue, newIds, false, false, 0);
}

engine::Scene* ItemCollectionViewLayer::createScene(CollectionType type, int money,
                                                    const std::vector<int>& equippedIds, int equippedValue,
                                                    const std::vector<int>& newIds, bool isPictureBook) {
    return createScene(type, money, equippedIds, equippedValue, newIds, isPictureBook, false, 0);
}

// The seventh argument here is the series id. A bool passed in its place would convert silently to
// an int, so setting `isPrepareBookMode` takes the eight-argument overload.
engine::Scene* ItemCollectionViewLayer::createScene(CollectionType type, int money,
                                                    const std::vector<int>& equippedIds, int equippedValue,
                                                    const std::vector<int>& newIds, bool isPictureBook,
                                                    int seriesId) {
    return createScene(type, money, equippedIds, equippedValue, newIds, isPictureBook, false, seriesId);
}

engine::Scene* ItemCollectionViewLayer::createScene(CollectionType type, int money,
                                                    const std::vector<int>& equippedIds, int equippedValue,
                                                    const std::vector<int>& newIds, bool isPictureBook,
                                                    bool isPrepareBookMode, int seriesId) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer can't be created, the caller still gets a scene, but an empty one.
    if (ItemCollectionViewLayer* layer = create()) {
        scene->addChild(layer);
        // Both flags must be set before `setup`, because `kindFor` reads them to choose titles and
        // compare badges.
        layer->isPictureBook_ = isPictureBook;
        layer->isPrepareBookMode_ = isPrepareBookMode;
        // The values are matched to the fields of `Request` by position, so the order must follow
        // the struct. The request keeps the type as it was passed, even where `kindFor` later
        // changes `collectionType_` for a series.
        layer->request_ = Request{type,   money,         equippedIds,       equippedValue,
                                  newIds, isPictureBook, isPrepareBookMode, seriesId};
        layer->setup(type, money, equippedIds, equippedValue, newIds, seriesId);
    }
    return scene;
}

ItemCollectionViewLayer* ItemCollectionViewLayer::create() {
    auto* layer = new ItemCollectionViewLayer();
    return engine::finishCreate(layer, layer->init());
}

bool ItemCollectionViewLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    // The key takes a route of its own: `backScene` treats it differently from the button when the
    // target is the preparation screen.
    UiSupport::onBackKey(this, [this] { goBack(true); });
    return true;
}

void ItemCollectionViewLayer::setup(CollectionType type, int money, const std::vector<int>& equippedIds,
                                    int equippedValue, const std::vector<int>& newIds, int seriesId) {
    // `collectionType_` and `isSeries_` get their plain values before `kindFor` runs, because a
    // series makes `kindFor` overwrite both. Assigning them afterwards would undo that.
    collectionType_ = type;
    money_ = money;
    // An empty list means nothing is worn.
    equippedFirstId_ = equippedIds.empty() ? -1 : equippedIds.front();
    equippedValue_ = equippedValue;
    isSeries_ = false;

    GridKind kind = kindFor(type, seriesId);
    // The grid, the touch handler and the refresh read this copy of the rows. Its order must stay
    // as it is once the cells exist, since their indexes point into it.
    itemList_ = kind.rows;
    addBackButton();
    addTitle(kind.title);
    // Monster pictures are looked up by frame name, so their sheets have to be in the cache before
    // `buildGrid` creates the cells.
    if (collectionType_ == CollectionType::Monster) {
        loadMonsterSheets();
    }
    buildGrid(kind, equippedIds, newIds);

    // One popup serves the whole grid and lies above the panel, which has z-order 1. If it can't
    // be created, the grid still shows, and `touchObjectEvent` ignores taps.
    detailPopup_ = ItemDetailPopupLayer::create();
    if (detailPopup_) {
        detailPopup_->setName("detailPopup");
        addChild(detailPopup_, kDetailPopupZ);
    }
}

// Besides returning the description of the grid, this changes the layer for a series: it sets
// `isSeries_` and replaces `collectionType_`. It must therefore run before anything that depends
// on the type.
ItemCollectionViewLayer::GridKind ItemCollectionViewLayer::kindFor(CollectionType type, int seriesId) {
    static const std::vector<const char*> oneMark = {"icon_equip.png"};
    // The position in this list matches the position in `equippedIds`: the first worn id takes the
    // left mark, the second the right, the third the centre one.
    static const std::vector<const char*> skillMarks = {"icon_left_equip.png", "icon_right_equip.png",
                                                        "icon_equip.png"};
    // Read-only grids show no compare badges for weapons and armour. The skill, relic and monster
    // grids have none in any mode.
    const bool readOnly = isPictureBook_ || isPrepareBookMode_;
    GridKind kind;
    switch (type) {
    case CollectionType::Arts:
        kind = {LocalizedString(isPictureBook_ ? "PBOOK_ARTS" : "ITEM_COLLECTION_ARTS_TITLE", ""),
                ArtsController::getAllItemCollection(), 4.5f, oneMark, !readOnly};
        break;
    case CollectionType::Protector:
        kind = {LocalizedString(isPictureBook_ ? "PBOOK_PROTECTOR" : "ITEM_COLLECTION_PROTECTOR_TITLE", ""),
                ProtectorController::getAllItemCollection(), 6.0f, oneMark, !readOnly};
        break;
    // The three slots load their rows with the same call and differ here in the title alone.
    case CollectionType::SkillLeft:
    case CollectionType::SkillRight:
    case CollectionType::SkillCenter: {
        const char* key = type == CollectionType::SkillLeft    ? "ITEM_COLLECTION_SKILL_LEFT_TITLE"
                          : type == CollectionType::SkillRight ? "ITEM_COLLECTION_SKILL_RIGHT_TITLE"
                                                               : "ITEM_COLLECTION_SKILL_CENTER_TITLE";
        kind = {LocalizedString(key, ""), SkillController::getAllItemCollection(), 4.0f, skillMarks, false};
        break;
    }
    case CollectionType::Ooparts:
        kind = {LocalizedString("ITEM_COLLECTION_OOPARTS_TITLE", ""),
                OopartsController::getAllItemCollection(), 4.0f, skillMarks, false};
        break;
    case CollectionType::Monster:
        kind = {LocalizedString("ITEM_COLLECTION_MONSTER_TITLE", ""),
                MonsterController::getAllItemCollection(), 4.0f, skillMarks, false};
        break;
    case CollectionType::Series: {
        // From here on a series grid is a weapon or armour grid but for its title and back route.
        const SeriesData series = SeriesController::getSeries(seriesId);
        isSeries_ = true;
        // A series type of 1 means armour; any other value is handled as weapons. That one choice
        // settles the type, the rows and the scale, so they can't disagree.
        const bool armour = series.seriesType == 1;
        collectionType_ = armour ? CollectionType::Protector : CollectionType::Arts;
        kind = {series.seriesName,
                armour ? ProtectorController::getSeriesItemCollection(seriesId)
                       : ArtsController::getSeriesItemCollection(seriesId),
                armour ? 6.0f : 4.5f, oneMark, !isPrepareBookMode_};
        break;
    }
    }
    return kind;
}

void ItemCollectionViewLayer::addBackButton() {
    // The state the route reads is fixed once the grid is built, so the button keeps its route.
    CollectionScreenFrame::addBackButton(this, [this] { goBack(false); });
}

void ItemCollectionViewLayer::addTitle(const std::string& title) {
    const engine::Size win = UiSupport::winSize();
    CollectionScreenFrame::addTitle(this, title, "gridTitle", win.height - win.height / 20.0f);
}

void ItemCollectionViewLayer::loadMonsterSheets() {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int stage = 1; stage <= kMonsterSheets; ++stage) {
        const std::string plist = engine::formatString("monster_stage_%d.plist", stage);
        // Sheets already in the cache are skipped, so opening the monster grid again doesn't load
        // them a second time.
        if (!cache->isSpriteFramesWithFileLoaded(plist)) {
            cache->addSpriteFramesWithFile(plist, engine::formatString("monster_stage_%d.png", stage));
        }
    }
}

// `equippedIds` is taken by value because `makeCell` removes the ids it has marked; the caller's
// list stays whole.
void ItemCollectionViewLayer::buildGrid(const GridKind& kind, std::vector<int> equippedIds,
                                        const std::vector<int>& newIds) {
    const engine::Size win = UiSupport::winSize();
    // The panel takes 95% of the width and 80% of the height. With the offsets below, this leaves
    // 2.5% free at each side and 10% above and below.
    const engine::Size panelSize(win.width / 40.0f * 38.0f, win.height / 10.0f * 8.0f);
    auto* panel = engine::PanelLayout::create(panelSize);
    panel->setName("gridPanel");
    panel->setPosition(win.width / 40.0f, win.height / 10.0f);
    addChild(panel, 1);

    gridArea_ = engine::ScrollView::create(panelSize);
    gridArea_->setName("gridArea");
    gridArea_->setDirection(engine::ScrollView::Direction::VERTICAL);
    gridArea_->setBackgroundColor(kGridColour);

    // The side is cut down to a whole number: a layout factor of 0.85 gives 178.5, which becomes
    // 178.
    const float side = static_cast<float>(static_cast<int>(kCellSide * UiSupport::layoutFactor()));
    // Rounds up to whole rows: 7 items give (7 + 2) / 3 = 3 rows, 6 items give 2, and an empty
    // list gives 0.
    const int rows = (static_cast<int>(itemList_.size()) + kColumns - 1) / kColumns;
    // The content is at least as tall as the panel, so a short list starts at the top edge instead
    // of lower down.
    const float contentHeight = std::max(side * static_cast<float>(rows), panelSize.height);
    const float column = panelSize.width / kColumns;
    // Half of what a column has left over beside its cell. A panel 720 wide with cells of 210 has
    // columns of 240 and a margin of 15.
    const float margin = (column - side) / 2.0f;

    // A working copy that shrinks together with `equippedIds` as marks are handed out; `kind`
    // itself stays unchanged.
    std::vector<const char*> marks = kind.marks;
    // One point for ten full levels, as the division drops the remainder: level 27 gives 2.
    const int levelBonus = UserDataController::getLevel() / 10;
    for (int i = 0; i < static_cast<int>(itemList_.size()); ++i) {
        TZButton* cell = makeCell(i, side, kind, equippedIds, marks, newIds, levelBonus);
        const int r = i / kColumns;
        const int c = i % kColumns;
        // The position is that of the cell's lower-right corner, to suit the anchor set in
        // `makeCell`. With columns of 240 and a margin of 15, the first cell ends at 225 and the
        // second at 465. Heights count up from the bottom, so row 0 is placed one side below the
        // content's top.
        cell->setPosition(column * static_cast<float>(c + 1) - margin,
                          contentHeight - side * static_cast<float>(r + 1));
        gridArea_->getContainer()->addChild(cell);
        cells_.push_back(cell);
    }
    gridArea_->setContainerSize(engine::Size(panelSize.width, contentHeight));
    panel->addChild(gridArea_);
}

// An attribute below 1 selects the plain file and a higher one adds its number: attribute 3 gives
// "button_arts_3.png" for weapons. Skills and relics use one file whatever the attribute.
std::string ItemCollectionViewLayer::getButtonFilename(CollectionType type, int attribute) {
    const auto withAttribute = [attribute](const char* stem) {
        return attribute < 1 ? engine::formatString("%s.png", stem)
                             : engine::formatString("%s_%d.png", stem, attribute);
    };
    switch (type) {
    case CollectionType::Protector:
        return withAttribute("button_protector");
    case CollectionType::SkillLeft:
    case CollectionType::SkillRight:
    case CollectionType::SkillCenter:
        return "button_skill.png";
    case CollectionType::Ooparts:
        return "button_ooparts.png";
    case CollectionType::Monster:
        return withAttribute("button_monster");
    default:
        return withAttribute("button_arts");
    }
}

// Builds one cell and takes the equip mark it uses out of `equippedIds` and `marks`. The result
// therefore depends on the rows handled before it, and the cells must be built in row order.
TZButton* ItemCollectionViewLayer::makeCell(int row, float side, const GridKind& kind,
                                            std::vector<int>& equippedIds, std::vector<const char*>& marks,
                                            const std::vector<int>& newIds, int levelBonus) {
    const ItemCollectionData& item = itemList_[static_cast<size_t>(row)];
    TZButton* cell = TZButton::create();
    cell->setName(engine::formatString("cell%d", row));
    // `touchObjectEvent` and `backscreenFeedback` find the item through this index, so it must
    // equal the row in `itemList_`.
    cell->setIndex(row);
    cell->loadTextureNormal(getButtonFilename(collectionType_, item.attribute));
    cell->setScale9Enabled(true);
    cell->setContentSize(engine::Size(side, side));
    cell->setAnchorPoint({1.0f, 0.0f});
    cell->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { touchObjectEvent(sender, type); });

    if (engine::Sprite* picture = CollectionPictures::createPicture(collectionType_, item)) {
        picture->setName("itemPicture");
        picture->setPosition(side / 2.0f, side / 2.0f);
        picture->setScale(CollectionPictures::scaleFor(collectionType_, item.id, kind.pictureScale));
        // Black tinting reduces the picture to a silhouette, so an item the player doesn't own
        // shows its outline but no detail.
        if (item.isUnacquired) {
            picture->setColor(engine::Color3B(0, 0, 0));
        }
        cell->addChild(picture, 0);
    }

    bool equipped = false;
    if (!item.isUnacquired) {
        // The first matching position wins and is used up, so one id in two slots shows one mark.
        const auto found = std::find(equippedIds.begin(), equippedIds.end(), item.id);
        // When the id isn't found, this equals the size of the list, so it has to be tested before
        // use. The check against `marks` covers a list with more ids than marks.
        const size_t p = static_cast<size_t>(found - equippedIds.begin());
        if (found != equippedIds.end() && p < marks.size()) {
            if (auto* mark = engine::Sprite::create(marks[p])) {
                mark->setName("equipMark");
                mark->setScale(kMarkScale);
                placeBadge(cell, mark, mark->getContentSize().width, side - mark->getContentSize().height, 1);
            }
            // Both lists lose the same position, which keeps the remaining ids and marks paired.
            // With worn ids 12, 7, 30 and the row of 7 built first, 7 takes the right mark; 12 and
            // 30 stay paired with left and centre, so 30, now second, still gets the centre mark.
            equippedIds.erase(found);
            marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(p));
            equipped = true;
        }
    }
    // The compare badge sits in the same corner as the equip mark, so a worn item gets the mark
    // alone.
    if (!item.isUnacquired && !equipped && kind.compareBadges) {
        addCompareBadge(cell, item, levelBonus, kBadgeNumberSize);
    }
    const bool isNew = !item.isUnacquired && std::find(newIds.begin(), newIds.end(), item.id) != newIds.end();
    addCellTexts(cell, item, isNew);
    addEffectBadges(cell, item);
    return cell;
}

// Positive when the worn item is stronger. `equippedValue_` includes the level bonus and an item's
// total doesn't, so the bonus is taken off first: a worn value of 120 with a bonus of 2 against a
// total of 100 gives 18.
int ItemCollectionViewLayer::compareDifference(const ItemCollectionData& item, int levelBonus) const {
    const int total = collectionType_ == CollectionType::Arts ? item.totalPower : item.totalDefense;
    return equippedValue_ - levelBonus - total;
}

void ItemCollectionViewLayer::addCompareBadge(TZButton* cell, const ItemCollectionData& item, int levelBonus,
                                              float numberSize) {
    // A difference of 18 shows the down icon with 18, and -12 shows the up icon with 12, since the
    // icon alone carries the sign.
    const int d = compareDifference(item, levelBonus);
    const char* file =
        d >= 1 ? "icon_value_down.png" : (d == 0 ? "icon_value_equal.png" : "icon_value_up.png");
    auto* badge = engine::Sprite::create(file);
    // The number takes its position from the badge, so without a badge there is no number either.
    if (!badge) {
        return;
    }
    const float side = cell->getContentSize().height;
    // `backscreenFeedback` finds the badge and its number by these names, so they must stay the
    // same in both places.
    badge->setName(kCompareBadgeName);
    badge->setScale(kBadgeScale);
    placeBadge(cell, badge, badge->getContentSize().width, side - badge->getContentSize().height, 1);
    if (d == 0) {
        return;
    }
    if (auto* number = engine::Label::createWithTTF(engine::formatString("%d", std::abs(d)), UiSupport::kFont,
                                                    numberSize * UiSupport::layoutFactor())) {
        number->setName(kCompareNumberName);
        number->setAnchorPoint({0.5f, 0.5f});
        placeBadge(cell, number, badge->getPositionX(), badge->getPositionY(), 2);
    }
}

void ItemCollectionViewLayer::addCellTexts(TZButton* cell, const ItemCollectionData& item, bool isNew) {
    const float f = UiSupport::layoutFactor();
    const engine::Size size = cell->getContentSize();
    if (isNew) {
        if (auto* label = engine::Label::createWithTTF("NEW", UiSupport::kFont,
                                                       static_cast<float>(static_cast<int>(kNewSize * f)))) {
            label->setName("newLabel");
            label->setColor(engine::Color3B(255, 0, 0));
            label->enableOutline({255, 255, 255, 255}, static_cast<int>(kNewOutline * f));
            // An anchor above 1 hangs the label below its position: its top edge ends a quarter of
            // its own height under the cell's top.
            label->setAnchorPoint({0.5f, 1.25f});
            label->setPosition(size.width / 2.0f, size.height);
            cell->addChild(label, 3);
            UiSupport::blinkForever(label, kNewBlinks);
        }
    }
    // The rest of the method draws stars and nothing else, so it can end here for an item without
    // rarity; the "NEW" label is already in place.
    if (item.rarity < 1) {
        return;
    }
    std::string stars;
    for (int i = 0; i < item.rarity; ++i) {
        stars += "★";
    }
    if (auto* label = engine::Label::createWithTTF(stars, UiSupport::kFont, kStarsSize * f)) {
        label->setName("stars");
        label->setColor(engine::Color3B(255, 255, 0));
        label->setAnchorPoint({0.0f, 1.1f});
        label->setPosition(kStarsLeft * f, size.height - label->getContentSize().height);
        cell->addChild(label, 3);
    }
}

// Lays the badges out from left to right at multiples of their own width: a badge 20 wide stands
// at x 20 in the first slot and 40 in the second.
void ItemCollectionViewLayer::addEffectBadges(TZButton* cell, const ItemCollectionData& item) {
    int k = 1;
    for (SpecialEffectsType effect : CollectionPictures::effectsOf(item)) {
        if (auto* badge = engine::Sprite::create(specialEffectsFile(effect))) {
            badge->setName(engine::formatString("effect%d", k));
            placeBadge(cell, badge, badge->getContentSize().width * static_cast<float>(k),
                       badge->getContentSize().height, 1);
        }
        // The slot is counted even if its picture couldn't be made, so later badges keep their
        // place and name.
        ++k;
    }
}

void ItemCollectionViewLayer::touchObjectEvent(engine::Ref* sender, engine::Widget::TouchEventType type) {
    auto* cell = dynamic_cast<TZButton*>(sender);
    // Touch phases other than the release end here, as does a sender that isn't a cell.
    if (type != engine::Widget::TouchEventType::ENDED || !cell || !detailPopup_) {
        return;
    }
    const int index = cell->getIndex();
    if (index < 0 || index >= static_cast<int>(itemList_.size())) {
        return;
    }
    UiSupport::playEffect("click.mp3");
    // Must be stored before the popup opens, because `backscreenFeedback` is given an item but no
    // row and writes to this one.
    selectedIndex_ = index;
    detailPopup_->showPopup(collectionType_, itemList_[static_cast<size_t>(index)], money_, isPictureBook_,
                            isPrepareBookMode_);
}

// Takes in the changed item, then corrects the worn value if needed, and redraws the badges last,
// since they depend on both. The cells stay in place, with their pictures, stars and effect badges
// as they were built.
void ItemCollectionViewLayer::backscreenFeedback(const ItemCollectionData& item) {
    // The index starts at 0, which is out of range for an empty grid.
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(itemList_.size())) {
        return;
    }
    itemList_[static_cast<size_t>(selectedIndex_)] = item;
    const int levelBonus = UserDataController::getLevel() / 10;
    if (item.id == equippedFirstId_) {
        // The worn item grew: the value the badges measure against is her attack or defence again.
        const int total = collectionType_ == CollectionType::Arts ? item.totalPower : item.totalDefense;
        // Adds the bonus that `compareDifference` takes off again: a new total of 105 with a bonus
        // of 2 stores 107, and another item with a total of 105 then compares as equal.
        equippedValue_ = total + levelBonus;
    }
    for (TZButton* cell : cells_) {
        // Having a badge is what marks a cell for comparison. Worn and unowned items, and grids
        // without compare badges, are passed over without repeating those tests.
        if (!cell->getChildByName(kCompareBadgeName)) {
            continue;
        }
        // The old pair has to go first, or the new badge would lie on top of it. The number needs
        // its own removal because it is a child of the cell, not of the badge.
        cell->removeChildByName(kCompareBadgeName);
        cell->removeChildByName(kCompareNumberName);
        addCompareBadge(cell, itemList_[static_cast<size_t>(cell->getIndex())], levelBonus,
                        kRefreshedNumberSize);
    }
}

// The order of the tests matters. A series grid has taken on the weapon or armour type and may
// also carry the picture-book flag, so `isSeries_` comes first. The picture book comes before the
// type tests, so a relic or monster grid opened from it returns there.
engine::Scene* ItemCollectionViewLayer::backScene(bool fromKey) const {
    if (isSeries_) {
        return SeriesSelectScene::createScene();
    }
    if (isPictureBook_) {
        return PicturebookSelectScene::createScene();
    }
    if (collectionType_ == CollectionType::Ooparts) {
        return DungeonSelectScene::createScene();
    }
    if (collectionType_ == CollectionType::Monster) {
        return TitleScene::createScene(true);
    }
    // The key always opens the normal preparation screen; the button keeps the mode it came from.
    return fromKey ? PrepareScene::createScene() : PrepareScene::createScene(isPrepareBookMode_);
}

void ItemCollectionViewLayer::goBack(bool fromKey) {
    UiSupport::playEffect("cancel.mp3");
    // The next scene is built while this layer still exists, because the choice reads its members.
    switchTo(backScene(fromKey));
}
