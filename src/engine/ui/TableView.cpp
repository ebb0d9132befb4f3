/*
 * Shows a long list of rows with cells only for those in view. reloadData turns the row heights
 * into rowTops_, a running sum that layout, cell placement and hit testing all search or index.
 * Each content move reaches layoutVisibleCells, which recycles rows that left the band into
 * freeCells_ and then asks the data source for the new ones. The touch handlers follow one finger
 * and report a tap unless it drags, leaves its row or is joined by another finger.
 */
#include "engine/ui/TableView.h"

#include "engine/core/Log.h"
#include "engine/core/Touch.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kLogTag = "ui";
}

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    auto* table = new TableView();
    if (!finishCreate(table, table->initWithViewSize(viewSize, nullptr))) {
        return nullptr;
    }
    table->setDirection(Direction::VERTICAL);
    table->dataSource_ = dataSource;
    table->reloadData();
    return table;
}

// Hides the base method, which is not virtual: a call through a ScrollView pointer sets the scroll
// delegate alone.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::reloadData() {
    // Must come before the recycling, since the unhighlight is sent only while the row still has a
    // live cell.
    clearTouchedCell();
    while (!liveCells_.empty()) {
        recycleCell(liveCells_.begin()->first);
    }
    int count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (count < 0) {
        ENGINE_LOG_WARN(kLogTag, "table view: negative row count %d; showing no rows", count);
        count = 0;
    }
    // Heights 40, 60 and 50 give {0, 40, 100, 150}: one entry more than there are rows, in rising
    // order as the binary searches need.
    rowTops_.assign(1, 0.0f);
    for (int idx = 0; idx < count; ++idx) {
        float height = dataSource_->tableCellSizeForIndex(this, idx).height;
        if (!(height > 0.0f)) {
            ENGINE_LOG_WARN(kLogTag, "table view: row %d has height %g; using 1", idx, height);
            height = 1.0f;
        }
        rowTops_.push_back(rowTops_.back() + height);
    }
    // Opens at the top and lays out through onContentOffsetChanged.
    setContainerSize({getViewSize().width, rowTops_.back()});
    layoutVisibleCells();
}

void TableView::onContentOffsetChanged() {
    layoutVisibleCells();
}

void TableView::layoutVisibleCells() {
    // Delegate and data source calls made below may move the content; the flag stops a nested pass
    // from changing liveCells_ under this one.
    if (laying_ || !dataSource_) {
        return;
    }
    laying_ = true;
    int count = numberOfCells();
    // The shown band, measured down from the content's top.
    float total = rowTops_.back();
    float scale = getZoomScale() > 0.0f ? getZoomScale() : 1.0f;
    // The offset is in view points, so dividing by the scale gives content units. With total
    // height 150, view height 80, scale 1 and offset -70, the view spans 70 to 150 from the
    // bottom, or 0 to 80 from the top.
    float viewBottom = -getContentOffset().y / scale;
    float viewTop = viewBottom + getViewSize().height / scale;
    float fromTop = total - viewTop;
    float toTop = total - viewBottom;
    // For tops {0, 40, 100, 150} and a band of 0 to 80 this gives first 0 and last 1. Using
    // upper_bound here and lower_bound below leaves out rows that merely touch an edge of the
    // band.
    int first =
        static_cast<int>(std::upper_bound(rowTops_.begin(), rowTops_.end(), fromTop) - rowTops_.begin()) - 1;
    int last =
        static_cast<int>(std::lower_bound(rowTops_.begin(), rowTops_.end(), toTop) - rowTops_.begin()) - 1;
    // Past the bounds the searches can yield -1 or the row count. With no rows, last becomes -1
    // and nothing is placed.
    first = std::max(first, 0);
    last = std::min(last, count - 1);

    // Collected first because recycleCell erases from the map being walked. Recycling precedes
    // placing so the data source can dequeue these cells in the same pass.
    std::vector<int> leaving;
    for (const auto& [idx, cell] : liveCells_) {
        if (idx < first || idx > last) {
            leaving.push_back(idx);
        }
    }
    for (int idx : leaving) {
        recycleCell(idx);
    }
    for (int idx = first; idx <= last; ++idx) {
        if (!liveCells_.count(idx)) {
            placeCell(idx);
        }
    }
    laying_ = false;
}

void TableView::recycleCell(int idx) {
    auto it = liveCells_.find(idx);
    if (it == liveCells_.end()) {
        return;
    }
    // Holds the cell while the map entry and the container's reference go away.
    RefPtr<TableViewCell> cell(it->second);
    liveCells_.erase(it);
    if (idx == touchedRow_) {
        clearTouchedCell();
    }
    // The delegate still sees the cell with its index and parent, but cellAtIndex no longer finds
    // it.
    if (tableDelegate_) {
        tableDelegate_->tableCellWillRecycle(this, cell.get());
    }
    cell->removeFromParentAndCleanup(false);
    cell->reset();
    freeCells_.push_back(cell);
}

void TableView::placeCell(int idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) {
        ENGINE_LOG_WARN(kLogTag, "table view: the data source gave no cell for row %d; showing an empty one",
                        idx);
        cell = TableViewCell::create();
    }
    cell->setIdx(idx);
    cell->setAnchorPoint({0.0f, 0.0f});
    // Rows count down while y counts up, so the lower edge is the total minus the next row's top:
    // 150 - 100 = 50 for row 1 above.
    cell->setPosition(0.0f, rowTops_.back() - rowTops_[static_cast<size_t>(idx) + 1]);
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) {
            cell->removeFromParentAndCleanup(false);
        }
        getContainer()->addChild(cell);
    }
    liveCells_[idx] = cell;
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= numberOfCells() || !dataSource_) {
        return;
    }
    bool shown = liveCells_.count(idx) > 0;
    // The old cell lands at the back of freeCells_, where a dequeueCell call from the data source
    // picks it up first.
    recycleCell(idx);
    if (shown) {
        placeCell(idx);
    }
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = liveCells_.find(idx);
    return it == liveCells_.end() ? nullptr : it->second;
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty()) {
        return nullptr;
    }
    // This local may hold the last reference, so without the retain and autorelease below the cell
    // could die on return.
    RefPtr<TableViewCell> cell = freeCells_.back();
    freeCells_.pop_back();
    // The caller gets it the way create() hands out cells: owned by the pool until added.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

int TableView::rowAtPoint(Vec2 worldPoint) const {
    // Converting into the container's space accounts for both scroll offset and zoom.
    Vec2 local = getContainer()->convertToNodeSpace(worldPoint);
    float fromTop = rowTops_.back() - local.y;
    if (local.x < 0.0f || local.x > getViewSize().width || fromTop < 0.0f || fromTop > rowTops_.back()) {
        return -1;
    }
    int idx =
        static_cast<int>(std::upper_bound(rowTops_.begin(), rowTops_.end(), fromTop) - rowTops_.begin()) - 1;
    // A point exactly on the content's bottom edge searches one past the last row; with no rows
    // this gives -1.
    return std::min(idx, numberOfCells() - 1);
}

void TableView::clearTouchedCell() {
    if (touchedRow_ < 0) {
        return;
    }
    int row = touchedRow_;
    // Reset before the delegate is called, so a nested call cannot send the unhighlight twice.
    touchedRow_ = -1;
    if (tableDelegate_) {
        if (TableViewCell* cell = cellAtIndex(row)) {
            tableDelegate_->tableCellUnhighlight(this, cell);
        }
    }
}

// Taps

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    if (touchId_ == -1) {
        touchId_ = touch->getID();
        touchedRow_ = rowAtPoint(touch->getLocation());
        TableViewCell* cell = cellAtIndex(touchedRow_);
        if (!cell) {
            touchedRow_ = -1;
        } else if (tableDelegate_) {
            tableDelegate_->tableCellHighlight(this, cell);
        }
    } else {
        clearTouchedCell(); // a second finger: a pinch or a drag, never a tap
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<TableView> keepAlive(this);
    // Goes first so that isDragging() is read after this move has been handled.
    ScrollView::onTouchMoved(touch, event);
    if (touch->getID() == touchId_ && isDragging()) {
        clearTouchedCell();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<TableView> keepAlive(this);
    // Decided before the row is cleared and the base class ends the touch, as both change the
    // state it reads.
    bool tap = touch->getID() == touchId_ && touchedRow_ >= 0 && !isDragging() &&
               rowAtPoint(touch->getLocation()) == touchedRow_;
    int row = touchedRow_;
    if (touch->getID() == touchId_) {
        touchId_ = -1;
        clearTouchedCell();
    }
    ScrollView::onTouchEnded(touch, event);
    if (tap && tableDelegate_) {
        // Looked up again because the calls above may have recycled the cell; then no tap is sent.
        if (TableViewCell* cell = cellAtIndex(row)) {
            tableDelegate_->tableCellTouched(this, cell);
        }
    }
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (touch->getID() == touchId_) {
        touchId_ = -1;
        clearTouchedCell();
    }
    ScrollView::onTouchCancelled(touch, event);
}

} // namespace engine
