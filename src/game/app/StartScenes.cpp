/*
 * Opens a screen directly from a text name such as "title" or "prepare:1-2-3". A static table
 * pairs each name with the kind of argument it takes and a factory; findEntry matches a name
 * against it and parses the argument. createStartScene then sets the current stage if the entry
 * asks for one and runs the factory. The listing and checking functions use the same table, so a
 * new row is enough to make a screen known everywhere here.
 */
#include "game/app/StartScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "game/app/AppConstant.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/data/StageClearController.h"
#include "game/scenes/collection/BoardCollectionViewLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/collection/SeriesSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/RareStageLayer.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/retired/BonusPopupLayer.h"
#include "game/scenes/retired/ChargesPopupLayer.h"
#include "game/scenes/retired/ComicListLayer.h"
#include "game/scenes/retired/ComicViewLayer.h"
#include "game/scenes/retired/CompleteScene.h"
#include "game/scenes/retired/PromotionPopupLayer.h"
#include "game/scenes/retired/VideoRewardLayer.h"
#ifdef FENNARU_DEBUG_TOOLS
#include "game/scenes/retired/DebugPopupLayer.h"
#endif
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/shop/PurchasePopupLayer.h"
#include "game/scenes/shop/PurchaseSelectPopupLayer.h"
#include "game/scenes/side/EndingScene.h"
#include "game/scenes/side/EndingStoryScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/scenes/side/MapViewerScreen.h"
#include "game/scenes/side/MusicListScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "game/scenes/side/OtherSelectScene.h"
#include "game/scenes/side/PrivacyPolicyLayer.h"
#include "game/stage/StageScene.h"

#include <functional>
#include <utility>

namespace {

using SceneFactory = std::function<engine::Scene*(int argument)>;

/// One start screen. `argument` names what some screens take after a ":": a whole number ("W" for
/// "epilogue:W"), or kStageArgument, a stage that is made current before the screen is made; empty
/// when the name stands alone.
struct StartSceneEntry {
    // May itself contain a ":", as "reward:gacha" does; such a row has an empty `argument` and is
    // matched whole.
    std::string name;
    std::string argument;
    // Receives the parsed number, or 0 for entries that take no number.
    SceneFactory factory;
};

/// The current stage set to world `world`'s last stage, as the story scenes follow it.
void makeLastStageCurrent(int world) {
    // Changes the three ids in a local copy and writes it back, so the other fields keep what the
    // current stage had. Without an application nothing happens.
    if (GameApplication* app = GameApplication::getInstance()) {
        ChallengeStageInfo stage = app->getCurrentChallengeStageInfo();
        stage.worldId = world;
        stage.dungeonId = StageClearController::kLastRouteDungeon;
        stage.stageId = StageClearController::kStagesPerDungeon;
        app->setCurrentChallengeStageInfo(stage);
    }
}

constexpr const char* kStageArgument = "W-D-S";
/// The "other" menu with one of its rows opened as its button opens it.
engine::Scene* otherMenuWith(void (OtherSelectScene::*open)()) {
    // The menu is found among the scene's direct children by type; if none matches, the scene
    // comes back with no row opened.
    engine::Scene* scene = OtherSelectScene::createScene();
    for (engine::Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<OtherSelectScene*>(child)) {
            (menu->*open)();
        }
    }
    return scene;
}

constexpr float kStartRateBefore = 0.25f;
constexpr float kStartRateAfter = 0.75f;
constexpr int kManualZ = 900;

constexpr int kShopZ = 100;

/// The title with `popup` over it at `z`; `then` runs once the popup is in place.
engine::Scene* titleWith(engine::Node* popup, int z, const std::function<void()>& then = nullptr) {
    engine::Scene* scene = TitleScene::createScene(false);
    // The popup goes on the scene's first child, not on the scene itself. With no popup or no
    // child the bare title is returned and `then` is not run.
    if (popup && !scene->getChildren().empty()) {
        scene->getChildren().front()->addChild(popup, z);
        if (then) {
            then();
        }
    }
    return scene;
}

/// The scene's first layer of type T, or null.
template <class T> T* firstLayerOf(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

constexpr int kDebugMenuZ = 1000;
/// The shops sit where the title puts its own.
constexpr int kGoldPurchaseZ = 100;
/// Above the title's buttons, as the title's own popups sit.
constexpr int kOverTitleZ = 100;

const std::vector<StartSceneEntry>& table() {
    // Built once, on first use, and never changed, so the entry pointers findEntry returns stay
    // valid. Two rows may share a name if one takes an argument and the other does not, as "gacha"
    // does.
    static const std::vector<StartSceneEntry> entries = {
        {"opening", "", [](int) { return OpeningScene::createScene(); }},
        {"title", "", [](int) { return TitleScene::createScene(false); }},
        {"stage", "", [](int) { return StageScene::createScene(); }},
        {"epilogue", "W",
         [](int world) {
             // Has to come before createScene, so that the scene is built with that stage already
             // current; "epilogue:2" selects the last stage of world 2.
             makeLastStageCurrent(world);
             return EndingStoryScene::createScene(kStartRateBefore, kStartRateAfter, {}, {}, {}, {}, {});
         }},
        {"credits", "W",
         [](int world) {
             makeLastStageCurrent(world);
             return EndingScene::createScene(kStartRateBefore, kStartRateAfter, {}, {}, {}, {}, {});
         }},
        {"music-room", "", [](int) { return MusicListScene::createScene(); }},
        {"picture-book", "", [](int) { return PicturebookSelectScene::createScene(); }},
        {"series", "", [](int) { return SeriesSelectScene::createScene(); }},
        {"boards", "", [](int) { return BoardCollectionViewLayer::createScene(); }},
        {"other", "", [](int) { return OtherSelectScene::createScene(); }},
        {"privacy", "", [](int) { return PrivacyPolicyLayer::createScene(); }},
        {"settings", "", [](int) { return otherMenuWith(&OtherSelectScene::openSettings); }},
        {"code", "", [](int) { return otherMenuWith(&OtherSelectScene::openCodeEntry); }},
        {"manual", "T",
         [](int type) {
             // As the other menu opens it: over the title, no delegate.
             engine::Scene* scene = TitleScene::createScene(false);
             ManualLayer* manual = ManualLayer::create();
             if (manual && !scene->getChildren().empty()) {
                 // Here show runs before the manual is added, while titleWith runs its step after
                 // adding, so this row does the work itself.
                 manual->show(static_cast<ManualType>(type), 0);
                 scene->getChildren().front()->addChild(manual, kManualZ);
             }
             return scene;
         }},
        {"prepare", kStageArgument, [](int) { return PrepareScene::createScene(); }},
        {"prepare-book", "", [](int) { return PrepareScene::createScene(true); }},
        // The none-found row, a gauge at 50, and the rare roll as a stage's goal runs it.
        {"result", kStageArgument,
         [](int) { return ResultScene::createScene(0.0f, 0.5f, {}, {}, {}, {}, {}, false); }},
        {"gacha", "", [](int) { return GachaScene::createScene(); }},
        {"gacha", "K", [](int kind) { return GachaScene::createScene(kind, false); }},
        {"gacha-prepare", "", [](int) { return GachaScene::createScene(0, true); }},
        {"shop", "",
         [](int) {
             // As the title's shop button opens it.
             PurchasePopupLayer* shop = PurchasePopupLayer::create();
             // The lambda runs inside titleWith, before it returns, and is skipped for a null
             // popup, so `shop` is never null when it is used.
             return titleWith(shop, kShopZ, [shop] { shop->showPopup(); });
         }},
        {"map", kStageArgument, [](int) { return MapViewerScreen::createScene(); }},
#ifdef FENNARU_DEBUG_TOOLS
        {"debug-menu", "", [](int) { return titleWith(DebugPopupLayer::create(), kDebugMenuZ); }},
#endif
        {"complete", "", [](int) { return CompleteScene::createScene(); }},
        {"comic-list", "", [](int) { return ComicListLayer::createScene(); }},
        {"comic-view", "", [](int) { return ComicViewLayer::createScene(0); }},
        {"promotion", "K",
         [](int kind) { return titleWith(PromotionPopupLayer::create(kind), kOverTitleZ); }},
        {"bonus", "",
         [](int) {
             BonusPopupLayer* offer = BonusPopupLayer::create();
             return titleWith(offer, kOverTitleZ, [offer] { offer->show(); });
         }},
        {"video-reward", "",
         [](int) {
             VideoRewardLayer* offer = VideoRewardLayer::create();
             return titleWith(offer, kOverTitleZ, [offer] { offer->show(); });
         }},
        {"gold-purchase", "",
         [](int) {
             ChargesPopupLayer* shop = ChargesPopupLayer::create();
             return titleWith(shop, kGoldPurchaseZ, [shop] { shop->showPopup(); });
         }},
        {"reward:gacha", "",
         [](int) {
             engine::Scene* scene = GachaScene::createScene();
             // The callback is a member of the menu layer, which sits inside the returned scene,
             // so it has to be looked up first.
             if (GachaScene* menu = firstLayerOf<GachaScene>(scene)) {
                 menu->onSuccessCallback();
             }
             return scene;
         }},
        {"reward:shop-ticket", "",
         [](int) {
             PurchasePopupLayer* shop = PurchasePopupLayer::create();
             return titleWith(shop, kGoldPurchaseZ, [shop] {
                 // The popup is shown before its callback runs; this row and "reward:shop-gold"
                 // differ only in which success callback they call.
                 shop->showPopup();
                 shop->onSuccessCallback();
             });
         }},
        {"reward:shop-gold", "",
         [](int) {
             PurchasePopupLayer* shop = PurchasePopupLayer::create();
             return titleWith(shop, kGoldPurchaseZ, [shop] {
                 shop->showPopup();
                 shop->onSuccessCallbackG();
             });
         }},
        {"reward:notice", "",
         [](int) {
             PurchaseSelectPopupLayer* notice = PurchaseSelectPopupLayer::create();
             return titleWith(notice, kGoldPurchaseZ, [notice] {
                 notice->showPopup();
                 notice->onSuccessCallback();
             });
         }},
    };
    return entries;
}

/// The parsed text after a name's ":": a whole number, or a stage.
struct StartArgument {
    // Stays 0 when the entry takes no number, and is then what the factory receives.
    int number = 0;
    int stage[3] = {0, 0, 0};
};

/// Reads a whole number of at most six digits.
bool parseNumber(const std::string& digits, int& number) {
    // Six digits reach at most 999999, which keeps std::stoi from overflowing. Signs, blanks and
    // empty text are refused; leading zeros pass, so "007" reads as 7.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    number = std::stoi(digits);
    return true;
}

/// The entry `name` asks for, split at its first ":", with what follows read as the entry takes it;
/// null for an unknown name or a malformed argument.
const StartSceneEntry* findEntry(const std::string& name, StartArgument& argument) {
    const size_t colon = name.find(':');
    // Without a ":" `colon` is npos, and substr then yields the whole name.
    const std::string base = name.substr(0, colon);
    const bool hasArgument = colon != std::string::npos;
    for (const StartSceneEntry& entry : table()) {
        // Tested against the full name before the split one counts: "reward:gacha" matches here,
        // whereas its base "reward" names no row.
        if (entry.argument.empty() && entry.name == name) {
            return &entry; // a name that holds a ":" of its own
        }
        // The second test skips a row when exactly one side has an argument. "gacha:2" passes over
        // the plain "gacha" row and reaches the "K" row, while "title:5" and a bare "epilogue"
        // match nothing.
        if (entry.name != base || hasArgument == entry.argument.empty()) {
            continue;
        }
        if (!hasArgument) {
            return &entry;
        }
        const std::string rest = name.substr(colon + 1);
        // Any placeholder other than kStageArgument, such as "W", "T" or "K", is read as a whole
        // number.
        const bool ok =
            entry.argument == kStageArgument
                ? StartScenes::parseStage(rest, argument.stage[0], argument.stage[1], argument.stage[2])
                : parseNumber(rest, argument.number);
        // A malformed argument ends the search; later rows are not tried.
        return ok ? &entry : nullptr;
    }
    return nullptr;
}

} // namespace

std::vector<std::string> StartScenes::knownStartSceneNames() {
    std::vector<std::string> names;
    for (const StartSceneEntry& entry : table()) {
        // Placeholders are shown as they are, giving "epilogue:W". Such a name is for display:
        // isKnownStartScene refuses it, because "W" is not a number.
        names.push_back(entry.argument.empty() ? entry.name : entry.name + ":" + entry.argument);
    }
    return names;
}

std::string StartScenes::knownStartSceneList() {
    std::string list;
    for (const std::string& name : knownStartSceneNames()) {
        // The separator goes in front of each name but the first, so the list has no trailing
        // comma.
        list += list.empty() ? name : ", " + name;
    }
    return list;
}

bool StartScenes::isKnownStartScene(const std::string& name) {
    StartArgument argument;
    // Uses the same lookup as createStartScene, so the argument is checked too, but no scene is
    // built and the current stage is untouched.
    return findEntry(name, argument) != nullptr;
}

// Reads three dash-separated numbers, "1-2-3" giving world 1, dungeon 2, stage 3. The outputs are
// written only after all three parts parse, so a failure leaves the caller's values alone. Only
// the form is checked, not whether such a stage exists.
bool StartScenes::parseStage(const std::string& text, int& world, int& dungeon, int& stage) {
    int values[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part runs to the end of the text, so in "1-2-3-4" it is "3-4" and fails the
        // digit test below. A missing dash, as in "1-2", gives npos.
        size_t end = i < 2 ? text.find('-', start) : text.size();
        if (end == std::string::npos || end == start || end - start > 6) {
            return false;
        }
        for (size_t k = start; k < end; ++k) {
            if (text[k] < '0' || text[k] > '9') {
                return false;
            }
        }
        // The six-digit limit above keeps this conversion within int.
        values[i] = std::stoi(text.substr(start, end - start));
        start = end + 1;
    }
    world = values[0];
    dungeon = values[1];
    stage = values[2];
    return true;
}

ChallengeStageInfo StartScenes::namedStage(int world, int dungeon, int stage) {
    ChallengeStageInfo info;
    info.worldId = world;
    info.dungeonId = dungeon;
    info.stageId = stage;
    // The rare dungeon has a fixed name of its own; other ids are cast to DungeonType for the name
    // lookup.
    info.dungeonName = dungeon == RareStageLayer::kRareDungeon
                           ? RareStageLayer::kRareDungeonName
                           : AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(dungeon));
    // The two-argument LocalizedString returns a C string that is never null, as "%s" needs. If
    // the text is missing, stage 3 is named " 3".
    info.stageName = engine::formatString("%s %d", LocalizedString("DUNGEON_SUB_NAME", ""), stage);
    return info;
}

engine::Scene* StartScenes::createStartScene(const std::string& name) {
    StartArgument argument;
    const StartSceneEntry* entry = findEntry(name, argument);
    // Returns before anything is changed, so a bad name leaves the current stage as it was.
    if (!entry) {
        return nullptr;
    }
    // Set here because a factory receives a single int and cannot be given the three stage
    // numbers; it must precede the factory call. The plain "stage" row takes no argument and
    // leaves the current stage as it is.
    if (entry->argument == kStageArgument) {
        GameApplication::getInstance()->setCurrentChallengeStageInfo(
            namedStage(argument.stage[0], argument.stage[1], argument.stage[2]));
    }
    return entry->factory(argument.number);
}
