#pragma once

/// What the reward popup tells the screen that opened it. Every call has an empty default, so an
/// owner overrides only what it needs; the popup keeps the owner as a plain non-owning pointer.
class MoviePopupLayerDelegate {
public:
    virtual ~MoviePopupLayerDelegate() = default;
    /// The reward popup is being destroyed.
    virtual void callbackMoviePopupLayer() {}
    /// The player's continue-ticket total after the reward.
    virtual void setTicket(int tickets) { (void)tickets; }
    /// The player's gold total after the reward.
    virtual void setGold(int gold) { (void)gold; }
    /// The gold has changed: refresh what depends on it.
    virtual void updateMoney() {}
    /// Close the gold-shortage notice behind the reward popup.
    virtual void closePurchaseSelectPopup() {}
    /// Continue the stage after a game over.
    virtual void GameOverContinue() {}
};
