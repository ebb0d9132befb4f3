#pragma once

/// What the gold purchase popup tells the screen that opened it. Every call has an empty default.
/// Owners are never deleted through this interface, so its destructor is protected and not virtual.
class ChargesPopupLayerDelegate {
public:
    /// The gold has changed: refresh what depends on it.
    virtual void updateMoney() {}
    /// The player's gold total after the purchase.
    virtual void setGold(int gold) { (void)gold; }

protected:
    ~ChargesPopupLayerDelegate() = default;
};
