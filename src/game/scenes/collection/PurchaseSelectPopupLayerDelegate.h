#pragma once

/// What the gold-shortage notice tells the screen that opened it.
class PurchaseSelectPopupLayerDelegate {
public:
    /// The gold may have changed (a purchase): read it again.
    virtual void updateMoney() {}

protected:
    // Owners are never deleted through this interface.
    ~PurchaseSelectPopupLayerDelegate() = default;
};
