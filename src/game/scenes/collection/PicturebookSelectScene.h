#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/TalkLayerDelegate.h"

namespace engine {
class Scene;
} // namespace engine

/// The picture book: nine entries leading to the read-only preparation screen, the grids of
/// monsters, weapons, armour and relics, the series menu, the talks already seen, the opening and the
/// music room. Back (button or key) returns to the title. Main thread only.
class PicturebookSelectScene : public engine::LayerColor,
                               public TalkLayerDelegate,
                               public MoviePopupLayerDelegate {
public:
    static engine::Scene* createScene();
    static PicturebookSelectScene* create();
    bool init() override;

    /// The menu opens no talk.
    void callbackTalkLayer(int talkId) override;

    /// The menus' shared frame: the back button (top-left, running `onBack`), the "PBOOK_TITLE" title
    /// and the back key on `layer`.
    static void addMenuFrame(engine::LayerColor* layer, void (*onBack)());

protected:
    PicturebookSelectScene() = default;

private:
    void addEntries();
};
