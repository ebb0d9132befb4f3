#pragma once

namespace engine {

class ScrollView;

/// Hears a scroll view's content move and zoom. Not owned by the view; clear it before dying.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// After every content move (drag step, bounce or inertia step, set offset).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    /// After every zoom change, the scale already clamped to the view's limits.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

} // namespace engine
