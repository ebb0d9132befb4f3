/*
 * Runs the map view as a scene of its own, in two stages: the scene appears with the loading
 * label, and a delayed action then calls setup() to do the heavy build. The sheet names that
 * setup() stores are what the destructor later unloads, so they must stay untouched in between.
 */
#include "game/scenes/side/MapViewerScreen.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Sequence.h"
#include "game/app/UiSupport.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/side/MapViewBuilder.h"

engine::Scene* MapViewerScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MapViewerScreen* screen = create()) {
        scene->addChild(screen);
        // The pending build is an action of the screen: it goes with a screen left early.
        screen->runAction(
            engine::Sequence::create({engine::DelayTime::create(kBuildDelay),
                                      engine::CallFunc::create([screen] { screen->setup(); })}));
    }
    return scene;
}

MapViewerScreen* MapViewerScreen::create() {
    auto* screen = new MapViewerScreen();
    return engine::finishCreate(screen, screen->init());
}

bool MapViewerScreen::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    MapViewBuilder::initHost(this, [this] { leave(); });
    return true;
}

MapViewerScreen::~MapViewerScreen() {
    // Both names are empty until setup() has run, and unloadSheet() ignores an empty name, so a
    // screen left early needs no check here.
    MapViewBuilder::unloadSheet(textureSheetName_);
    MapViewBuilder::unloadSheet(monsterSheetName_);
}

void MapViewerScreen::setup() {
    MapViewBuilder::Host host;
    host.host = this;
    host.uiParent = this;
    host.listener = this;
    host.backAction = [this] { leave(); };
    // createScene() adds the screen to the scene before the delay starts, so the parent is already
    // set when the build asks for it.
    host.skyParent = getParent();
    MapViewBuilder::Result built = MapViewBuilder::build(host);
    backButton_ = built.backButton;
    scrollView_ = built.scrollView;
    tiledMap_ = built.tiledMap;
    textureSheetName_ = built.textureSheetName;
    monsterSheetName_ = built.monsterSheetName;
}

void MapViewerScreen::leave() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(PrepareScene::createScene());
}
