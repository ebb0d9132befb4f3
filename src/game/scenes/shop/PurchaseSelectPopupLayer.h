#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/shop/ChargesPopupLayerDelegate.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/ModalTouchListener.h"

namespace engine {
class Label;
}
class PurchaseSelectPopupLayerDelegate;

/// The gold-shortage notice the forge opens: a dark layer swallowing every touch, a window with the
/// shortage message and two ways to close it (a large button and a corner button), each squashing
/// the window for 0.05 s and removing the notice. It reads and writes nothing. The delegate (the
/// forge) is not owned and must outlive the notice or be cleared first. Main thread only.
class PurchaseSelectPopupLayer : public engine::LayerColor,
                                 public MoviePopupLayerDelegate,
                                 public ChargesPopupLayerDelegate {
public:
    /// The gold the message names.
    static constexpr int kShortageGold = 3000;

    /// A hidden notice (the analytics screen view is sent now), or null.
    static PurchaseSelectPopupLayer* create();
    bool init() override;

    virtual PurchaseSelectPopupLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(PurchaseSelectPopupLayerDelegate* delegate) { delegate_ = delegate; }
    /// Tells the delegate, when there is one, that the gold changed.
    void updateMoney() override;
    /// Closes the notice without a sound, only when a delegate is set.
    void closePurchaseSelectPopup() override;
    /// The same as updateMoney(): the amount is not passed on.
    void setGold(int gold) override;

    /// Shows the notice and builds its window; later calls do nothing.
    void showPopup();
    /// The reward of a watched video, in the reward popup: 3000 gold; closing it closes the notice.
    void onSuccessCallback();

protected:
    PurchaseSelectPopupLayer() : touchListener_(this) {}

private:
    void coverSiblings();
    void addWindow();
    void addCloseButton();
    void onCloseTouched();
    void close();

    PurchaseSelectPopupLayerDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* window_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    bool closing_ = false;
};
