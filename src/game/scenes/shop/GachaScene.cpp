#include "game/scenes/shop/GachaScene.h"

#include "game/app/StandInScreen.h"

engine::Scene* GachaScene::createScene(int kind, bool fromPrepare) {
    (void)kind;
    (void)fromPrepare;
    return StandInScreen::createScene<GachaScene>("GachaScene");
}

engine::Scene* GachaScene::createScene() {
    return createScene(0, false);
}

GachaScene* GachaScene::create() {
    return StandInScreen::createLayer<GachaScene>();
}
