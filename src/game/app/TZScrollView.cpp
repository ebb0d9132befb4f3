/*
 * Makes the view its own engine delegate, so scroll and zoom calls arrive here and are both passed
 * on as the same call to the game's listener, if one is set.
 */
#include "game/app/TZScrollView.h"

#include "game/app/TZScrollViewDelegate.h"

TZScrollView* TZScrollView::create(engine::Size viewSize, engine::Node* container) {
    auto* view = new TZScrollView();
    view = engine::finishCreate(view, view->initWithViewSize(viewSize, container));
    if (view) {
        view->setDelegate(view);
    }
    return view;
}

void TZScrollView::scrollViewDidScroll(engine::ScrollView* view) {
    (void)view;
    // The pointer is not owned, so a listener that goes first must be removed with
    // setMyDelegate(nullptr).
    if (myDelegate_) {
        myDelegate_->scrollViewDidScrollZoom();
    }
}

void TZScrollView::scrollViewDidZoom(engine::ScrollView* view) {
    (void)view;
    if (myDelegate_) {
        myDelegate_->scrollViewDidScrollZoom();
    }
}
