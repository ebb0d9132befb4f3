#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

/// Feeds a table view its rows. Not owned by the table; main thread only.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of the row at `idx` in points (the height is what counts); the default size otherwise.
    virtual Size tableCellSizeForIndex(TableView* table, int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    /// The default row size.
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return {};
    }
    /// The cell for row `idx`: a dequeued one refilled, or a fresh autoreleased cell.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace engine
