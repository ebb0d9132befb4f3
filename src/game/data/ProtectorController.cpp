/*
 * Reads the armour table and merges the player's own progress into each result. A statement is
 * formatted for the current language, a row reader copies the columns by index, and the same
 * reader then fetches the inventory record for that id and computes the total defence from both
 * sources. Full records and picture-book rows have separate readers with different column orders,
 * so a statement must go to the select method that matches it.
 */
#include "game/data/ProtectorController.h"

#include "engine/core/StringFormat.h"
#include "game/app/TZMathUtils.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/ItemCollectionRow.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {

// The shared head of the picture-book statements. Being a literal, it joins the "where" or "order
// by" text written after it into one format string, and its trailing space keeps the table name
// apart from that text. Its two %s come first, so the name and flavour columns must be passed
// before any id. The order of the list is the order of the indexes in readCollectionRow.
#define PROTECTOR_COLLECTION_COLUMNS                                                                         \
    "select id, file_name, %s, %s, discovery_place_id, defense ,rarity, pow_up, def_up, "                    \
    "attribute,ignore_poison_flag,ignore_water_flag,series_id,specific,illust_file,max_level,add_money,"     \
    "healing,"                                                                                               \
    "water_healing,anti_bullet,order_id,flavor_text_jp_uni from protector "

// Expects the 28 columns of getProtector, indexes 0 to 27. The water flag is at 9 and the poison
// flag at 10 here, while the picture-book list has poison first, at 10, and water at 11.
void readProtector(ProtectorData& data, const SqlRow& row) {
    data.id = row.getInt(0);
    data.fileName = row.getText(1);
    data.playerFileName = row.getText(2);
    data.name = row.getText(3);
    data.nameJp = row.getText(4);
    data.flavorText = row.getText(5);
    data.discoveryPlaceId = row.getInt(6);
    data.defense = row.getInt(7);
    data.evadeRate = row.getInt(8);
    data.ignoreWaterFlag = row.getInt(9) != 0;
    data.ignorePoisonFlag = row.getInt(10) != 0;
    data.rarity = row.getInt(11);
    data.powUp = row.getFloat(12);
    data.defUp = row.getFloat(13);
    data.attribute = row.getInt(14);
    data.seriesId = row.getInt(15);
    data.specific = row.getInt(16);
    data.illustFile = row.getText(17);
    data.specificUp = row.getFloat(18);
    data.petMabi = row.getTruncated(19);
    data.petUni = row.getTruncated(20);
    data.maxLevel = row.getTruncated(21);
    data.addMoney = row.getTruncated(22);
    data.healing = row.getTruncated(23);
    data.waterHealing = row.getTruncated(24);
    data.antiBullet = row.getTruncated(25);
    data.orderId = row.getInt(26);
    data.flavorTextJpUni = row.getText(27);

    // Must follow the column reads: the lookup needs data.id, and the total below needs the
    // catalogue defence together with the plus and level found here.
    const InventoryProtectorData owned = InventoryProtectorController::getInventoryProtectorData(data.id);
    data.plus = owned.plus;
    data.defenseLevel = owned.defenseLevel;
    data.totalDefense = TZMathUtils::getTotalParameter(data.defense, data.plus, data.defenseLevel);
}

void readCollectionRow(ItemCollectionData& item, const SqlRow& row) {
    ItemCollectionRow::readHead(row, item);
    item.defense = row.getInt(5);
    item.rarity = row.getInt(6);
    item.powUp = row.getFloat(7);
    item.defUp = row.getFloat(8);
    item.attribute = row.getInt(9);
    // The flags stay numbers in a picture-book row, where readProtector turns them into bool; a
    // skill's row holds -1 in the same fields.
    item.ignorePoisonFlag = row.getInt(10);
    item.ignoreWaterFlag = row.getInt(11);
    item.seriesId = row.getInt(12);
    item.specific = row.getInt(13);
    item.illustFile = row.getText(14);
    item.maxLevel = row.getTruncated(15);
    item.addMoney = row.getTruncated(16);
    item.healing = row.getTruncated(17);
    item.waterHealing = row.getTruncated(18);
    item.antiBullet = row.getTruncated(19);
    item.orderId = row.getInt(20);
    item.flavorTextJpUni = row.getText(21);

    const InventoryProtectorData owned = InventoryProtectorController::getInventoryProtectorData(item.id);
    // One inventory record supplies presence, plus and level. A protectorId of 0 in it counts as
    // not owned, and the row is still returned with its catalogue values.
    item.isUnacquired = owned.protectorId == 0;
    item.plus = owned.plus;
    item.defenseLevel = owned.defenseLevel;
    item.totalDefense = TZMathUtils::getTotalParameter(item.defense, item.plus, item.defenseLevel);
}

} // namespace

// The limit keeps this to one row, and so to one inventory lookup.
ProtectorData ProtectorController::getProtector(int id) {
    return select(formatString(
        "select id, file_name, player_file_name, %s, name_jp, %s, discovery_place_id, defense, evade_rate, "
        "ignore_water_flag, ignore_poison_flag ,rarity, pow_up, def_up, "
        "attribute,series_id,specific,illust_file,specific_up,pet_mabi,pet_uni,max_level,add_money,healing,"
        "water_healing,anti_bullet,order_id,flavor_text_jp_uni from protector where id = %d order by id "
        "limit 1",
        SqlText::nameColumn(), SqlText::flavorColumn(), id));
}

// Takes the first row, unlike the monster and series selects, where the last one wins.
ProtectorData ProtectorController::select(const std::string& sql) {
    return SqlOperation::firstRow<ProtectorData>(protectorDbType, sql, readProtector);
}

// The armour total is counted by the statement; the player's count is handed over as a function
// for ofCatalogue to call.
int ProtectorController::getCompleteRate() {
    return CompletionRate::ofCatalogue(protectorDbType, "select count(id) from protector",
                                       InventoryProtectorController::getUseCont);
}

// For id 12 the joined statement ends in "from protector where id = 12".
ItemCollectionData ProtectorController::getItemCollection(int id) {
    return SqlOperation::frontOrDefault(selectItemCollection(formatString(
        PROTECTOR_COLLECTION_COLUMNS "where id = %d", SqlText::nameColumn(), SqlText::flavorColumn(), id)));
}

// The statement should start with PROTECTOR_COLLECTION_COLUMNS, since the reader uses indexes up
// to 21.
std::vector<ItemCollectionData> ProtectorController::selectItemCollection(const std::string& sql) {
    return SqlOperation::allRows<ItemCollectionData>(protectorDbType, sql, readCollectionRow);
}

// Pieces the player lacks are included, marked isUnacquired; a series with no armour gives an
// empty list.
std::vector<ItemCollectionData> ProtectorController::getSeriesItemCollection(int seriesId) {
    return selectItemCollection(formatString(PROTECTOR_COLLECTION_COLUMNS
                                             "where series_id = %d order by order_id",
                                             SqlText::nameColumn(), SqlText::flavorColumn(), seriesId));
}

// With no "where" the whole catalogue is read, at the cost of one inventory lookup per armour.
std::vector<ItemCollectionData> ProtectorController::getAllItemCollection() {
    return selectItemCollection(formatString(PROTECTOR_COLLECTION_COLUMNS "order by order_id",
                                             SqlText::nameColumn(), SqlText::flavorColumn()));
}
