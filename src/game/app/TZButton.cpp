/*
 * Disabling works through the engine's bright and touch flags, so setDisabled(false) turns touches
 * on again even if they had been turned off separately.
 */
#include "game/app/TZButton.h"

TZButton* TZButton::create() {
    auto* button = new TZButton();
    return engine::finishCreate(button, button->init());
}

void TZButton::setDisabled(bool disabled) {
    isDisabled_ = disabled;
    setBright(!disabled);
    setTouchEnabled(!disabled);
}
