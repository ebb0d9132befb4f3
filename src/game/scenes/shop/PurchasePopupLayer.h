#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/shop/ChargesPopupLayerDelegate.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/ModalTouchListener.h"

namespace engine {
class Button;
class Label;
} // namespace engine

/// The title's continue-ticket shop: a dark popup whose buy button changes 3000 gold into one
/// continue ticket, as often as the stored gold covers it, with a status box of the gold and tickets
/// held. The title adds it (z 100) and calls showPopup() once; it reports nothing back and removes
/// itself when closed. It swallows every touch while it exists. Main thread only.
class PurchasePopupLayer : public engine::LayerColor,
                           public MoviePopupLayerDelegate,
                           public ChargesPopupLayerDelegate {
public:
    static constexpr int kTicketPrice = 3000;

    /// A hidden popup, or null.
    static PurchasePopupLayer* create();
    bool init() override;

    /// Shows the popup and builds its window and status box; later calls do nothing.
    void showPopup();

    /// Shows `tickets` in the ticket label only.
    void setTicket(int tickets) override;
    /// Shows `gold` in the gold label only.
    void setGold(int gold) override;
    /// The rewards of a watched video, in the reward popup: one continue ticket, or 3000 gold. Closing
    /// it opens the title.
    void onSuccessCallback();
    void onSuccessCallbackG();

protected:
    PurchasePopupLayer() : touchListener_(this) {}

private:
    void addWindow();
    void addStatusBox();
    void onBuy();
    void onClose();

    ModalTouchListener touchListener_;
    engine::Node* window_ = nullptr;
    engine::Label* ticketLabel_ = nullptr;
    engine::Label* goldLabel_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    bool closing_ = false;
};
