#pragma once

#include "engine/core/LayerColor.h"
#include "game/talk/ModalTouchListener.h"

class PurchaseSelectPopupLayerDelegate;

/// Stand-in until the gold shop is built: the gold-shortage notice, a dark layer that swallows every
/// touch with the shortage text and a close button that squashes it for 0.05 s and removes it.
/// The delegate is not owned and is not called by this stand-in. Main thread only.
class PurchaseSelectPopupLayer : public engine::LayerColor {
public:
    static PurchaseSelectPopupLayer* create();
    bool init() override;

    void setDelegate(PurchaseSelectPopupLayerDelegate* delegate) { delegate_ = delegate; }
    PurchaseSelectPopupLayerDelegate* getDelegate() const { return delegate_; }
    /// Shows the notice and starts swallowing touches.
    void showPopup();

protected:
    PurchaseSelectPopupLayer() : touchListener_(this) {}

private:
    void onClose();

    PurchaseSelectPopupLayerDelegate* delegate_ = nullptr;
    engine::Node* window_ = nullptr;
    ModalTouchListener touchListener_;
};
