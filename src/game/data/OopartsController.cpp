/*
 * Reads the relic table in two shapes, full records and picture-book rows. Statements are
 * formatted on each call with the name and flavour columns of the current language, and each
 * select list must match its reader by position. Single reads are the list reads narrowed by id,
 * with the front element taken or a default record when the list is empty. Picture-book rows also
 * carry presence, looked up in the relic inventory once per row.
 */
#include "game/data/OopartsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/ItemCollectionRow.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {

// The statements for this reader select the localised name at 2 and name_jp at 3, which pushes the
// flavour text to 4, one place later than in the picture-book list.
void readOoparts(OopartsData& data, const SqlRow& row) {
    data.id = row.getInt(0);
    data.fileName = row.getText(1);
    data.name = row.getText(2);
    data.nameJp = row.getText(3);
    data.flavorText = row.getText(4);
    data.discoveryPlaceId = row.getInt(5);
    data.rarity = row.getInt(6);
    data.orderId = row.getInt(7);
    data.flavorTextJpUni = row.getText(8);
}

// Rarity is at index 5 here but at 6 in readOoparts, so the two readers cannot trade statements.
void readCollectionRow(ItemCollectionData& item, const SqlRow& row) {
    ItemCollectionRow::readHead(row, item);
    item.rarity = row.getInt(5);
    item.orderId = row.getInt(6);
    item.flavorTextJpUni = row.getText(7);
    ItemCollectionRow::setPresence(item, InventoryOopartsController::selectInventoryCollection(item.id));
}

} // namespace

std::vector<OopartsData> OopartsController::select(const std::string& sql) {
    return SqlOperation::allRows<OopartsData>(oopartsDbType, sql, readOoparts);
}

std::vector<OopartsData> OopartsController::getAllOoparts() {
    return select(formatString("select id, file_name, %s, name_jp ,%s, discovery_place_id,rarity,order_id,"
                               "flavor_text_jp_uni from ooparts order by order_id",
                               SqlText::nameColumn(), SqlText::flavorColumn()));
}

// The ordering matters only if several rows share the id; the one with the lowest order_id is then
// at the front.
OopartsData OopartsController::getOoparts(int id) {
    return SqlOperation::frontOrDefault(
        select(formatString("select id, file_name, %s, name_jp, %s, discovery_place_id,rarity,order_id,"
                            "flavor_text_jp_uni from ooparts where id = %d order by order_id",
                            SqlText::nameColumn(), SqlText::flavorColumn(), id)));
}

// The statement counts catalogue rows whatever the player owns; the player's side comes from the
// function passed beside it.
int OopartsController::getCompleteRate() {
    return CompletionRate::ofCatalogue(oopartsDbType, "select count(id) from ooparts",
                                       InventoryOopartsController::getUseCont);
}

std::vector<ItemCollectionData> OopartsController::selectItemCollection(const std::string& sql) {
    return SqlOperation::allRows<ItemCollectionData>(oopartsDbType, sql, readCollectionRow);
}

// Goes through the list read, so one relic is filled just as in the full list, inventory lookup
// included.
ItemCollectionData OopartsController::getItemCollection(int id) {
    return SqlOperation::frontOrDefault(selectItemCollection(formatString(
        "select id, file_name, %s, %s, discovery_place_id,rarity,order_id,flavor_text_jp_uni from ooparts "
        "where id = %d",
        SqlText::nameColumn(), SqlText::flavorColumn(), id)));
}

std::vector<ItemCollectionData> OopartsController::getAllItemCollection() {
    return selectItemCollection(formatString(
        "select id, file_name, %s, %s, discovery_place_id,rarity,order_id,flavor_text_jp_uni from ooparts "
        "order by order_id",
        SqlText::nameColumn(), SqlText::flavorColumn()));
}
