#pragma once

/// The owner of a VideoRewardLayer. It declares nothing the popup calls.
class VideoRewardDelegate {
public:
    virtual ~VideoRewardDelegate() = default;
};
