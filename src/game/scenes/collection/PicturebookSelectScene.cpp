#include "game/scenes/collection/PicturebookSelectScene.h"

#include "game/app/StandInScreen.h"

engine::Scene* PicturebookSelectScene::createScene() {
    return StandInScreen::createScene<PicturebookSelectScene>("PicturebookSelectScene");
}

PicturebookSelectScene* PicturebookSelectScene::create() {
    return StandInScreen::createLayer<PicturebookSelectScene>();
}
