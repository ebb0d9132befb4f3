/*
 * Decides a treasure box's content when it is made and shows that content when it opens. `setup`
 * places the closed picture, then fills `kind`, `itemId`, `fileName` and `itemName`, either
 * directly or through a draw from the drop table. Both ways of opening, the touch in `isCollision`
 * and the still view of `openBox`, build the item's picture from those fields, so the content must
 * be settled first. An empty `fileName` means the box opens with nothing to show.
 */
#include "game/stage/actors/BoxObject.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeIn.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/RemoveSelf.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/ArtsController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SkillController.h"
#include "game/stage/actors/ActorSupport.h"

#include <array>
#include <cstdint>

namespace {

constexpr float kBoxScale = 2.3f;
constexpr float kBoxDrop = 10.0f; ///< design points the picture stands below the map point
const engine::Vec2 kBoxAnchor(0.5f, 0.14f);
const engine::Vec2 kMarkAnchor(0.5f, 0.17f);
constexpr float kMarkBlinkSeconds = 0.25f;
constexpr int kBoxDepth = 1;
constexpr int kMarkDepth = 0;

constexpr const char* kMoneyPicture = "money.png";
constexpr const char* kMoneyLabel = "Gold";
constexpr float kSkillPictureScale = 0.5f;
constexpr float kItemRiseSeconds = 0.5f;
constexpr float kItemShowSeconds = 1.0f;
constexpr float kItemFadeSeconds = 0.5f;
constexpr float kNameFontSize = 12.0f;

/// Enhancement bounds of world 1, from +10 down to +1: a roll below the bound gives that plus.
/// World 2 doubles every bound and world 3 quadruples it.
constexpr std::array<int, 10> kPlusBounds = {1, 3, 6, 8, 12, 20, 30, 50, 70, 100};
// Against this range a bound of 1 is a chance of 0.1 percent, and the last bound of 100 makes any
// plus 10 percent likely in world 1.
constexpr int kPlusRollRange = 1000;
constexpr int kDrawRange = 100;

/// The kind whose frames a box shows: kinds outside the known ones look like a random box.
int pictureKind(int kind) {
    return kind >= BoxObject::kKindSkill && kind <= BoxObject::kKindRandom ? kind : 5;
}

/// The catalogue's file name and name of an item, or empty texts (logged) without a row.
struct ItemRow {
    bool found = false;
    std::string fileName;
    std::string name;
};

template <typename Row> ItemRow itemRow(const Row& row, int id, const char* what) {
    // The catalogues hand back a row even when the id is unknown; a differing id is how that is
    // noticed here.
    if (row.id != id) {
        ENGINE_LOG_WARN("BoxObject", "no %s row for id %d: the box holds nothing to show", what, id);
        return {};
    }
    return {true, row.fileName, row.name};
}

ItemRow lookUpItem(int kind, int id) {
    switch (kind) {
    case BoxObject::kKindSkill:
        return itemRow(SkillController::getSkill(id), id, "skill");
    case BoxObject::kKindWeapon:
        return itemRow(ArtsController::getArts(id), id, "weapon");
    case BoxObject::kKindArmour:
        return itemRow(ProtectorController::getProtector(id), id, "armour");
    case BoxObject::kKindRelic:
        return itemRow(OopartsController::getOoparts(id), id, "relic");
    default:
        // Gold and random boxes have no catalogue row, so they and unknown kinds get empty texts
        // without a log line.
        return {};
    }
}

} // namespace

BoxObject* BoxObject::create(int world, float moneyRate, int id, int itemKind, int item,
                             engine::Vec2 position, int moneyMin, int moneyMax, bool openedBefore) {
    auto* box = new BoxObject();
    box->setup(world, moneyRate, id, itemKind, item, position, moneyMin, moneyMax, openedBefore);
    return engine::finishCreate(box, true);
}

void BoxObject::setup(int world, float moneyRate, int id, int itemKind, int item, engine::Vec2 position,
                      int moneyMin, int moneyMax, bool openedBefore) {
    init();
    worldId = world;
    boxId = id;
    kind = itemKind;
    itemId = item;
    isOpened = false;
    isRandom = false;

    // The box picture, and the blinking mark behind it while the box was never opened.
    float adj = actor_support::posAdjust();
    // The frame is picked before any draw, so a random box shows the frames of kind 5 and does not
    // give away its content.
    boxSprite = actor_support::frameSprite(engine::formatString("box_%d_closed.png", pictureKind(kind)));
    if (boxSprite) {
        // The shift is half the unscaled width. With the centred anchor and scale 2.3, the left
        // edge ends up 0.65 widths left of the map point.
        boxSprite->setPosition(position.x + boxSprite->getContentSize().width / 2.0f,
                               position.y - kBoxDrop * adj);
        boxSprite->setAnchorPoint(kBoxAnchor);
        addChild(boxSprite, kBoxDepth);
        boxSprite->setScale(kBoxScale);
    }
    if (!openedBefore && boxSprite) {
        newMarkSprite = actor_support::frameSprite("box_new_effect.png");
        if (newMarkSprite) {
            newMarkSprite->setPosition(boxSprite->getPosition());
            newMarkSprite->setAnchorPoint(kMarkAnchor);
            addChild(newMarkSprite, kMarkDepth);
            newMarkSprite->setScale(kBoxScale);
            newMarkSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::FadeOut::create(kMarkBlinkSeconds), engine::FadeIn::create(kMarkBlinkSeconds)})));
        }
    }

    // The content.
    switch (kind) {
    case kKindMoney:
        setMoneyContent(moneyMin, moneyMax, moneyRate);
        break;
    case kKindRandom:
        // Remembered separately because the draw may overwrite `kind`, while the opened frame must
        // still be the random one.
        isRandom = true;
        drawRandomContent(moneyRate);
        break;
    default:
        setItem(kind, itemId);
        break;
    }
}

void BoxObject::setItem(int itemKind, int id) {
    ItemRow row = lookUpItem(itemKind, id);
    fileName = row.fileName;
    itemName = row.name;
}

// The upper end is exclusive and the fraction is cut off: 100 to 200 at rate 1.5 with a draw of 37
// gives 137, then 205.5, then 205. When the maximum is not above the minimum, the minimum is used
// and no random number is consumed.
int BoxObject::rollMoney(int moneyMin, int moneyMax, float moneyRate) const {
    int64_t amount = moneyMin;
    int64_t span = static_cast<int64_t>(moneyMax) - moneyMin;
    if (span >= 1) {
        amount = moneyMin + static_cast<int64_t>(RandomSource::next() % static_cast<uint64_t>(span));
    }
    // Single precision on purpose: the shipped amounts truncate this way.
    return static_cast<int>(static_cast<float>(amount) * moneyRate);
}

void BoxObject::setMoneyContent(int moneyMin, int moneyMax, float moneyRate) {
    money = rollMoney(moneyMin, moneyMax, moneyRate);
    fileName = kMoneyPicture;
    itemName = engine::formatString("%d", money);
}

// Walks the rows of the group, adding up their rates until the sum exceeds the roll. With rates
// 50, 30 and 20, a roll of 65 passes 50 and stops at 80, the second row.
void BoxObject::drawRandomContent(float moneyRate) {
    GameApplication* app = GameApplication::getInstance();
    if (!app) {
        return;
    }
    uint32_t roll = RandomSource::next() % kDrawRange;
    int sum = 0;
    const GameApplication::DropData* drawn = nullptr;
    for (const auto& [key, row] : app->dropTable) {
        // Until a row is drawn, `itemId` holds the drop group, not an item.
        if (row.group != itemId) {
            continue;
        }
        sum += row.rate;
        // Set before the test, so when the rates add up to less than 100 the group's last row
        // takes the remaining rolls.
        drawn = &row;
        if (static_cast<int>(roll) < sum) {
            break;
        }
    }
    if (!drawn) {
        return; // a group without rows: the box keeps kind 5 and holds nothing
    }
    switch (drawn->itemKind) {
    case kKindWeapon:
    case kKindArmour:
    case kKindRelic:
        kind = drawn->itemKind;
        itemId = drawn->itemId;
        setItem(kind, itemId);
        break;
    case kKindMoney:
        // `itemId` keeps the drop group here, as gold has no item id.
        kind = kKindMoney;
        setMoneyContent(drawn->moneyMin, drawn->moneyMax, moneyRate);
        break;
    default:
        break;
    }
}

std::string BoxObject::openedFrameName() const {
    return engine::formatString("box_%d_opened.png", isRandom ? kKindRandom : pictureKind(kind));
}

// The picture becomes a child of the box sprite, so `position` is in the box's own unscaled space
// and the box's scale of 2.3 applies on top: a skill picture at 0.5 shows at 1.15. Returns null
// when there is no file name, box sprite or picture; callers must check.
engine::Sprite* BoxObject::addItemPicture(engine::Vec2 position) {
    if (fileName.empty() || !boxSprite) {
        return nullptr;
    }
    engine::Sprite* item = engine::Sprite::create(fileName);
    if (!item) {
        return nullptr;
    }
    item->setPosition(position);
    if (kind == kKindSkill) {
        item->setScale(kSkillPictureScale);
    } else if (kind != kKindMoney) {
        item->setScale(1.0f);
    }
    boxSprite->addChild(item);
    return item;
}

bool BoxObject::isCollision(const engine::Rect& rect) {
    // The call sets `isOpened` on the first hit, so everything below runs once.
    if (!actor_support::touchesFirstTime(isOpened, this, boxSprite, rect)) {
        return false;
    }
    if (newMarkSprite) {
        newMarkSprite->removeFromParent();
        // The tree owned the mark, so the pointer must not outlive its removal.
        newMarkSprite = nullptr;
    }
    actor_support::showFrame(boxSprite, openedFrameName());

    // The item rises out of the box, shows a moment and fades away.
    engine::Size boxSize = boxSprite->getContentSize();
    if (engine::Sprite* item =
            addItemPicture(engine::Vec2(boxSize.width / 2.0f, 2.0f * boxSize.height / 3.0f))) {
        // From two thirds of the box's height the item climbs one full height: in a box 30 high,
        // from 20 to 50. `RemoveSelf` has to stay last, as it takes the item out of the tree.
        item->runAction(engine::Sequence::create({
            engine::MoveBy::create(kItemRiseSeconds, engine::Vec2(0.0f, boxSize.height)),
            engine::DelayTime::create(kItemShowSeconds),
            engine::FadeOut::create(kItemFadeSeconds),
            engine::RemoveSelf::create(),
        }));
    }
    return true;
}

// Nothing is stored, so two calls can differ; a caller must keep the result it grants. The bounds
// ascend while `plus` falls, so the first bound above the roll is the best plus earned. A roll of
// 10 gives +6 in world 1 (below 12), +8 in world 2 (below 6 * 2) and +9 in world 3 (below 3 * 4).
int BoxObject::getPlus() const {
    int roll = static_cast<int>(RandomSource::next() % kPlusRollRange);
    int factor = worldId == 2 ? 2 : worldId == 3 ? 4 : 1;
    int plus = static_cast<int>(kPlusBounds.size());
    for (int bound : kPlusBounds) {
        if (roll < bound * factor) {
            return plus;
        }
        --plus;
    }
    return 0;
}

// Leaves `isOpened` and the new mark as they are; only the frame, the item and its name change.
void BoxObject::openBox() {
    if (!boxSprite) {
        return;
    }
    actor_support::showFrame(boxSprite, openedFrameName());
    engine::Size boxSize = boxSprite->getContentSize();
    engine::Sprite* item = addItemPicture(engine::Vec2(boxSize.width / 2.0f, boxSize.height));
    if (!item) {
        return;
    }
    // For gold `itemName` holds the amount as digits, so a fixed word stands in.
    std::string name = kind == kKindMoney ? std::string(kMoneyLabel) : itemName;
    // Cut to a whole font size: a layout factor of 1.3 gives 15.6, then 15.
    float size = static_cast<float>(static_cast<int>(kNameFontSize * actor_support::posAdjust()));
    engine::Label* label = engine::Label::createWithTTF(name, actor_support::kFontFile, size);
    if (!label) {
        return;
    }
    label->setHorizontalAlignment(engine::TextHAlignment::Left);
    // Half the label's own height is added so that its size does not push it down into the item.
    label->setPosition(item->getPositionX(), item->getPositionY() + 0.6f * item->getContentSize().height +
                                                 label->getContentSize().height / 2.0f);
    boxSprite->addChild(label, 1);
}
