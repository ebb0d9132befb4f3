#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->setAnchorPoint({0.0f, 0.0f});
    cell->autorelease();
    return cell;
}

} // namespace engine
