/*
 * Fills shared parts of a picture-book record: the leading columns by position, so a query must
 * keep their order, and the owned state.
 */
#include "game/data/ItemCollectionRow.h"

#include "game/data/SqlConnection.h"

void ItemCollectionRow::readHead(const SqlRow& row, ItemCollectionData& item) {
    item.id = row.getInt(0);
    item.fileName = row.getText(1);
    item.name = row.getText(2);
    item.flavorText = row.getText(3);
    item.discoveryPlaceId = row.getInt(4);
}

void ItemCollectionRow::setPresence(ItemCollectionData& item, bool missing) {
    item.isUnacquired = missing;
    item.plus = -1;
}
