#include "game/scenes/side/OtherSelectScene.h"

#include "game/app/StandInScreen.h"

engine::Scene* OtherSelectScene::createScene() {
    return StandInScreen::createScene<OtherSelectScene>("OtherSelectScene");
}

OtherSelectScene* OtherSelectScene::create() {
    return StandInScreen::createLayer<OtherSelectScene>();
}
