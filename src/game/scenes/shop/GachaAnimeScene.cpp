/*
 * Draws a lottery item, stores it in the inventory and shows a box that the player taps open. The
 * draw is finished in setup, before the box appears; the taps only reveal it. Each tap raises the
 * box by one level until it matches the item's rarity, and the next one replaces the scene with
 * the result. The draw_ record carries everything from the roll to that result scene.
 */
#include "game/scenes/shop/GachaAnimeScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/core/actions/JumpBy.h"
#include "engine/render/Sprite.h"
#include "game/app/GameApplication.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/TZMathUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/ArtsController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/ProtectorController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/shop/GachaResultScene.h"

#include <map>

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr const char* kDrumroll = "drumroll.mp3";
// Marks the jump action so that replaceImage can find one still running.
constexpr int kJumpTag = 7001;
constexpr float kJumpSeconds = 0.5f;
constexpr float kJumpHeight = 50.0f;
// A roll of 0..99 at or above this value takes the special list, so 15 of 100 draws do when the
// kind allows it.
constexpr int kEventShare = 85;
constexpr int kTopBoxLevel = 5;

using GachaList = std::map<int, GameApplication::GachaData>;

/// The lottery list a draw uses and its row count.
struct Lottery {
    const GachaList* list = nullptr;
    int count = 0;
};

/// Upper bounds (exclusive) of roll r in 0..999 for UR, SR and HR; above them the draw is R.
struct Bounds {
    int ultra;
    int super;
    int high;
};

// Per thousand rolls, type 1 gives 20 UR, 60 SR, 220 HR and 700 R; type 2 gives 80, 170, 700 and
// 50; any other type gives 2, 6, 22 and 970.
Bounds boundsFor(int drawType) {
    switch (drawType) {
    case 1:
        return {20, 80, 300};
    case 2:
        return {80, 250, 950};
    default:
        return {2, 8, 30};
    }
}

Lottery normalLottery(const GameApplication& app, int r, int drawType) {
    // The row counts are kept under key 0; without that entry default counts are used.
    const auto levels = app.gachaLevels.find(0);
    const GameApplication::GachaLevel level =
        levels != app.gachaLevels.end() ? levels->second : GameApplication::GachaLevel{};
    const Bounds bounds = boundsFor(drawType);
    // The bounds rise, so the first one above the roll decides. With type 2, a roll of 100 misses
    // 80 but is below 250, which makes it SR.
    if (r < bounds.ultra) {
        return {&app.ultraRareGachaList, level.countUR};
    }
    if (r < bounds.super) {
        return {&app.superRareGachaList, level.countSR};
    }
    if (r < bounds.high) {
        return {&app.highRareGachaList, level.countHR};
    }
    return {&app.rareGachaList, level.countR};
}

Lottery specialLottery(const GameApplication& app) {
    const auto levels = app.specialGachaLevels.find(0);
    // The special list takes its row count from the countSR field of its own level entry. The
    // returned pointer is borrowed from the application object.
    return {&app.specialGachaList, levels != app.specialGachaLevels.end() ? levels->second.countSR : 0};
}

/// The row at `index`; the list's first row when the counts name a row the list lacks; null when the
/// list is empty.
const GameApplication::GachaData* rowAt(const GachaList& list, int index) {
    const auto row = list.find(index);
    if (row != list.end()) {
        return &row->second;
    }
    if (list.empty()) {
        ENGINE_LOG_WARN("gacha", "the lottery list is empty; nothing is drawn");
        return nullptr;
    }
    ENGINE_LOG_WARN("gacha", "no lottery row %d; the list's first row is drawn", index);
    // The map is ordered by key, so this is the row with the lowest index.
    return &list.begin()->second;
}

std::string plusTextFor(int plus) {
    return plus >= 1 ? engine::formatString(" +%d", plus) : std::string();
}

/// Fills the shown part of a draw from an item's master record.
template <class Record> void describe(GachaAnimeScene::Draw& draw, const Record& record) {
    const std::string flavour =
        UserDataController::getCharacter() == 0 ? record.flavorText : record.flavorTextJpUni;
    // The text shows the plus of this draw, not the total an owned item reaches after merging.
    draw.plusText = plusTextFor(draw.plus);
    draw.title = "【" + record.nameJp + draw.plusText + "】\n" + flavour;
    draw.picture = record.fileName;
    draw.rarity = record.rarity;
}

void storeArts(GachaAnimeScene::Draw& draw) {
    describe(draw, ArtsController::getArts(draw.itemId));
    // Read before the insert below, since afterwards the item would always look owned. A record
    // that carries the drawn id marks a duplicate.
    const InventoryArtsData owned = InventoryArtsController::getInventoryArtsData(draw.itemId);
    InventoryArtsData row;
    row.artsId = draw.itemId;
    row.isNew = true;
    draw.duplicate = owned.artsId == draw.itemId;
    if (draw.duplicate) {
        // The owned row is the base, so the upgraded levels and its own new flag are kept and only
        // the plus grows. An owned +2 with a drawn +3 becomes 2 + 3 + 1 = 6, the extra one being
        // for the duplicate itself.
        row = owned;
        row.plus = owned.plus + draw.plus + 1;
    } else {
        row.plus = draw.plus;
        // A first copy starts with each upgrade level at 1.
        row.powerLevel = 1;
        row.attackIntervalLevel = 1;
        row.hitLevel = 1;
        row.damageMaxLevel = 1;
        row.criticalhitLevel = 1;
    }
    InventoryArtsController::insert(std::vector<InventoryArtsData>{row});
}

void storeProtector(GachaAnimeScene::Draw& draw) {
    describe(draw, ProtectorController::getProtector(draw.itemId));
    const InventoryProtectorData owned = InventoryProtectorController::getInventoryProtectorData(draw.itemId);
    InventoryProtectorData row;
    row.protectorId = draw.itemId;
    row.isNew = true;
    draw.duplicate = owned.protectorId == draw.itemId;
    if (draw.duplicate) {
        // Same merge as for arts: the defence level is kept, and even a draw without a plus raises
        // the owned one by 1.
        row = owned;
        row.plus = owned.plus + draw.plus + 1;
    } else {
        row.plus = draw.plus;
        row.defenseLevel = 1;
    }
    InventoryProtectorController::insert(std::vector<InventoryProtectorData>{row});
}

/// The box picture of `level`; the event armours 300 to 302 have their own top box.
std::string boxPicture(int level, int itemId) {
    if (level == kTopBoxLevel && itemId >= 300 && itemId <= 302) {
        return "box_zobb.png";
    }
    return engine::formatString("box_%d.png", level);
}

} // namespace

engine::Scene* GachaAnimeScene::createScene(int kind, int parent, int drawType) {
    engine::Scene* scene = engine::Scene::create();
    if (GachaAnimeScene* layer = create()) {
        layer->setup(kind, drawType);
        // May follow setup because the parent type is read only when the result opens.
        layer->setParentTypeGacha(parent);
        scene->addChild(layer);
    }
    engine::AudioEngine::getInstance()->playBackgroundMusic(kDrumroll, true);
    return scene;
}

GachaAnimeScene* GachaAnimeScene::create() {
    auto* layer = new GachaAnimeScene();
    return engine::finishCreate(layer, layer->init());
}

// The listener's callback holds a plain pointer to this layer, so it is removed here if the
// director still exists.
GachaAnimeScene::~GachaAnimeScene() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (boxListener_ && director) {
        director->getEventDispatcher()->removeEventListener(boxListener_.get());
    }
}

bool GachaAnimeScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    return true;
}

void GachaAnimeScene::setup(int kind, int drawType) {
    gachaKind_ = kind;
    // The draw comes before the box, whose picture depends on the item id. The item is already in
    // the inventory at this point, so leaving before the box is open does not lose it.
    draw_ = drawItem(kind, drawType);
    addBox();
}

GachaAnimeScene::Draw GachaAnimeScene::drawItem(int kind, int drawType) {
    Draw draw;
    GameApplication* app = GameApplication::getInstance();
    if (!app) {
        return draw;
    }
    // The order of the rolls is fixed, so a seeded run draws the same item.
    const int r = TZMathUtils::get_random_mt(1000);
    // For kinds below 1 the second roll is not made, so the random sequence differs between kinds.
    // The first roll is made even when the special list then ignores it.
    const bool special = kind >= 1 && TZMathUtils::get_random_mt(100) >= kEventShare;
    const Lottery lottery = special ? specialLottery(*app) : normalLottery(*app, r, drawType);
    const GameApplication::GachaData* row = rowAt(*lottery.list, TZMathUtils::get_random_mt(lottery.count));
    // Returning here skips the plus roll and leaves the draw at its defaults, with nothing stored.
    if (!row) {
        return draw;
    }
    draw.itemKind = row->itemKind;
    draw.itemId = row->itemId;
    draw.plus = getPlus();
    if (draw.itemKind == 1) {
        storeArts(draw);
    } else if (draw.itemKind == 2) {
        storeProtector(draw);
    } else {
        // Such a row still returns its id and plus, but no title, picture or rarity is filled in.
        ENGINE_LOG_WARN("gacha", "lottery row of item kind %d: nothing is stored", draw.itemKind);
    }
    return draw;
}

int GachaAnimeScene::getPlus() {
    return plusForRoll(TZMathUtils::get_random_mt(1000));
}

// Walks the rising bounds while the plus falls from 10. A roll of 0 gives 10; a roll of 10 passes
// 1, 3, 6 and 8 and stops at 12 with 6. From 100 up the result is 0, which is 900 of 1000 rolls.
int GachaAnimeScene::plusForRoll(int v) {
    static const int kBounds[] = {1, 3, 6, 8, 12, 20, 30, 50, 70, 100};
    int plus = 10;
    for (int bound : kBounds) {
        if (v < bound) {
            return plus;
        }
        --plus;
    }
    return 0;
}

void GachaAnimeScene::addBox() {
    const engine::Size win = UiSupport::winSize();
    box_ = engine::Sprite::create(boxPicture(kFirstBoxLevel, draw_.itemId));
    if (!box_) {
        return;
    }
    box_->setPosition(win.width / 2.0f, win.height / 2.0f);
    box_->setTag(kBoxTag);
    addChild(box_);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space and not the box's own. The box may be in the middle of a jump, and its
        // current place counts.
        if (!box_ || !box_->getBoundingBox().containsPoint(
                         box_->getParent()->convertToNodeSpace(touch->getLocation()))) {
            return false;
        }
        onBoxTouched();
        return true;
    };
    boxListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  box_);
}

void GachaAnimeScene::onBoxTouched() {
    // Taps that arrive after the scene change was requested would otherwise build a second result
    // scene.
    if (leaving_) {
        return;
    }
    // From level 1 with rarity 3, two taps raise the box to 2 and 3, and the third opens the
    // result.
    if (draw_.rarity > boxLevel_) {
        ++boxLevel_;
        replaceImage(box_, boxPicture(boxLevel_, draw_.itemId));
        return;
    }
    openResult();
}

void GachaAnimeScene::openResult() {
    // Set before the scene change so that no further tap gets through.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(GachaResultScene::createScene(
        draw_.title, draw_.picture, draw_.plusText, draw_.itemKind, draw_.rarity, parentTypeGacha_,
        draw_.duplicate, draw_.itemId, gachaKind_));
}

void GachaAnimeScene::replaceImage(engine::Sprite* sprite, const std::string& file) {
    if (!sprite) {
        return;
    }
    UiSupport::playEffect("cancel.mp3");
    // A tap during a jump restarts it from the resting place, so the box always lands where it stood.
    if (engine::Action* running = sprite->getActionByTag(kJumpTag)) {
        sprite->stopAction(running);
        sprite->setPosition(restPosition_);
    } else {
        // Without a running jump the current position is the resting place, and it is remembered
        // for a tap that interrupts the jump started below.
        restPosition_ = sprite->getPosition();
    }
    engine::Action* jump = engine::JumpBy::create(kJumpSeconds, engine::Vec2(0.0f, 0.0f), kJumpHeight, 1);
    jump->setTag(kJumpTag);
    sprite->runAction(jump);
    // The picture changes at once, while the jump is only beginning.
    UiSupport::replaceImage(sprite, file);
}
