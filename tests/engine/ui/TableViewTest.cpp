/*
 * Checks how a TableView asks its data source for rows, recycles cells as it scrolls, and reports
 * taps to its delegate. One recorder plays both source and delegate, so requests, recycling and
 * touches can be read after each action. Rows are 50 high in a view 200 high, so four fill it,
 * with row 0 at the top although y grows upward. The source must be filled in before the table is
 * created, and later changes take effect through a reload.
 */
#include "engine/ui/TableView.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace engine;

namespace {

struct Rows : TableViewDataSource, TableViewDelegate {
    int count = 0;
    float height = 50.0f;
    bool giveNull = false;
    int created = 0;
    std::vector<int> requested;
    std::vector<int> touched;
    std::vector<int> recycled;

    Size cellSizeForTable(TableView*) override { return {200, height}; }
    int numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        // Recorded before the null return, so refused requests count too.
        requested.push_back(idx);
        if (giveNull) {
            return nullptr;
        }
        // A cell from the reuse queue comes first; the counter rises just when the queue has none
        // to give.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        cell->setContentSize({200, height});
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        // The index is read during the callback, so the cell must still carry the row it is
        // leaving.
        recycled.push_back(cell->getIdx());
    }
};

class TableViewTest : public uitest::UiTest {
protected:
    TableView* makeTable(int count) {
        // Set ahead of create(), which receives the source and may ask it for its count right
        // away.
        rows.count = count;
        TableView* table = TableView::create(&rows, {200, 200});
        table->setDelegate(&rows);
        table->setInertiaEnabled(false);
        scene->addChild(table);
        return table;
    }
    /// The window point of the middle of a row while the view shows the top.
    static Vec2 rowCentre(int row) { return {100, 200 - 25 - 50.0f * row}; }
    Rows rows;
};

TEST_F(TableViewTest, OnlyVisibleRowsAreRequestedRowZeroOnTop) {
    TableView* table = makeTable(100);
    // A set ignores repeated requests and their order; what matters is which rows were asked for.
    std::set<int> requested(rows.requested.begin(), rows.requested.end());
    EXPECT_EQ(requested, (std::set<int>{0, 1, 2, 3}));
    TableViewCell* top = table->cellAtIndex(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->convertToWorldSpace({0, 50}), Vec2(0, 200)) << "row 0's top at the view's top";
    EXPECT_EQ(table->cellAtIndex(50), nullptr) << "a hidden row has no live cell";
    // Row 4 has its top edge exactly on the view's bottom edge, and touching the edge does not
    // count as shown.
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
}

TEST_F(TableViewTest, ScrolledOffCellsAreRecycledAndReused) {
    TableView* table = makeTable(100);
    // 500 points are ten rows of 50, so none of the first four stays in view.
    table->setContentOffset({0, table->getContentOffset().y + 500}); // rows 10 to 13 now
    EXPECT_EQ(std::set<int>(rows.recycled.begin(), rows.recycled.end()), (std::set<int>{0, 1, 2, 3}));
    EXPECT_NE(table->cellAtIndex(10), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    // Eight rows have been shown by now; without reuse that would have taken eight cells.
    EXPECT_LE(rows.created, 5) << "cells went through the reuse queue";
    EXPECT_EQ(table->cellAtIndex(10)->getIdx(), 10);
}

TEST_F(TableViewTest, TapTouchesARowAndADragDoesNot) {
    TableView* table = makeTable(10);
    // Row 1 spans y 100 to 150, and its centre is 200 - 25 - 50 = 125.
    tap(rowCentre(1));
    EXPECT_EQ(rows.touched, (std::vector<int>{1}));

    rows.touched.clear();
    down(rowCentre(2));
    move(rowCentre(2) + Vec2(0, 30));
    up(rowCentre(2) + Vec2(0, 30));
    EXPECT_TRUE(rows.touched.empty());
    // Ten rows make 500 points, so the table opened at 200 - 500 = -300.
    EXPECT_NE(table->getContentOffset().y, -300.0f) << "the drag scrolled";
}

TEST_F(TableViewTest, TouchOffGivesNoTapAndNoScroll) {
    TableView* table = makeTable(1);
    table->setTouchEnabled(false);
    Vec2 before = table->getContentOffset();
    tap(rowCentre(0));
    down(rowCentre(0));
    move(rowCentre(0) + Vec2(0, 40));
    up(rowCentre(0) + Vec2(0, 40));
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_EQ(table->getContentOffset(), before);
}

TEST_F(TableViewTest, BadSourcesGiveSafeTables) {
    TableView* empty = makeTable(0);
    tap(rowCentre(0));
    EXPECT_EQ(empty->numberOfCells(), 0);
    EXPECT_TRUE(rows.touched.empty());

    long before = Log::problemCount();
    // A negative count is taken as zero and logged once.
    rows.count = -3;
    empty->reloadData();
    EXPECT_EQ(empty->numberOfCells(), 0);
    EXPECT_EQ(Log::problemCount(), before + 1);

    TableView* noSource = TableView::create(nullptr, {200, 200});
    EXPECT_EQ(noSource->numberOfCells(), 0);

    rows.count = 2;
    rows.height = 0.0f;
    rows.giveNull = true;
    // Taken afresh so that the problem logged for the negative count is left out.
    before = Log::problemCount();
    empty->reloadData();
    EXPECT_EQ(empty->numberOfCells(), 2);
    EXPECT_NE(empty->cellAtIndex(0), nullptr) << "a null cell becomes an empty one";
    EXPECT_EQ(Log::problemCount(), before + 4) << "two zero heights and two null cells";
}

TEST_F(TableViewTest, UpdateCellAsksAgainOnlyForAShownRow) {
    TableView* table = makeTable(20);
    // Drops the requests of the first load, so what remains comes from the two updates. Row 15 is
    // out of view and causes none.
    rows.requested.clear();
    table->updateCellAtIndex(2);
    table->updateCellAtIndex(15);
    EXPECT_EQ(rows.requested, (std::vector<int>{2}));
    EXPECT_NE(table->cellAtIndex(2), nullptr);
}

} // namespace
