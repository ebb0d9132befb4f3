#pragma once

#include "engine/core/Layer.h"
#include "game/app/TZScrollViewDelegate.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

class MapViewerLayerDelegate;
class TZScrollView;

namespace engine {
class Button;
class Node;
class Scene;
class TileMapNode;
} // namespace engine

/// The stage map view as an overlay of the pause menu, over the paused stage. Its owner adds it,
/// makes itself the delegate and calls setup() at once, so the view is built in the same frame and
/// "Now Loading" is never drawn. While open it swallows every touch that its back button and
/// scroll view leave, so nothing beneath hears of them. The back button or the back key close it:
/// touches off, "cancel.mp3", it leaves its parent, then the delegate (not owned) is told once.
/// It unloads no sheet: the stage beneath keeps using both. Main thread only.
class MapViewerLayer : public engine::Layer, public TZScrollViewDelegate {
public:
    static MapViewerLayer* create();
    /// A scene holding a new overlay that is not built (nothing in the game opens it this way).
    static engine::Scene* createScene();
    bool init() override;

    virtual MapViewerLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(MapViewerLayerDelegate* delegate) { delegate_ = delegate; }
    /// Scrolling and zooming need nothing of the overlay.
    void scrollViewDidScrollZoom() override {}

    /// Builds the view on the overlay's frame node; call once, after adding the overlay.
    void setup();
    /// Turns the touch swallowing on or off; asking for the state it is in does nothing.
    void setLayerTouchEnable(bool on);
    bool isLayerTouchEnabled() const { return touchListener_.isEnabled(); }
    /// Closes the overlay (see the class); an overlay that has already left does nothing.
    void closePopup();

    /// The back button, null before the build.
    engine::Button* getCloseButton() const { return closeButton_; }
    engine::Node* getFrameNode() const { return frameNode_; }
    TZScrollView* getScrollView() const { return scrollView_; }
    engine::TileMapNode* getTiledMap() const { return tiledMap_; }
    const std::string& getTextureSheetName() const { return textureSheetName_; }
    const std::string& getMonsterSheetName() const { return monsterSheetName_; }

protected:
    MapViewerLayer() : touchListener_(this) {}

private:
    MapViewerLayerDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* frameNode_ = nullptr;
    TZScrollView* scrollView_ = nullptr;
    engine::TileMapNode* tiledMap_ = nullptr;
    std::string textureSheetName_;
    std::string monsterSheetName_;
    engine::Button* closeButton_ = nullptr;
};
