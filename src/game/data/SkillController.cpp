#include "game/data/SkillController.h"

#include "engine/core/StringFormat.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventorySkillController.h"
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

std::vector<SkillData> SkillController::select(const std::string& sql) {
    std::vector<SkillData> rows;
    SqlConnection connection(skillDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        SkillData data;
        data.id = row.getInt(0);
        data.fileName = row.getText(1);
        data.name = row.getText(2);
        data.nameJp = row.getText(3);
        data.cost = row.getInt(4);
        data.stackFlag = row.getInt(5) != 0;
        data.maxDurationFps = row.getInt(6);
        data.flavorText = row.getText(7);
        data.discoveryPlaceId = row.getInt(8);
        data.marginFps = row.getInt(9);
        rows.push_back(std::move(data));
    });
    return rows;
}

std::vector<SkillData> SkillController::getAllSkill() {
    return select(formatString("select id, file_name, %s, name_jp, cost, stack_flag, max_duration_fps ,%s, "
                               "discovery_place_id, margin_fps from skill order by order_id",
                               nameColumn(), flavorColumn()));
}

SkillData SkillController::getSkill(int id) {
    const std::vector<SkillData> rows =
        select(formatString("select id, file_name, %s, name_jp, cost, stack_flag, max_duration_fps, %s, "
                            "discovery_place_id, margin_fps from skill where id = %d order by order_id",
                            nameColumn(), flavorColumn(), id));
    return rows.empty() ? SkillData() : rows.front();
}

int SkillController::getCompleteRate() {
    SqlConnection connection(skillDbType);
    const int owned = InventorySkillController::getUseCont();
    const int total = connection.firstInt("select count(id) from skill", 0);
    return CompletionRate::percent(owned, total);
}

std::vector<ItemCollectionData> SkillController::selectItemCollection(const std::string& sql) {
    std::vector<ItemCollectionData> rows;
    SqlConnection connection(skillDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        ItemCollectionData item;
        item.id = row.getInt(0);
        item.fileName = row.getText(1);
        item.name = row.getText(2);
        item.cost = row.getInt(3);
        item.flavorText = row.getText(4);
        item.flavorTextJpUni = item.flavorText;
        item.discoveryPlaceId = row.getInt(5);
        item.marginFps = row.getInt(6);
        item.isUnacquired = InventorySkillController::selectInventoryCollection(item.id);
        // A skill row has no plus, rarity or protection values.
        item.plus = -1;
        item.rarity = -1;
        item.powUp = -1.0f;
        item.defUp = -1.0f;
        item.ignoreWaterFlag = -1;
        item.ignorePoisonFlag = -1;
        rows.push_back(std::move(item));
    });
    return rows;
}

ItemCollectionData SkillController::getItemCollection(int id) {
    const std::vector<ItemCollectionData> rows = selectItemCollection(formatString(
        "select id, file_name, %s, cost, %s, discovery_place_id, margin_fps from skill where id = %d",
        nameColumn(), flavorColumn(), id));
    return rows.empty() ? ItemCollectionData() : rows.front();
}

std::vector<ItemCollectionData> SkillController::getAllItemCollection() {
    return selectItemCollection(formatString(
        "select id, file_name, %s, cost, %s, discovery_place_id, margin_fps from skill order by order_id",
        nameColumn(), flavorColumn()));
}
