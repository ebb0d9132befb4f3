#pragma once

#include "game/scenes/retired/BonusPopupDelegate.h"
#include "game/scenes/retired/VideoOfferPopup.h"

/// A video-reward offer (see VideoOfferPopup) under its own name.
class BonusPopupLayer final : public VideoOfferPopupOf<BonusPopupLayer, BonusPopupDelegate> {
    friend class VideoOfferPopupOf<BonusPopupLayer, BonusPopupDelegate>;
    BonusPopupLayer() = default;
};
