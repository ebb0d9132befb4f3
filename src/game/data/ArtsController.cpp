#include "game/data/ArtsController.h"

#include "engine/core/StringFormat.h"
#include "game/app/TZMathUtils.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {

// The picture-book column list; the two %s are the name and flavour columns of the language.
#define ARTS_COLLECTION_COLUMNS                                                                              \
    "select id, file_name, %s, %s, discovery_place_id, power, attack_interval ,rarity, pow_up, "             \
    "attribute,specific,series_id,illust_file,max_level,add_money,healing,exp_up,order_id,flavor_text_jp_"   \
    "uni,"                                                                                                   \
    "death_hit from arts "

const char* nameColumn() {
    return SqlText::pick("name_jp", "name_en");
}
const char* flavorColumn() {
    return SqlText::pick("flavor_text_jp", "flavor_text_en");
}

} // namespace

ArtsData ArtsController::getArts(int id) {
    return select(formatString(
        "select id, file_name, %s, name_jp, %s, discovery_place_id, power, attack_interval, hit_rate, "
        "damage_min_rate, damage_max_rate, anchor_point_x, anchor_point_y ,rarity, pow_up, "
        "attribute,specific,series_id,illust_file,arts_class,specific_up,criticalhit_rate,max_level,add_"
        "money,"
        "healing,exp_up,order_id,flavor_text_jp_uni,death_hit from arts where id = %d limit 1",
        nameColumn(), flavorColumn(), id));
}

ArtsData ArtsController::select(const std::string& sql) {
    ArtsData data;
    SqlConnection connection(artsDbType);
    connection.firstRow(sql, [&](const SqlRow& row) {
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
        data.powUp = static_cast<float>(row.getInt(14));
        data.attribute = row.getInt(15);
        data.specific = row.getInt(16);
        data.seriesId = row.getInt(17);
        data.illustFile = row.getText(18);
        data.artsClass = row.getInt(19);
        data.specificUp = static_cast<float>(row.getInt(20));
        data.criticalhitRate = row.getInt(21);
        data.maxLevel = static_cast<int>(row.getDouble(22));
        data.addMoney = static_cast<int>(row.getDouble(23));
        data.healing = static_cast<int>(row.getDouble(24));
        data.expUp = static_cast<int>(row.getDouble(25));
        data.orderId = row.getInt(26);
        data.flavorTextJpUni = row.getText(27);
        data.deathHit = row.getInt(28);

        const InventoryArtsData owned = InventoryArtsController::getInventoryArtsData(data.id);
        data.plus = owned.plus;
        data.powerLevel = owned.powerLevel;
        data.totalPower = TZMathUtils::getTotalParameter(data.power, data.powerLevel, data.plus);
    });
    return data;
}

int ArtsController::getCompleteRate() {
    SqlConnection connection(artsDbType);
    const int owned = InventoryArtsController::getUseCont();
    const int total = connection.firstInt("select count(id) from arts", 0);
    return CompletionRate::percent(owned, total);
}

ItemCollectionData ArtsController::getItemCollection(int id) {
    const std::vector<ItemCollectionData> rows = selectItemCollection(
        formatString(ARTS_COLLECTION_COLUMNS "where id = %d", nameColumn(), flavorColumn(), id));
    return rows.empty() ? ItemCollectionData() : rows.front();
}

std::vector<ItemCollectionData> ArtsController::selectItemCollection(const std::string& sql) {
    std::vector<ItemCollectionData> rows;
    SqlConnection connection(artsDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        ItemCollectionData item;
        item.id = row.getInt(0);
        item.fileName = row.getText(1);
        item.name = row.getText(2);
        item.flavorText = row.getText(3);
        item.discoveryPlaceId = row.getInt(4);
        item.power = row.getInt(5);
        item.attackInterval = row.getInt(6);
        item.rarity = row.getInt(7);
        item.powUp = row.getFloat(8);
        item.attribute = row.getInt(9);
        item.specific = row.getInt(10);
        item.seriesId = row.getInt(11);
        item.illustFile = row.getText(12);
        item.maxLevel = static_cast<int>(row.getDouble(13));
        item.addMoney = static_cast<int>(row.getDouble(14));
        item.healing = static_cast<int>(row.getDouble(15));
        item.expUp = static_cast<int>(row.getDouble(16));
        item.orderId = row.getInt(17);
        item.flavorTextJpUni = row.getText(18);
        item.deathHit = row.getInt(19);

        const InventoryArtsData owned = InventoryArtsController::getInventoryArtsData(item.id);
        item.isUnacquired = owned.artsId == 0;
        item.plus = owned.plus;
        item.powerLevel = owned.powerLevel;
        item.attackIntervalLevel = owned.attackIntervalLevel;
        item.totalPower = TZMathUtils::getTotalParameter(item.power, item.powerLevel, item.plus);
        rows.push_back(std::move(item));
    });
    return rows;
}

std::vector<ItemCollectionData> ArtsController::getSeriesItemCollection(int seriesId) {
    return selectItemCollection(formatString(ARTS_COLLECTION_COLUMNS "where series_id = %d order by order_id",
                                             nameColumn(), flavorColumn(), seriesId));
}

std::vector<ItemCollectionData> ArtsController::getAllItemCollection() {
    return selectItemCollection(
        formatString(ARTS_COLLECTION_COLUMNS "order by order_id", nameColumn(), flavorColumn()));
}
