#pragma once

#include "engine/core/Geometry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"

class TZScrollViewDelegate;

/// A scroll view that can be zoomed within its limits and tells one listener of the game's own of
/// every scroll and zoom. It is its own engine scroll listener. Main thread only.
class TZScrollView : public engine::ScrollView, public engine::ScrollViewDelegate {
public:
    /// `container` may be null. Direction, bouncing, clipping, zoom and offset keep the engine's
    /// defaults. Null on failure.
    static TZScrollView* create(engine::Size viewSize, engine::Node* container);

    /// Not owned; null removes it.
    void setMyDelegate(TZScrollViewDelegate* delegate) { myDelegate_ = delegate; }

    /// Kept for callers; nothing reads it.
    virtual engine::Vec2 getDefaultContentOffset() const { return defaultContentOffset_; }
    virtual void setDefaultContentOffset(engine::Vec2 offset) { defaultContentOffset_ = offset; }

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

protected:
    TZScrollView() = default;

private:
    engine::Vec2 defaultContentOffset_;
    TZScrollViewDelegate* myDelegate_ = nullptr;
};
