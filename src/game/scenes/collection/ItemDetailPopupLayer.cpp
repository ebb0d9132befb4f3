/*
 * Builds and refills one reusable item popup whose mode is fixed by its first showing. showPopup
 * is the entry point: readItem settles which record is displayed, buildWindow runs once to create
 * the labels and buttons, and the remaining steps rewrite texts, effect icons, picture, forge
 * popup and share button for the current item. item_ is the shared state that those steps read,
 * and pictureBookWindow_ selects the geometry and which buttons exist. The order matters: texts
 * are written before labels are placed beside them, and the name label is filled before the share
 * message is built from it. Button handlers then act on item_, and a finished forge returns
 * through backscreenFeedback, which stores the level and informs the parent grid.
 */
#include "game/scenes/collection/ItemDetailPopupLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/TemplateFiller.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/AppConstant.h"
#include "game/app/LocalizedString.h"
#include "game/app/SocialShare.h"
#include "game/app/TZButton.h"
#include "game/app/TZMathUtils.h"
#include "game/app/TZStringUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/ArtsController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/MonsterController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SeriesController.h"
#include "game/data/SkillController.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/CollectionPictures.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/collection/SmithPopupLayer.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/side/ManualLayer.h"

#include <optional>

namespace {

constexpr uint8_t kVeilOpacity = 200;
constexpr float kOpenSeconds = 0.1f;
constexpr float kCloseSeconds = 0.05f;
constexpr float kFrameSeconds = 0.1f;
constexpr const char* kAnimeFrame = "%s_stand_%d.png";

// The function-local static gives the process one rectangle, shared by all popups and constructed
// on first use. Empty means that no share button has been shown since the start or since the last
// reset.
std::optional<engine::Rect>& cropRectSlot() {
    static std::optional<engine::Rect> rect;
    return rect;
}

// The three skill slots behave alike here: they show a delay instead of a total, have no level or
// plus text, and cannot be forged.
bool isSkill(CollectionType type) {
    return type == CollectionType::SkillLeft || type == CollectionType::SkillRight ||
           type == CollectionType::SkillCenter;
}

bool isArmour(CollectionType type) {
    return type == CollectionType::Protector;
}

/// Relics and monsters never offer equip or forge.
bool alwaysPictureBook(CollectionType type) {
    return type == CollectionType::Ooparts || type == CollectionType::Monster;
}

// Relics and monsters get an empty name because updateDisplay writes their caption into the value
// text itself, as in "Rarity: 3" or "Power: 40". Other types get a value starting with ": ", to be
// read after this name.
const char* statNameFor(CollectionType type) {
    if (isArmour(type)) {
        return "DEF";
    }
    if (isSkill(type)) {
        return "DELAYTIME";
    }
    return alwaysPictureBook(type) ? "" : "ATK";
}

// Other attribute numbers give nullptr, and showPopup then leaves the label blank as resetTexts
// left it.
const char* attributeKey(int attribute) {
    switch (attribute) {
    case 1:
        return "ATTRIBUTE_FIRE";
    case 2:
        return "ATTRIBUTE_WATER";
    case 3:
        return "ATTRIBUTE_WOODS";
    default:
        return nullptr;
    }
}

std::string dungeonName(int place) {
    return AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(place));
}

} // namespace

ItemDetailPopupLayer* ItemDetailPopupLayer::create() {
    auto* layer = new ItemDetailPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

// The layer starts hidden and holds just the veil. The window's contents wait for the first
// showPopup, because their layout depends on the mode given there.
bool ItemDetailPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, kVeilOpacity}, win.width, win.height)) {
        return false;
    }
    setVisible(false);
    return true;
}

// Gives an empty rectangle while the slot is unset, so callers need no separate check for a
// missing value.
engine::Rect ItemDetailPopupLayer::shareCropRect() {
    return cropRectSlot().value_or(engine::Rect());
}

void ItemDetailPopupLayer::resetShareCropRect() {
    cropRectSlot().reset();
}

// Recomputes the geometry from the current window size and pictureBookWindow_, so readItem must
// have fixed the mode first. Positions are relative to contentNode_, whose origin is the window
// centre. With a normal window 1120 high and f = 1, height is 4/7 * 1120 = 640 and frameTop is
// (640 - 30 + 160) / 2 = 385; in picture-book mode they are 424 and 277.
ItemDetailPopupLayer::Layout ItemDetailPopupLayer::layout() const {
    Layout l;
    const engine::Size win = UiSupport::winSize();
    l.winWidth = win.width;
    l.winHeight = win.height;
    l.f = UiSupport::layoutFactor();
    l.height = (pictureBookWindow_ ? 2.65f : 4.0f) / 7.0f * win.height;
    // A throwaway label measures the height of one text line at the title's font size. If it
    // cannot be created, line stays 0 and titleRowY equals frameTop.
    if (auto* probe = engine::Label::createWithTTF(" ", UiSupport::kFont, 28.0f * l.f)) {
        l.line = probe->getContentSize().height;
    }
    // Half of the frame's height as set in buildWindow. The frame is centred on the origin, so
    // this is its top edge and the negative value is its bottom edge.
    l.frameTop = (l.height - 30.0f * l.f + win.height / 7.0f) / 2.0f;
    l.titleRowY = l.frameTop - 2.0f * l.line;
    l.xs = win.width / 60.0f;
    return l;
}

void ItemDetailPopupLayer::showPopup(CollectionType type, const ItemCollectionData& item, int money,
                                     bool isPictureBook, bool isPrepareBookMode) {
    // Keeps the caller's arguments as given. readItem may swap the displayed record for a
    // catalogue one, so getShown().record and getItem() can differ.
    shown_ = Shown{type, item, money, isPictureBook, isPrepareBookMode};
    collectionType_ = type;
    money_ = money;
    isPictureBook_ = isPictureBook;
    isPrepareBookMode_ = isPrepareBookMode;
    setVisible(true);
    character_ = UserDataController::getUserData().character;
    // Disabling first makes a second showing without a close in between start from the same
    // listener state as a first one.
    touchListener_.disable();
    touchListener_.enable();

    readItem(item, isPictureBook);
    if (windowBuilt_) {
        // addPicture creates a new sprite at every showing, so the previous item's sprite has to
        // go first or both would be drawn on top of each other.
        if (itemPicture_) {
            itemPicture_->removeFromParent();
            itemPicture_ = nullptr;
        }
    } else {
        buildWindow();
    }
    // Clearing comes before writing because the writers fill just the labels that apply. An item
    // without series, plus or attribute would otherwise keep the previous item's text.
    resetTexts();
    writeTexts();
    addEffectRow();
    if (auto* key = attributeKey(item_.attribute)) {
        attributeLabel_->setString(LocalizedString(key, ""));
    }
    if (flavourLabel_) {
        flavourLabel_->setString(TZStringUtils::YennToCR(flavourLabel_->getString()));
    }
    // The plus text starts where the level text ends, so its position can be computed only after
    // writeTexts has set the level.
    placePlusLabel();
    // Needed here as well as in updateDisplay, because the skill branches of the text writers
    // return before reaching updateDisplay.
    placeStatValue();
    addPicture();
    applyVisibility();
    replaceForgePopup();
    addShareButton();
    openWindow();
}

void ItemDetailPopupLayer::readItem(const ItemCollectionData& item, bool askedPictureBook) {
    item_ = item;
    const bool pictureBook = askedPictureBook || alwaysPictureBook(collectionType_);
    // The labels and buttons are created once for one mode, so the mode and the statistic's name
    // are settled before the build and left alone afterwards. isPictureBook_, in contrast, follows
    // each showing.
    if (!windowBuilt_) {
        pictureBookWindow_ = pictureBook;
        statName_ = statNameFor(collectionType_);
    }
    isPictureBook_ = pictureBook;
    if (!pictureBook) {
        return;
    }
    // The picture book shows base values and what the inventory says is owned.
    switch (collectionType_) {
    case CollectionType::Protector:
        item_ = ProtectorController::getItemCollection(item.id);
        break;
    case CollectionType::SkillLeft:
    case CollectionType::SkillRight:
    case CollectionType::SkillCenter:
        item_ = SkillController::getItemCollection(item.id);
        break;
    case CollectionType::Ooparts:
        item_ = OopartsController::getItemCollection(item.id);
        break;
    // Monsters keep the record passed by the caller; only the plus and level fields are reset
    // below.
    case CollectionType::Monster:
        break;
    default:
        item_ = ArtsController::getItemCollection(item.id);
        break;
    }
    if (collectionType_ != CollectionType::Monster && item_.id != item.id) {
        // No master row: the default record stands for an item nobody owns.
        ENGINE_LOG_WARN("collection", "item %d has no catalogue row: shown as not owned", item.id);
        // Puts the requested id back, so that later steps such as the picture lookup still work
        // with the item that was asked for.
        item_.id = item.id;
        item_.isUnacquired = true;
    }
    // With plus 0 and level 1, updateDisplay computes the total from the unimproved values,
    // whatever the caller's record held.
    item_.plus = 0;
    item_.powerLevel = 1;
    item_.defenseLevel = 1;
}

// Runs at the first showing only. windowBuilt_ also lets updateDisplay return early while the
// labels do not exist yet.
void ItemDetailPopupLayer::buildWindow() {
    windowBuilt_ = true;
    const Layout l = layout();
    contentNode_ = engine::Node::create();
    contentNode_->setName("contentNode");
    // Centring the node makes the window's own middle the origin, so the vertical scaling in
    // openWindow unfolds it from its centre line.
    contentNode_->setPosition(l.winWidth / 2.0f, l.winHeight / 2.0f);
    addChild(contentNode_, 1);

    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setName("windowFrame");
        frame->setContentSize(
            engine::Size(l.winWidth - 30.0f * l.f, l.height - 30.0f * l.f + l.winHeight / 7.0f));
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(0.0f, 0.0f);
        contentNode_->addChild(frame, 0);
    }
    const float backdropTop = (pictureBookWindow_ ? 0.45f : 0.4f) * l.height;
    auto* backdrop = engine::DrawNode::create();
    backdrop->setName("pictureBackdrop");
    // A panel 200 * f wide behind the picture, centred in the left half. In a normal window it
    // covers the same area that addShareButton computes as the crop rectangle, so a change to one
    // needs the same change in the other.
    backdrop->drawSolidRect({-0.25f * l.winWidth - 100.0f * l.f, 10.0f * l.f},
                            {-0.25f * l.winWidth + 100.0f * l.f, backdropTop},
                            engine::Color4F(0.36f, 0.38f, 0.45f, 0.5f));
    contentNode_->addChild(backdrop, 0);
    buildLabels(l);
    buildButtons(l);
}

// Creates an empty label inside contentNode_, falling back to a system font if the TTF label
// cannot be created. The text is filled in later by the writers.
engine::Label* ItemDetailPopupLayer::addLabel(const char* name, float size, engine::Vec2 at,
                                              engine::Vec2 anchor, int z) {
    auto* label = engine::Label::createWithTTF("", UiSupport::kFont, size);
    if (!label) {
        label = engine::Label::createWithSystemFont("", "Arial", size);
    }
    label->setName(name);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    contentNode_->addChild(label, z);
    return label;
}

void ItemDetailPopupLayer::buildLabels(const Layout& l) {
    const bool book = pictureBookWindow_;
    // The left column is a grid of rows one twelfth of the height apart. A normal window uses 1.5
    // steps below the title row for level and plus, 2.5 for stars, 3.5 for effects, 4.5 for the
    // statistic and 5.5 for the attribute. Picture-book mode hides the level, so the other rows
    // move up by one step. addEffectRow repeats this arithmetic and must stay in line with it.
    const float step = l.height / 12.0f;
    const float r = l.titleRowY;
    const engine::Vec2 left(0.0f, 0.5f);
    const engine::Vec2 centre(0.5f, 0.5f);

    nameLabel_ =
        addLabel("nameLabel", 28.0f * l.f, {0.0f, l.frameTop - (book ? 1.5f : 2.0f) * l.line}, centre);
    nameLabel_->setDimensions(0.6f * l.winWidth, 2.0f * l.line);
    nameLabel_->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    seriesLabel_ =
        addLabel("seriesLabel", 18.0f * l.f, {0.0f, l.frameTop - (book ? 2.5f : 3.0f) * l.line}, centre);
    seriesLabel_->setDimensions(0.48f * l.winWidth, 4.0f * l.line);
    seriesLabel_->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    seriesLabel_->setColor(engine::Color3B(255, 255, 0));

    const float flavourSize = (UiSupport::isJapanese() ? 26.0f : 22.5f) * l.f;
    // Flavour and discovery text share the lower part of the window. They do not collide because
    // an owned item fills the first and an unowned item the second.
    flavourLabel_ = addLabel("flavourLabel", flavourSize,
                             {0.0f, book ? -63.0f * l.f - l.height / 15.0f : -68.0f * l.f}, centre, 5);
    flavourLabel_->setDimensions(0.85f * l.winWidth, 120.0f * l.f);
    discoveryLabel_ = addLabel("discoveryLabel", 26.0f * l.f, {0.0f, -0.3f * l.height}, centre, 4);
    discoveryLabel_->setDimensions(0.8f * l.winWidth, 104.0f * l.f);
    discoveryLabel_->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Top);

    statNameLabel_ = addLabel("statNameLabel", 32.0f * l.f, {l.xs, r - (book ? 3.5f : 4.5f) * step}, left);
    // Starts at the same point as the name; placeStatValue later moves it right by the name's
    // width.
    statValueLabel_ = addLabel("statValueLabel", 32.0f * l.f, {l.xs, r - (book ? 3.5f : 4.5f) * step}, left);
    levelLabel_ = addLabel("levelLabel", 36.0f * l.f, {l.xs, r - 1.5f * step}, left);
    levelLabel_->setColor(engine::Color3B(0, 255, 0));
    plusLabel_ = addLabel("plusLabel", 36.0f * l.f, {l.xs, r - 1.5f * step}, left);
    plusLabel_->setColor(engine::Color3B(255, 0, 255));
    starsLabel_ = addLabel("starsLabel", 26.0f * l.f, {l.xs, r - (book ? 1.5f : 2.5f) * step}, left);
    attributeLabel_ = addLabel("attributeLabel", 26.0f * l.f, {l.xs, r - (book ? 4.5f : 5.5f) * step}, left);
}

void ItemDetailPopupLayer::buildButtons(const Layout& l) {
    // Nine-slice buttons are stretched to a common size and get a title font. Others keep the size
    // of their texture, which the cancel button's placement then reads.
    const auto makeButton = [this, &l](const char* name, const char* file, bool nineSlice) {
        TZButton* button = TZButton::create();
        button->setName(name);
        button->loadTextureNormal(file);
        if (nineSlice) {
            button->setScale9Enabled(true);
            button->setContentSize(engine::Size(0.36f * l.winWidth, 100.0f * l.f));
            button->setTitleFontName(UiSupport::kFont);
            button->setTitleFontSize(28.0f * l.f);
        }
        return button;
    };
    // Picture-book mode has just this corner button. The forge, equip and close pointers stay null
    // there, as cancelButton_ does in a normal window, so code shared by both modes has to test
    // them.
    if (pictureBookWindow_) {
        cancelButton_ = makeButton("cancelButton", "btn_cancel.png", false);
        const engine::Size c = cancelButton_->getContentSize();
        cancelButton_->setPosition((l.winWidth - 30.0f * l.f) / 2.0f - 0.3f * c.width,
                                   l.frameTop - 0.3f * c.height);
        UiSupport::onRelease(cancelButton_, [this] { onClose(); });
        contentNode_->addChild(cancelButton_, 10);
        return;
    }
    // Measured up from the frame's bottom edge. With frameTop = 385 and f = 1, the forge and equip
    // row is at -205 and the close button at -315, which is 70 above the edge.
    const float forgeY = -l.frameTop + 180.0f * l.f;
    forgeButton_ = makeButton("forgeButton", "status_frame.png", true);
    forgeButton_->setTitleText(LocalizedString("ITEM_DETAIL_FORGE", ""));
    forgeButton_->setPosition(-0.25f * l.winWidth, forgeY);
    UiSupport::onRelease(forgeButton_, [this] { onForge(); });
    contentNode_->addChild(forgeButton_, 1);

    equipButton_ = makeButton("equipButton", "status_frame.png", true);
    equipButton_->setTitleText(LocalizedString("ITEM_DETAIL_EQUIP", ""));
    equipButton_->setPosition(0.25f * l.winWidth, forgeY);
    UiSupport::onRelease(equipButton_, [this] { onEquip(); });
    contentNode_->addChild(equipButton_, 1);

    closeButton_ = makeButton("closeButton", "status_frame.png", true);
    closeButton_->setTitleText(LocalizedString("BUTTON_CLOSE", ""));
    closeButton_->setPosition(0.0f, forgeY - 110.0f * l.f);
    UiSupport::onRelease(closeButton_, [this] { onClose(); });
    contentNode_->addChild(closeButton_, 10);

    auto* manual = engine::Button::create("top_button_base.png");
    manual->setName("manualButton");
    manual->setAnchorPoint({0.0f, 0.5f});
    const float b = manual->getContentSize().width;
    // The anchor is at the left edge, so subtracting 1.3 widths leaves a gap of 0.3 widths between
    // the button and the frame's right edge.
    manual->setPosition((l.winWidth - 30.0f * l.f) / 2.0f - 1.3f * b, l.titleRowY);
    UiSupport::onRelease(manual, [this] { onManual(); });
    contentNode_->addChild(manual, 1);
    if (auto* icon = engine::Sprite::create("icon_manual.png")) {
        icon->setName("manualIcon");
        icon->setScale(1.25f);
        icon->setAnchorPoint({0.0f, 0.5f});
        icon->setPosition(manual->getPositionX() + b / 6.3f, l.titleRowY);
        contentNode_->addChild(icon, 2);
    }
}

// Blanks what the writers may skip and sets the two texts that do not depend on ownership. A
// rarity of 3 gives three stars; zero or less gives an empty string.
void ItemDetailPopupLayer::resetTexts() {
    for (engine::Label* label : {nameLabel_, seriesLabel_, plusLabel_, flavourLabel_, discoveryLabel_,
                                 statValueLabel_, levelLabel_, starsLabel_, attributeLabel_}) {
        label->setString("");
    }
    statNameLabel_->setString(statName_);
    std::string stars;
    for (int i = 0; i < item_.rarity; ++i) {
        stars += "★";
    }
    starsLabel_->setString(stars);
}

void ItemDetailPopupLayer::writeTexts() {
    if (item_.isUnacquired) {
        writeUnownedTexts();
    } else {
        writeOwnedTexts();
    }
}

// Shows a generic title and a hint about where to find the item, in place of its name and flavour.
// The statistic is still written, so an unowned item shows its numbers.
void ItemDetailPopupLayer::writeUnownedTexts() {
    const int place = item_.discoveryPlaceId;
    if (collectionType_ == CollectionType::Monster) {
        nameLabel_->setString(LocalizedString("MONSTER_DETAIL_UNACQUIRED_TITLE", ""));
        discoveryLabel_->setString(engine::TemplateFiller::fill(
            LocalizedString("MONSTER_DETAIL_DISCOVERY_PLACE", ""), {dungeonName(place)}));
    } else {
        nameLabel_->setString(LocalizedString("ITEM_DETAIL_UNACQUIRED_TITLE", ""));
        std::string text;
        // The shop's own value has its own sentence naming the place, and the value after it a
        // fixed sentence without a name. Other places fill the general template with the dungeon's
        // name.
        if (place == AppConstant::DUNGEON_TYPE_SHOP) {
            text = engine::TemplateFiller::fill(LocalizedString("ITEM_DETAIL_DISCOVERY_PLACE2", ""),
                                                {dungeonName(place)});
        } else if (place == AppConstant::DUNGEON_TYPE_SHOP + 1) {
            text = LocalizedString("ITEM_DETAIL_DISCOVERY_PLACE3", "");
        } else {
            text = engine::TemplateFiller::fill(LocalizedString("ITEM_DETAIL_DISCOVERY_PLACE", ""),
                                                {dungeonName(place)});
        }
        discoveryLabel_->setString(text);
    }
    if (isSkill(collectionType_)) {
        // A skill record fills no level fields: it shows its delay as an owned one does.
        statValueLabel_->setString(engine::formatString(": %d", item_.marginFps / 60));
        return;
    }
    updateDisplay();
}

void ItemDetailPopupLayer::writeOwnedTexts() {
    // The catalogue already reads the language's columns; a key-like text is looked up, plain text stays.
    nameLabel_->setString(LocalizedString(item_.name.c_str(), item_.name.c_str()));
    // For a non-zero character the text is taken as it is from flavorTextJpUni, without a lookup.
    // showPopup converts the line breaks afterwards.
    flavourLabel_->setString(
        character_ != 0 ? item_.flavorTextJpUni
                        : std::string(LocalizedString(item_.flavorText.c_str(), item_.flavorText.c_str())));
    // Ids below 1 mean no series, and the label stays blank.
    if (item_.seriesId >= 1) {
        seriesLabel_->setString("[ " + SeriesController::getSeries(item_.seriesId).seriesName + " ]");
    }
    if (isSkill(collectionType_)) {
        statValueLabel_->setString(engine::formatString(": %d", item_.marginFps / 60));
        return;
    }
    if (item_.plus >= 1) {
        plusLabel_->setString(engine::formatString(" + %d", item_.plus));
    }
    updateDisplay();
}

// Called both while showing an item and after a forge, so it derives its texts from item_ alone.
// Armour combines defense with defenseLevel, while the default case combines power with
// powerLevel. Monsters and relics show a plain field instead of a computed total.
void ItemDetailPopupLayer::updateDisplay() {
    if (!windowBuilt_) {
        return;
    }
    switch (collectionType_) {
    case CollectionType::Protector:
        levelLabel_->setString(engine::formatString("Lv %d", item_.defenseLevel));
        statValueLabel_->setString(engine::formatString(
            ": %d", TZMathUtils::getTotalParameter(item_.defense, item_.plus, item_.defenseLevel)));
        break;
    case CollectionType::Ooparts:
        levelLabel_->setString("");
        statValueLabel_->setString(engine::formatString("Rarity: %d", item_.rarity));
        break;
    case CollectionType::Monster:
        levelLabel_->setString(engine::formatString("Power %d", item_.power));
        statValueLabel_->setString(engine::formatString("Power: %d", item_.power));
        break;
    default:
        levelLabel_->setString(engine::formatString("Lv %d", item_.powerLevel));
        statValueLabel_->setString(engine::formatString(
            ": %d", TZMathUtils::getTotalParameter(item_.power, item_.plus, item_.powerLevel)));
        break;
    }
    placeStatValue();
}

void ItemDetailPopupLayer::placeStatValue() {
    // The value follows its name on the same row.
    statValueLabel_->setPositionX(statNameLabel_->getPositionX() + statNameLabel_->getContentSize().width);
}

void ItemDetailPopupLayer::placePlusLabel() {
    plusLabel_->setPosition(levelLabel_->getPositionX() + levelLabel_->getContentSize().width,
                            levelLabel_->getPositionY());
}

void ItemDetailPopupLayer::addEffectRow() {
    // The icons share one tag, so the previous item's row can be removed without keeping pointers
    // to it.
    contentNode_->removeChildrenByTag(kEffectIconTag);
    const Layout l = layout();
    const float rowY = l.titleRowY - (pictureBookWindow_ ? 2.5f : 3.5f) * l.height / 12.0f;
    std::vector<SpecialEffectsType> effects;
    // Relics, monsters and skills carry no effects of their own here.
    if (!alwaysPictureBook(collectionType_) && !isSkill(collectionType_)) {
        effects = CollectionPictures::effectsOf(item_);
    }
    // Brings the list to exactly five entries: a shorter one is padded with None, a longer one is
    // cut. The row therefore has the same number of slots for each item, including types whose
    // list is empty.
    effects.resize(5, SpecialEffectsType::None);
    int k = 1;
    for (SpecialEffectsType effect : effects) {
        if (auto* icon = engine::Sprite::create(specialEffectsFile(effect))) {
            icon->setName(engine::formatString("effectIcon%d", k));
            // Slot k lies k icon widths from the left margin. With xs = 10 and icons 40 wide, the
            // positions are 50, 90, 130, 170 and 210.
            icon->setPosition(l.xs + static_cast<float>(k) * icon->getContentSize().width, rowY);
            contentNode_->addChild(icon, 1, kEffectIconTag);
        }
        // Advances even when an icon could not be created, so later icons keep their places.
        ++k;
    }
}

// Creates the item's sprite and, for a monster with frames, loops its animation on it.
// itemPicture_ stays null if no picture could be created, which applyVisibility and the next
// showPopup both allow for.
void ItemDetailPopupLayer::addPicture() {
    const Layout l = layout();
    if (collectionType_ == CollectionType::Monster) {
        const MonsterData monster = MonsterController::getMonster(item_.id);
        itemPicture_ = CollectionPictures::createPicture(collectionType_, item_);
        if (itemPicture_ && monster.animeFrame > 0) {
            auto* animation = engine::Animation::create();
            for (int i = 0; i < monster.animeFrame; ++i) {
                // Frame numbers run from 0 to animeFrame - 1. A fileName of "bat" with two frames
                // asks for bat_stand_0.png and bat_stand_1.png.
                animation->addSpriteFrameWithName(
                    engine::formatString(kAnimeFrame, monster.fileName.c_str(), i));
            }
            animation->setDelayPerUnit(kFrameSeconds);
            // Without any frame in the animation the still picture remains. Otherwise the first
            // frame is set at once, so the sprite starts from the animation's own image.
            if (!animation->getFrames().empty()) {
                itemPicture_->setSpriteFrame(animation->getFrames().front().get());
                itemPicture_->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
            }
        }
    } else {
        itemPicture_ = CollectionPictures::createPicture(collectionType_, item_);
    }
    if (!itemPicture_) {
        return;
    }
    itemPicture_->setName("itemPicture");
    itemPicture_->setPosition(-0.25f * l.winWidth, pictureBookWindow_ ? l.titleRowY - 0.25f * l.height
                                                                      : l.titleRowY - l.height / 3.5f);
    itemPicture_->setScale(CollectionPictures::scaleFor(collectionType_, item_.id,
                                                        CollectionPictures::defaultScale(collectionType_)));
    contentNode_->addChild(itemPicture_, 2);
}

// Sets visibility anew at each showing, since the same labels and buttons served the previous
// item. It needs the picture from addPicture, which it tints black when the item is not owned.
void ItemDetailPopupLayer::applyVisibility() {
    const bool owned = !item_.isUnacquired;
    const bool canAct = owned && !pictureBookWindow_;
    levelLabel_->setVisible(owned);
    statNameLabel_->setVisible(true);
    if (itemPicture_) {
        itemPicture_->setColor(owned ? engine::Color3B(255, 255, 255) : engine::Color3B(0, 0, 0));
    }
    if (equipButton_) {
        equipButton_->setVisible(canAct);
        // Equip and forge ignore touches while the window unfolds; the callback at the end of
        // openWindow enables them again.
        equipButton_->setTouchEnabled(false);
        // Skills have no forge button beside this one, so equip moves to the middle.
        equipButton_->setPositionX(isSkill(collectionType_) ? 0.0f : 0.25f * layout().winWidth);
    }
    if (forgeButton_) {
        forgeButton_->setVisible(canAct && !isSkill(collectionType_));
        forgeButton_->setTouchEnabled(false);
    }
    if (isSkill(collectionType_)) {
        plusLabel_->setVisible(false);
        levelLabel_->setVisible(false);
    }
    if (pictureBookWindow_ || isPictureBook_) {
        levelLabel_->setVisible(false);
        plusLabel_->setVisible(false);
    } else if (!isSkill(collectionType_)) {
        plusLabel_->setVisible(true);
    }
}

void ItemDetailPopupLayer::replaceForgePopup() {
    // The previous forge popup was hidden; only the newest one can be shown.
    if (forgePopup_ && !forgePopup_->isVisible()) {
        forgePopup_->removeFromParent();
    }
    // A new popup is prepared hidden at each showing. onForge passes it the item's values when the
    // button is pressed.
    forgePopup_ = SmithPopupLayer::create();
    if (forgePopup_) {
        forgePopup_->setName("forgePopup");
        forgePopup_->setVisible(false);
        addChild(forgePopup_, kForgePopupZ);
    }
}

void ItemDetailPopupLayer::addShareButton() {
    // Removal comes before the ownership check, so an unowned item does not inherit the button of
    // an owned one shown earlier.
    removeShareButtons();
    if (pictureBookWindow_ || item_.isUnacquired) {
        return;
    }
    const Layout l = layout();
    if (!cropRectSlot()) {
        // The factor 4/7 is the normal window's height from layout(), the one mode that gets a
        // share button. The rectangle converts the backdrop's centre-based corners to a top-left
        // origin. For a 640 by 1120 window with f = 1, h is 640, giving x = 60, y = 560 - 256 =
        // 304, width 200 and height 246.
        const float h = 4.0f / 7.0f * l.winHeight;
        cropRectSlot() = engine::Rect(0.25f * l.winWidth - 100.0f * l.f, l.winHeight / 2.0f - 0.4f * h,
                                      200.0f * l.f, 0.4f * h - 10.0f * l.f);
    }
    auto* button = engine::Button::create("top_button_base.png");
    button->setName("shareButton");
    button->setAnchorPoint({0.0f, 0.5f});
    button->setPosition(-0.43f * l.winWidth, l.titleRowY);
    UiSupport::onRelease(button, [this] { onShare(); });
    contentNode_->addChild(button, 1, shareButtonTag);
    if (auto* icon = engine::Sprite::create("icon_twitter.png")) {
        icon->setName("shareIcon");
        icon->setScale(1.25f);
        icon->setAnchorPoint({0.0f, 0.5f});
        icon->setPosition(button->getPositionX() + button->getContentSize().width / 6.3f, l.titleRowY);
        contentNode_->addChild(icon, 2, shareIconTag);
    }
    shareMessage_ = buildShareMessage();
}

void ItemDetailPopupLayer::removeShareButtons() {
    contentNode_->removeChildByTag(shareButtonTag);
    contentNode_->removeChildByTag(shareIconTag);
}

// Takes the name from the label, so it must run after writeTexts and uses the same localized name
// the player sees. A rarity of 1 or more adds its name in brackets. The two store links follow on
// lines of their own, the iOS one chosen by language.
std::string ItemDetailPopupLayer::buildShareMessage() const {
    std::string namePart = nameLabel_->getString();
    if (item_.rarity >= 1) {
        namePart +=
            "(" + AppConstant::getRarityName(static_cast<AppConstant::RarityType>(item_.rarity)) + ")";
    }
    const std::string message =
        engine::TemplateFiller::fill(LocalizedString("SOCIALSHARE_DETAIL_MESSAGE", ""), {namePart});
    const DeploymentSettings& settings = HostServices::getInstance()->settings();
    const std::string& ios =
        UiSupport::isJapanese() ? settings.shareLinkIosJapan : settings.shareLinkIosOther;
    return engine::formatString("%s\niOS:%s\nAndroid:%s", message.c_str(), ios.c_str(),
                                settings.shareLinkAndroid.c_str());
}

void ItemDetailPopupLayer::openWindow() {
    // Stops an opening still running from a previous showing, so that two scale actions do not
    // compete for the node.
    contentNode_->stopAllActions();
    contentNode_->setScale(1.0f, 0.0f);
    contentNode_->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kOpenSeconds, 1.0f, 1.0f), engine::CallFunc::create([this] {
             if (equipButton_) {
                 equipButton_->setTouchEnabled(true);
             }
             if (forgeButton_) {
                 forgeButton_->setTouchEnabled(true);
             }
         })}));
}

// Stores the item's id in the outfit slot matching its type, then replaces the whole scene, which
// ends this popup too. The id is written first so that the preparation scene is created after the
// change.
void ItemDetailPopupLayer::onEquip() {
    UiSupport::playEffect("click.mp3");
    switch (collectionType_) {
    case CollectionType::Arts:
        UserDataController::updateOutfitArtsId(item_.id);
        break;
    case CollectionType::Protector:
        UserDataController::updateOutfitProtectorId(item_.id);
        break;
    case CollectionType::SkillLeft:
        UserDataController::updateOutfitLeftSkillId(item_.id);
        break;
    case CollectionType::SkillRight:
        UserDataController::updateOutfitRightSkillId(item_.id);
        break;
    case CollectionType::SkillCenter:
        UserDataController::updateOutfitCenterSkillId(item_.id);
        break;
    default:
        break;
    }
    engine::Director::getInstance()->replaceScene(PrepareScene::createScene(isPrepareBookMode_));
}

// Passes the level and total matching the item's kind. The name comes from the label and is
// therefore the localized one.
void ItemDetailPopupLayer::onForge() {
    UiSupport::playEffect("click.mp3");
    if (!forgePopup_) {
        return;
    }
    const std::string name = nameLabel_->getString();
    if (isArmour(collectionType_)) {
        forgePopup_->showPopup(SmithType::Protector, name, item_.defenseLevel,
                               TZMathUtils::getTotalParameter(item_.defense, item_.plus, item_.defenseLevel),
                               item_.rarity, item_.maxLevel);
    } else {
        forgePopup_->showPopup(SmithType::Arts, name, item_.powerLevel,
                               TZMathUtils::getTotalParameter(item_.power, item_.plus, item_.powerLevel),
                               item_.rarity, item_.maxLevel);
    }
}

// Updates item_ first, because the texts, the stored level and the record handed to the grid all
// come from it. The base value stays as it was and just the total is recomputed, so repeated
// forging does not compound. The level is saved even when the parent is not a grid.
void ItemDetailPopupLayer::backscreenFeedback(SmithType type, int level) {
    if (type == SmithType::Protector) {
        item_.defenseLevel = level;
        item_.totalDefense = TZMathUtils::getTotalParameter(item_.defense, item_.plus, level);
        InventoryProtectorController::updateDefenseLevel(item_.id, level);
    } else if (type == SmithType::Arts) {
        item_.powerLevel = level;
        item_.totalPower = TZMathUtils::getTotalParameter(item_.power, item_.plus, level);
        InventoryArtsController::updatePowerLevel(item_.id, level);
    }
    updateDisplay();
    if (auto* grid = dynamic_cast<ItemCollectionViewLayer*>(getParent())) {
        grid->backscreenFeedback(item_);
    } else {
        ENGINE_LOG_INFO("collection", "the detail popup's opener is no grid: the forge is not reported");
    }
}

void ItemDetailPopupLayer::onManual() {
    UiSupport::playEffect("click.mp3");
    if (ManualLayer* manual = ManualLayer::create()) {
        manual->show(ManualItemDetail, 0);
        addChild(manual, kManualZ);
    }
}

void ItemDetailPopupLayer::onShare() {
    UiSupport::playEffect("click.mp3");
    // The popup may be gone when the capture completes (an equip replaces the scene): the completion
    // carries its own copies and has no owner, so the post still goes out.
    const std::string message = shareMessage_;
    // Copied at the press, so the completion does not depend on the shared slot, which may be
    // reset meanwhile.
    const engine::Rect crop = shareCropRect();
    engine::ScreenCapture::captureToFile(
        kShareFile, [message, crop](bool succeeded, const std::string& path) {
            if (!succeeded) {
                return;
            }
            SocialShare::postWithImageSize(message.c_str(), path.c_str(), crop.origin.x, crop.origin.y,
                                           crop.size.width, crop.size.height);
        });
}

// Hides the layer and disables its touch listener in the callback that follows the squash. Nothing
// is removed, so the next showPopup reuses the built window and openWindow restores its scale.
void ItemDetailPopupLayer::onClose() {
    UiSupport::playEffect("cancel.mp3");
    UiSupport::squashThen(contentNode_, kCloseSeconds, [this] {
        setVisible(false);
        touchListener_.disable();
    });
}
