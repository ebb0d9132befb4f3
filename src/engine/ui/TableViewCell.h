#pragma once

#include "engine/core/Node.h"

namespace engine {

/// One row of a table view. The table places it (anchor (0, 0), lower-left at the row's corner) and
/// sets its index; a recycled cell may be handed out again by TableView::dequeueCell().
class TableViewCell : public Node {
public:
    static TableViewCell* create();

    /// The row this cell shows; -1 when it shows none (recycled or new).
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    /// Called when the cell is recycled: forget the row.
    virtual void reset() { idx_ = -1; }

protected:
    TableViewCell() = default;

private:
    int idx_ = -1;
};

} // namespace engine
