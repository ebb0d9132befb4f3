#pragma once

/// Hears of every scroll and every zoom of a TZScrollView, without being told which.
class TZScrollViewDelegate {
public:
    virtual ~TZScrollViewDelegate() = default;
    virtual void scrollViewDidScrollZoom() = 0;
};
