/*
 * Lists the item series as a column of buttons and opens the item grid for the one released. It
 * borrows its title and back handling from PicturebookSelectScene::addMenuFrame, passing its own
 * back action, which returns to that scene. init adds the frame first and then one button for each
 * entry of kSeriesOrder, with captions read through SeriesController.
 */
#include "game/scenes/collection/SeriesSelectScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/SeriesController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr float kTitleSize = 34.0f;

void switchTo(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

void backToPictureBook() {
    UiSupport::playEffect("cancel.mp3");
    switchTo(PicturebookSelectScene::createScene());
}

} // namespace

engine::Scene* SeriesSelectScene::createScene() {
    return UiSupport::sceneWithLayer<SeriesSelectScene>();
}

SeriesSelectScene* SeriesSelectScene::create() {
    auto* layer = new SeriesSelectScene();
    return engine::finishCreate(layer, layer->init());
}

bool SeriesSelectScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    PicturebookSelectScene::addMenuFrame(this, &backToPictureBook);
    addSeriesButtons();
    return true;
}

void SeriesSelectScene::addSeriesButtons() {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    // Declared outside the loop so that one scope lives across all the getSeries calls.
    SqlConnectionScope scope;
    for (size_t k = 0; k < kSeriesOrder.size(); ++k) {
        // The id, not the place in the list, names the button, selects the row and is captured by
        // value for the release. The top button is therefore "series2" and opens series 2.
        const int id = kSeriesOrder[k];
        const SeriesData series = SeriesController::getSeries(id);
        TZButton* button = TZButton::create();
        button->setName(engine::formatString("series%d", id));
        button->loadTextureNormal("status_frame.png");
        button->setScale9Enabled(true);
        button->setContentSize(engine::Size(0.8f * win.width, 0.08f * win.height));
        // Counts down from the eighth ninth of the height: k = 0 gives 8/9 and k = 6 gives 2/9. An
        // eighth series would still fit at 1/9, a ninth would be centred on the bottom edge.
        button->setPosition(win.width / 2.0f,
                            static_cast<float>(8 - static_cast<int>(k)) * win.height / 9.0f);
        button->setTitleFontName(UiSupport::kFont);
        button->setTitleFontSize(kTitleSize * f);
        button->setTitleText(series.seriesName);
        // A missing row still opens the series that was asked for.
        UiSupport::onRelease(button, [id] {
            UiSupport::playEffect("click.mp3");
            switchTo(ItemCollectionViewLayer::createScene(CollectionType::Series, 0, {-1}, 0, {}, true, id));
        });
        addChild(button, 1);
    }
}

void SeriesSelectScene::callbackTalkLayer(int talkId) {
    (void)talkId;
}
