#pragma once

#include "game/scenes/retired/VideoOfferPopup.h"
#include "game/scenes/retired/VideoRewardDelegate.h"

/// A video-reward offer (see VideoOfferPopup) under its own name.
class VideoRewardLayer final : public VideoOfferPopupOf<VideoRewardLayer, VideoRewardDelegate> {
    friend class VideoOfferPopupOf<VideoRewardLayer, VideoRewardDelegate>;
    VideoRewardLayer() = default;
};
