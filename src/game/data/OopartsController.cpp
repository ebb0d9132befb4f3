#include "game/data/OopartsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {
const char* nameColumn() {
    return SqlText::pick("name_jp", "name_en");
}
const char* flavorColumn() {
    return SqlText::pick("flavor_text_jp", "flavor_text_en");
}
} // namespace

std::vector<OopartsData> OopartsController::select(const std::string& sql) {
    std::vector<OopartsData> rows;
    SqlConnection connection(oopartsDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        OopartsData data;
        data.id = row.getInt(0);
        data.fileName = row.getText(1);
        data.name = row.getText(2);
        data.nameJp = row.getText(3);
        data.flavorText = row.getText(4);
        data.discoveryPlaceId = row.getInt(5);
        data.rarity = row.getInt(6);
        data.orderId = row.getInt(7);
        data.flavorTextJpUni = row.getText(8);
        rows.push_back(std::move(data));
    });
    return rows;
}

std::vector<OopartsData> OopartsController::getAllOoparts() {
    return select(formatString("select id, file_name, %s, name_jp ,%s, discovery_place_id,rarity,order_id,"
                               "flavor_text_jp_uni from ooparts order by order_id",
                               nameColumn(), flavorColumn()));
}

OopartsData OopartsController::getOoparts(int id) {
    const std::vector<OopartsData> rows =
        select(formatString("select id, file_name, %s, name_jp, %s, discovery_place_id,rarity,order_id,"
                            "flavor_text_jp_uni from ooparts where id = %d order by order_id",
                            nameColumn(), flavorColumn(), id));
    return rows.empty() ? OopartsData() : rows.front();
}

int OopartsController::getCompleteRate() {
    SqlConnection connection(oopartsDbType);
    const int owned = InventoryOopartsController::getUseCont();
    const int total = connection.firstInt("select count(id) from ooparts", 0);
    return CompletionRate::percent(owned, total);
}

std::vector<ItemCollectionData> OopartsController::selectItemCollection(const std::string& sql) {
    std::vector<ItemCollectionData> rows;
    SqlConnection connection(oopartsDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        ItemCollectionData item;
        item.id = row.getInt(0);
        item.fileName = row.getText(1);
        item.name = row.getText(2);
        item.flavorText = row.getText(3);
        item.discoveryPlaceId = row.getInt(4);
        item.rarity = row.getInt(5);
        item.orderId = row.getInt(6);
        item.flavorTextJpUni = row.getText(7);
        item.isUnacquired = InventoryOopartsController::selectInventoryCollection(item.id);
        item.plus = -1;
        rows.push_back(std::move(item));
    });
    return rows;
}

ItemCollectionData OopartsController::getItemCollection(int id) {
    const std::vector<ItemCollectionData> rows = selectItemCollection(formatString(
        "select id, file_name, %s, %s, discovery_place_id,rarity,order_id,flavor_text_jp_uni from ooparts "
        "where id = %d",
        nameColumn(), flavorColumn(), id));
    return rows.empty() ? ItemCollectionData() : rows.front();
}

std::vector<ItemCollectionData> OopartsController::getAllItemCollection() {
    return selectItemCollection(formatString(
        "select id, file_name, %s, %s, discovery_place_id,rarity,order_id,flavor_text_jp_uni from ooparts "
        "order by order_id",
        nameColumn(), flavorColumn()));
}
