#pragma once

#include "engine/core/Layer.h"

/// Stand-in until the continue-ticket shop is built: showing it logs and removes it at once, so the
/// screen that opened it stays usable.
class PurchasePopupLayer : public engine::Layer {
public:
    static PurchasePopupLayer* create();
    void showPopup();

protected:
    friend class StandInScreen;
    PurchasePopupLayer() = default;
};
