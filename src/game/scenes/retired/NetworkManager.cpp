/*
 * Turns the online check into a dialog: null lets the caller go on, otherwise the dialog is the
 * answer.
 */
#include "game/scenes/retired/NetworkManager.h"

#include "game/app/ComPopupLayer.h"
#include "game/app/LocalizedString.h"
#include "game/scenes/retired/Network.h"

ComPopupLayer* NetworkManager::isConected() {
    if (Network::isConected()) {
        return nullptr;
    }
    return ComPopupLayer::create(ComPopupType::Error, LocalizedString("ComDialogInAppErrorTimeoutMes", ""));
}
