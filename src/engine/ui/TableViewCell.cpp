/*
 * Creates table cells anchored at their lower-left corner, returning null when initialisation
 * fails.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (!finishCreate(cell, cell->init())) {
        return nullptr;
    }
    cell->setAnchorPoint({0.0f, 0.0f});
    return cell;
}

} // namespace engine
