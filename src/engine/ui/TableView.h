#pragma once

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <map>
#include <vector>

namespace engine {

/// A vertical scroll view of rows filled top-down (row 0 at the top). Only the rows inside the view
/// have live cells; the others are recycled ("will recycle" told first) and can be dequeued.
///
/// Bad sources are survived: no data source or a negative count gives 0 rows; a null cell becomes
/// an empty cell; a row height <= 0 counts as 1 point (both logged). A tap (began and ended in one
/// cell, no drag) tells the delegate; with touch off there is no scroll and no tap.
class TableView : public ScrollView {
public:
    /// `dataSource` is not owned and may be null.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// Not owned; also set as the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }

    /// Asks the data source for the count and sizes again and rebuilds the visible cells, with the
    /// first row at the top of the view.
    void reloadData();
    /// Asks the data source again for one row, when it is shown.
    void updateCellAtIndex(int idx);
    /// The live cell of a row, or null when the row is not shown.
    TableViewCell* cellAtIndex(int idx) const;
    /// A recycled cell for reuse (autoreleased), or null.
    TableViewCell* dequeueCell();
    int numberOfCells() const { return static_cast<int>(rowTops_.size()) - 1; }

protected:
    TableView() = default;

    void onContentOffsetChanged() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    void layoutVisibleCells();
    void recycleCell(int idx);
    void placeCell(int idx);
    /// The row under a window point, -1 when none.
    int rowAtPoint(Vec2 worldPoint) const;
    void clearTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    /// Distance of each row's top from the content's top; one more entry holding the total height.
    std::vector<float> rowTops_{0.0f};
    std::map<int, TableViewCell*> liveCells_; // children of the container
    std::vector<RefPtr<TableViewCell>> freeCells_;
    int touchedRow_ = -1;
    int touchId_ = -1;
    bool laying_ = false;
};

} // namespace engine
