#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/LayerColor.h"
#include "game/scenes/shop/InAppPurchaseManager.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

class ChargesPopupLayerDelegate;
class ProgressIndicator;

namespace engine {
class Label;
} // namespace engine

/// The gold purchase popup: six gold products with their store prices, a busy spinner while a
/// purchase is pending and a box with the gold held. While shown it is the store manager's delegate
/// and swallows every touch. The delegate is not owned. Main thread only.
class ChargesPopupLayer : public engine::LayerColor, public InAppPurchaseDelegate {
public:
    static constexpr int kProducts = 6;

    /// A new popup, hidden until showPopup(); null when the layer cannot be set up.
    static ChargesPopupLayer* create();
    ~ChargesPopupLayer() override;
    bool init() override;

    virtual ChargesPopupLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ChargesPopupLayerDelegate* delegate) { delegate_ = delegate; }
    /// The end of a purchase: the spinner goes, and the gold is read again and shown.
    void dismissProgress() override;

    /// Shows the popup, makes it the store manager's delegate and builds the window.
    void showPopup();
    /// Builds product button `index` (0..5) at height `y` of the window; other indexes build nothing.
    void setGoldButton(int index, float layoutFactor, float y, engine::Size size);
    /// The price line of a button: "" for no price, otherwise "------ " and the price.
    static std::string getPriceName(const std::string& price);
    /// Shows the spinner and asks the store for `productId`.
    void buyGold(const char* productId);

    ProgressIndicator* getProgress() const { return progress_; }
    engine::Label* getGoldLabel() const { return goldLabel_; }

protected:
    ChargesPopupLayer() : touchListener_(this) {}

private:
    void addStatusBox();
    void close();

    ChargesPopupLayerDelegate* delegate_ = nullptr;
    ProgressIndicator* progress_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* window_ = nullptr;
    engine::Label* goldLabel_ = nullptr;
    /// Made the store manager's delegate: the destructor hands that back.
    bool shown_ = false;
};
