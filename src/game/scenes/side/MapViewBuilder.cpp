/*
 * Assembles a scrollable view of the current stage's map on nodes that the caller supplies.
 * initHost puts up a loading label; build loads the map, fills it with actors, adds the badge and
 * takes the label down again. Placing the actors yields what the later steps need: the box counts
 * for the badge and the player for the centring. Actors are children of the map and so scroll and
 * zoom with it, while the button, title and badge hang on uiParent and stay where they are. The
 * sheet names in the result are what unloadSheet takes afterwards.
 */
#include "game/scenes/side/MapViewBuilder.h"

#include "engine/core/Layer.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/app/AppConstant.h"
#include "game/app/GameApplication.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/TZButton.h"
#include "game/app/TZMathUtils.h"
#include "game/app/TZScrollView.h"
#include "game/app/UiSupport.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/stage/StageBackgroundLayer.h"
#include "game/stage/StageMapDepth.h"
#include "game/stage/StageMapReader.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/WarpObject.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kLoadingFontSize = 36.0f;
constexpr float kTitleFontSize = 48.0f;
constexpr float kTitleOutline = 2.0f;
// Negative, so the sky is drawn behind siblings added at the default depth of 0.
constexpr int kSkyZ = -2;
constexpr int kCastleDungeon = 6;

/// The window, the layout factor and the current stage, read once per build.
struct BuildContext {
    engine::Size win;
    float a = 1.0f;
    ChallengeStageInfo stage;
};

// Without an application object the stage keeps its default values and the build goes on with
// those.
BuildContext readContext() {
    BuildContext context;
    context.win = UiSupport::winSize();
    context.a = UiSupport::layoutFactor();
    if (GameApplication* app = GameApplication::getInstance()) {
        context.stage = app->getCurrentChallengeStageInfo();
    }
    return context;
}

engine::Button* addBackButton(const MapViewBuilder::Host& host, const BuildContext& context) {
    TZButton* back = TZButton::create();
    if (!back) {
        return nullptr;
    }
    back->setName("backButton");
    back->loadTextureNormal("btn_back.png");
    // The anchor is the button's top left corner, so the window's top left corner can be used as
    // its position whatever the picture's size.
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, context.win.height);
    UiSupport::onRelease(back, host.backAction);
    host.uiParent->addChild(back, MapViewBuilder::kOverlayZ);
    return back;
}

/// The "dungeon-stage" title one label height below the top edge; null when the font fails.
engine::Label* addTitle(const MapViewBuilder::Host& host, const BuildContext& context) {
    const std::string text = engine::formatString("%d-%d", context.stage.dungeonId, context.stage.stageId);
    engine::Label* title = engine::Label::createWithTTF(
        text, UiSupport::kFont, static_cast<float>(static_cast<int>(kTitleFontSize * context.a)));
    if (!title) {
        return nullptr;
    }
    title->setName("mapTitle");
    title->setHorizontalAlignment(engine::TextHAlignment::Left);
    title->setPosition(context.win.width / 2.0f, context.win.height - title->getContentSize().height);
    title->enableOutline(engine::Color4B(0, 0, 0, 255), static_cast<int>(kTitleOutline * context.a));
    host.uiParent->addChild(title, MapViewBuilder::kOverlayZ);
    return title;
}

// Hides three named tile layers and gives OverTrap its own depth among the actors. A map may lack
// any of these layers; each one is looked up and skipped when absent.
void prepareTileLayers(engine::TileMapNode& map) {
    for (const char* hidden : {"Collision", "Ignore", "Steps"}) {
        if (engine::Node* layer = map.getLayer(hidden)) {
            layer->setVisible(false);
        }
    }
    if (engine::Node* overTrap = map.getLayer("OverTrap")) {
        overTrap->setLocalZOrder(StageMapDepth::kOverTrap);
    }
}

/// Loads the dungeon's sheet "<prefix>_<dungeon>" and returns its name.
std::string loadSheet(const std::string& prefix, int dungeon) {
    // For the prefix texture_stage and dungeon 3 this is texture_stage_3. The extensions are left
    // off because unloadSheet adds the same two again to find the sheet and its texture.
    const std::string name = prefix + "_" + std::to_string(dungeon);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", name + ".png");
    return name;
}

/// Adds an actor (when there is one) to the map at `z`, first moved to `position`.
void placeAt(engine::TileMapNode& map, engine::Node* actor, engine::Vec2 position, int z) {
    if (actor) {
        actor->setPosition(position);
        map.addChild(actor, z);
    }
}

// For actors that are handed their spot in create and are not moved again here, unlike those that
// go through placeAt.
void addToMap(engine::TileMapNode& map, engine::Node* actor, int z) {
    if (actor) {
        map.addChild(actor, z);
    }
}

/// The map's boxes as the view shows them; returns how many count towards the badge.
int placeBoxes(engine::TileMapNode& map, const std::vector<StageBoxSpot>& spots, const BuildContext& context,
               const std::vector<int>& opened) {
    int placed = 0;
    for (const StageBoxSpot& spot : spots) {
        // Random boxes are left out, and so are relic boxes that belong to another world. Neither
        // is drawn or counted: of five spots with one random box and one foreign relic, three are
        // returned.
        if (spot.kind == BoxObject::kKindRandom ||
            (spot.kind == BoxObject::kKindRelic && spot.worldId != context.stage.worldId)) {
            continue;
        }
        // Counted before the box is made, so the total follows the map's data even when a box
        // cannot be created.
        ++placed;
        const bool wasOpened = std::find(opened.begin(), opened.end(), spot.boxId) != opened.end();
        BoxObject* box = BoxObject::create(context.stage.worldId, 1.0f, spot.boxId, spot.kind, spot.itemId,
                                           spot.position, spot.moneyFrom, spot.moneyTo, wasOpened);
        if (!box) {
            continue;
        }
        map.addChild(box, StageMapDepth::kBox);
        // Opened boxes are still placed and counted; they are only shown in their open state.
        if (wasOpened) {
            box->openBox();
        }
    }
    return placed;
}

void placeMonsters(engine::TileMapNode& map, const std::vector<StageMonsterSpot>& spots) {
    for (const StageMonsterSpot& spot : spots) {
        // The id written in the map is not used directly: drawMonsterId turns it into the id that
        // the actor is created with.
        const int id = StageMapReader::drawMonsterId(spot.monsterId);
        addToMap(map, MonsterObject::create(1.0f, 1.0f, spot.rank, id, spot.position, spot.flipX),
                 StageMapDepth::kMonster);
    }
}

/// What centring and the badge need of the placed actors.
struct PlacedActors {
    // The map holds the player once it has been added, so this pointer is borrowed and good only
    // while the map keeps its child.
    PlayerObject* player = nullptr; ///< null without a "Player" object
    int placedBoxes = 0;
    size_t openedCount = 0;
};

/// Every actor of the map in the stage's order.
PlacedActors placeActors(engine::TileMapNode& map, const std::string& file, const BuildContext& context) {
    // Every catalogue read below reuses one connection per database file.
    SqlConnectionScope connections;
    const StageMapObjects objects = StageMapReader::readObjects(map, file, context.a, false);
    PlacedActors placed;
    const engine::TmxObjectGroup* players = map.getObjectGroup("Player");
    // The map itself is asked because objects.player is a plain value that is there either way.
    // Without this test, a map that has no start point would still get a player.
    if (players && players->getObject("Player")) {
        placed.player = PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, objects.player.flipX,
                                             objects.player.position);
        addToMap(map, placed.player, StageMapDepth::kPlayer);
    }
    for (const StageAreaSpot& spot : objects.keys) {
        placeAt(map, DoorKeyObject::create(spot.size, spot.position), spot.position, StageMapDepth::kArea);
    }
    const std::vector<int> opened = CompleteBoxController::getAllBox(
        context.stage.worldId, context.stage.dungeonId, context.stage.stageId);
    // This is the number of ids on record for the stage, whereas placedBoxes comes from the map;
    // the badge divides one by the other.
    placed.openedCount = opened.size();
    placed.placedBoxes = placeBoxes(map, objects.boxes, context, opened);
    for (const StageAreaSpot& spot : objects.warps) {
        placeAt(map, WarpObject::create(spot.type, spot.size, spot.position), spot.position,
                StageMapDepth::kWarp);
    }
    placeMonsters(map, objects.monsters);
    for (const StageMarkSpot& spot : objects.boards) {
        addToMap(map, BoardObject::create(spot.id, spot.position), StageMapDepth::kMark);
    }
    for (const StageAreaSpot& spot : objects.traps) {
        placeAt(map, TrapObject::create(spot.type, spot.size, spot.position), spot.position,
                StageMapDepth::kArea);
    }
    for (const StageAreaSpot& spot : objects.walkways) {
        // Walkways share the depth of keys, traps and doors, but are the only ones of these that
        // also take both flips.
        placeAt(map,
                MovingWalkwayObject::create(static_cast<MovingWalkwayType>(spot.type), spot.size,
                                            spot.position, spot.flipX, spot.flipY),
                spot.position, StageMapDepth::kArea);
    }
    for (const StageAreaSpot& spot : objects.doors) {
        placeAt(map, DoorObject::create(spot.size, spot.position), spot.position, StageMapDepth::kArea);
    }
    return placed;
}

/// The scroll view over the map at 0.6, its zoom bounded; null when it cannot be made.
TZScrollView* addScrollView(const MapViewBuilder::Host& host, const BuildContext& context,
                            engine::TileMapNode* map) {
    // centreOn multiplies by this same constant, so the scale set here and the offset worked out
    // there have to change together.
    map->setScale(MapViewBuilder::kMapScale);
    TZScrollView* view = TZScrollView::create(context.win, map);
    if (!view) {
        return nullptr;
    }
    view->setName("mapScrollView");
    view->setPosition(0.0f, 0.0f);
    view->setMinScale(MapViewBuilder::kMinZoom);
    view->setMaxScale(MapViewBuilder::kMaxZoom);
    host.uiParent->addChild(view);
    view->setMyDelegate(host.listener);
    return view;
}

void addBadge(const MapViewBuilder::Host& host, const BuildContext& context, const engine::Label* title,
              const PlacedActors& placed) {
    CompleteBox* badge = CompleteBox::create(COMPLETE_BOX_TYPE_NORMAL);
    if (!badge) {
        return;
    }
    badge->setName("completeBox");
    const engine::Size size = badge->getNodeSize();
    // The badge hangs from the title's height, or from the window's top edge when the title could
    // not be made.
    const float titleY = title ? title->getPositionY() : context.win.height;
    // Two thirds of the badge's width is kept from the right edge: a badge 90 wide in a window of
    // 640 is placed at x 580.
    badge->setPosition(context.win.width - 2.0f * (size.width / 3.0f), titleY - size.height / 2.0f);
    host.uiParent->addChild(badge, MapViewBuilder::kOverlayZ);
    badge->updateCompRate(MapViewBuilder::completionRate(placed.openedCount, placed.placedBoxes));
}

/// Puts the heroine's start point at the centre of the screen, even where that leaves the map short
/// of an edge (the bounds hold again after the first touch); a map without her opens at its origin.
void centreOn(TZScrollView& view, const BuildContext& context, const PlayerObject* player) {
    engine::Vec2 offset(0.0f, 0.0f);
    if (player) {
        const engine::Vec2 spot = player->getPosition();
        // The player's spot is in map units, so it is scaled before it is taken from the screen's
        // centre. In a window of 640 by 960, a player at (500, 200) with a scale of 0.6 gives the
        // offset (20, 360). The positive 20 shifts the map's left edge into the screen, which an
        // offset held to the bounds would not allow.
        offset = engine::Vec2(context.win.width / 2.0f - spot.x * MapViewBuilder::kMapScale,
                              context.win.height / 2.0f - spot.y * MapViewBuilder::kMapScale);
    }
    view.setDefaultContentOffset(offset);
    view.setContentOffsetUnbounded(offset);
}

} // namespace

void MapViewBuilder::initHost(engine::Layer* host, std::function<void()> backAction) {
    UiSupport::onBackKey(host, std::move(backAction));
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_MAP);
    const engine::Size win = UiSupport::winSize();
    engine::Label* loading = engine::Label::createWithTTF("Now Loading", UiSupport::kFont,
                                                          kLoadingFontSize * UiSupport::layoutFactor());
    if (loading) {
        loading->setColor(engine::Color3B(255, 255, 255));
        loading->setPosition(win.width / 2.0f, win.height / 2.0f);
        // The tag is the only link to this label: build removes it by that tag from the host, so
        // the label must be a direct child of the node passed to build as host.
        host->addChild(loading, 0, kLoadingTag);
    }
}

MapViewBuilder::Result MapViewBuilder::build(const Host& host) {
    const BuildContext context = readContext();
    Result result;
    result.backButton = addBackButton(host, context);
    // Kept because the badge is placed from it at the end; it is null when the font fails.
    const engine::Label* title = addTitle(host, context);
    const ChallengeStageInfo& stage = context.stage;
    std::string file;
    // loadMap also fills file, which readObjects needs later together with the map.
    engine::TileMapNode* map = StageMapReader::loadMap(
        StageMapReader::viewerCandidateFiles(stage.worldId, stage.dungeonId, stage.stageId), file);
    // Stays at its defaults when no map loads: no player and no boxes. The badge then shows a rate
    // of 0, there is no scroll view to centre, and the label is still removed.
    PlacedActors placed;
    if (map) {
        result.scrollView = addScrollView(host, context, map);
        result.tiledMap = map;
        prepareTileLayers(*map);
        // Both sheets are put into the frame cache before placeActors creates anything, and their
        // names are stored so that the caller can release them.
        result.textureSheetName = loadSheet("texture_stage", stage.dungeonId);
        result.monsterSheetName = loadSheet("monster_stage", stage.dungeonId);
        placed = placeActors(*map, file, context);
    }
    if (host.skyParent && stage.dungeonId == kCastleDungeon) {
        if (StageBackgroundLayer* sky = StageBackgroundLayer::create()) {
            host.skyParent->addChild(sky, kSkyZ);
        }
    }
    addBadge(host, context, title, placed);
    // Centring has to wait until the actors are placed, since the player is not known before that.
    if (result.scrollView) {
        centreOn(*result.scrollView, context, placed.player);
    }
    host.host->removeChildByTag(kLoadingTag, true);
    // Runs after the label is gone but before the return, so the callback cannot count on the
    // caller already holding the result.
    if (host.finish) {
        host.finish();
    }
    return result;
}

float MapViewBuilder::completionRate(size_t openedCount, int placedCount) {
    // A stage without counted boxes reads as 0, which also avoids a division by zero. Both counts
    // are turned into floats first, so 3 of 4 gives 0.75 and not the 0 of an integer division.
    if (placedCount <= 0) {
        return 0.0f;
    }
    return static_cast<float>(openedCount) / static_cast<float>(placedCount);
}

void MapViewBuilder::unloadSheet(const std::string& name) {
    // The sheet names stay empty when no map was loaded, so a caller can pass them on without
    // checking.
    if (name.empty()) {
        return;
    }
    // The frames go before the texture they are cut from. Both keys are rebuilt from the name in
    // the same way as loadSheet made them.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
    engine::TextureCache::getInstance()->removeTextureForKey(name + ".png");
}
