/*
 * Reads the arts catalogue from the database and completes each row with the player's inventory
 * record. Single arts go through select and readArts into ArtsData, while picture-book entries go
 * through selectItemCollection and readCollectionRow into ItemCollectionData. Both readers take
 * columns by position, so a select list and its reader must be changed together. Every row read
 * makes one more inventory lookup, so a list of 50 arts makes 50 of them.
 */
#include "game/data/ArtsController.h"

#include "engine/core/StringFormat.h"
#include "game/app/TZMathUtils.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/ItemCollectionRow.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {

// The picture-book column list; the two %s are the name and flavour columns of the language.
#define ARTS_COLLECTION_COLUMNS                                                                              \
    "select id, file_name, %s, %s, discovery_place_id, power, attack_interval ,rarity, pow_up, "             \
    "attribute,specific,series_id,illust_file,max_level,add_money,healing,exp_up,order_id,flavor_text_jp_"   \
    "uni,"                                                                                                   \
    "death_hit from arts "

// Positions 0 to 28 follow the select list in getArts; a column inserted there shifts all
// positions after it.
void readArts(ArtsData& data, const SqlRow& row) {
    data.id = row.getInt(0);
    data.fileName = row.getText(1);
    data.name = row.getText(2);
    data.nameJp = row.getText(3);
    data.flavorText = row.getText(4);
    data.discoveryPlaceId = row.getInt(5);
    data.power = row.getInt(6);
    data.attackInterval = row.getInt(7);
    data.hitRate = row.getInt(8);
    data.damageMinRate = row.getInt(9);
    data.damageMaxRate = row.getInt(10);
    data.anchorPointX = row.getFloat(11);
    data.anchorPointY = row.getFloat(12);
    data.rarity = row.getInt(13);
    data.powUp = row.getIntAsFloat(14);
    data.attribute = row.getInt(15);
    data.specific = row.getInt(16);
    data.seriesId = row.getInt(17);
    data.illustFile = row.getText(18);
    data.artsClass = row.getInt(19);
    data.specificUp = row.getIntAsFloat(20);
    data.criticalhitRate = row.getInt(21);
    data.maxLevel = row.getTruncated(22);
    data.addMoney = row.getTruncated(23);
    data.healing = row.getTruncated(24);
    data.expUp = row.getTruncated(25);
    data.orderId = row.getInt(26);
    data.flavorTextJpUni = row.getText(27);
    data.deathHit = row.getInt(28);

    // The lookup needs data.id, so it has to come after the columns are read.
    const InventoryArtsData owned = InventoryArtsController::getInventoryArtsData(data.id);
    data.plus = owned.plus;
    data.powerLevel = owned.powerLevel;
    // The formula takes 1 off, so forge level 1 with plus 0 shows the bare power; power 120, level
    // 3, plus 2 shows 124.
    data.totalPower = TZMathUtils::getTotalParameter(data.power, data.powerLevel, data.plus);
}

// Follows the order of ARTS_COLLECTION_COLUMNS, which differs from that of getArts: power is at 5
// here and at 6 there. The columns before 5 are left to readHead, which must run first because the
// inventory lookup uses item.id.
void readCollectionRow(ItemCollectionData& item, const SqlRow& row) {
    ItemCollectionRow::readHead(row, item);
    item.power = row.getInt(5);
    item.attackInterval = row.getInt(6);
    item.rarity = row.getInt(7);
    item.powUp = row.getFloat(8);
    item.attribute = row.getInt(9);
    item.specific = row.getInt(10);
    item.seriesId = row.getInt(11);
    item.illustFile = row.getText(12);
    item.maxLevel = row.getTruncated(13);
    item.addMoney = row.getTruncated(14);
    item.healing = row.getTruncated(15);
    item.expUp = row.getTruncated(16);
    item.orderId = row.getInt(17);
    item.flavorTextJpUni = row.getText(18);
    item.deathHit = row.getInt(19);

    const InventoryArtsData owned = InventoryArtsController::getInventoryArtsData(item.id);
    // An artsId of 0 in the inventory record means the art is not owned; the entry is still
    // returned, marked as unacquired.
    item.isUnacquired = owned.artsId == 0;
    item.plus = owned.plus;
    item.powerLevel = owned.powerLevel;
    item.attackIntervalLevel = owned.attackIntervalLevel;
    item.totalPower = TZMathUtils::getTotalParameter(item.power, item.powerLevel, item.plus);
}

} // namespace

ArtsData ArtsController::getArts(int id) {
    // The arguments fill the placeholders in order: name column, flavour column, id. The Japanese
    // name is fetched as well, whatever the language.
    return select(formatString(
        "select id, file_name, %s, name_jp, %s, discovery_place_id, power, attack_interval, hit_rate, "
        "damage_min_rate, damage_max_rate, anchor_point_x, anchor_point_y ,rarity, pow_up, "
        "attribute,specific,series_id,illust_file,arts_class,specific_up,criticalhit_rate,max_level,add_"
        "money,"
        "healing,exp_up,order_id,flavor_text_jp_uni,death_hit from arts where id = %d limit 1",
        SqlText::nameColumn(), SqlText::flavorColumn(), id));
}

// `sql` must select the same columns in the same order as getArts, since readArts does not look at
// column names.
ArtsData ArtsController::select(const std::string& sql) {
    return SqlOperation::firstRow<ArtsData>(artsDbType, sql, readArts);
}

int ArtsController::getCompleteRate() {
    // The inventory count is handed over as a function, not as a number, so CompletionRate makes
    // that call itself.
    return CompletionRate::ofCatalogue(artsDbType, "select count(id) from arts",
                                       InventoryArtsController::getUseCont);
}

ItemCollectionData ArtsController::getItemCollection(int id) {
    // Uses the list query even for one id, so a single entry is filled by the same reader as the
    // lists.
    return SqlOperation::frontOrDefault(selectItemCollection(formatString(
        ARTS_COLLECTION_COLUMNS "where id = %d", SqlText::nameColumn(), SqlText::flavorColumn(), id)));
}

// `sql` must start with the columns of ARTS_COLLECTION_COLUMNS; only the conditions and the order
// after them may vary.
std::vector<ItemCollectionData> ArtsController::selectItemCollection(const std::string& sql) {
    return SqlOperation::allRows<ItemCollectionData>(artsDbType, sql, readCollectionRow);
}

std::vector<ItemCollectionData> ArtsController::getSeriesItemCollection(int seriesId) {
    // The macro is a string literal that joins with the tail into one format, so its two column
    // names come before seriesId in the arguments.
    return selectItemCollection(formatString(ARTS_COLLECTION_COLUMNS "where series_id = %d order by order_id",
                                             SqlText::nameColumn(), SqlText::flavorColumn(), seriesId));
}

std::vector<ItemCollectionData> ArtsController::getAllItemCollection() {
    // Without a condition the whole catalogue is returned, arts not yet owned included.
    return selectItemCollection(formatString(ARTS_COLLECTION_COLUMNS "order by order_id",
                                             SqlText::nameColumn(), SqlText::flavorColumn()));
}
