#include "game/scenes/flow/PrepareScene.h"

#include "game/app/StandInScreen.h"

engine::Scene* PrepareScene::createScene() {
    return StandInScreen::createScene<PrepareScene>("PrepareScene");
}

engine::Scene* PrepareScene::createScene(bool fromPictureBook) {
    (void)fromPictureBook;
    return createScene();
}

PrepareScene* PrepareScene::create() {
    return StandInScreen::createLayer<PrepareScene>();
}
