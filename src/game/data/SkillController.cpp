/*
 * Reads the skill table as full records or as picture-book rows for the current language. As with
 * the other catalogues, the select list and the row reader must agree by position, and single
 * reads take the front of a list or a default record. The picture-book reader also looks up each
 * skill in the inventory and marks the fields that have no meaning for a skill.
 */
#include "game/data/SkillController.h"

#include "engine/core/StringFormat.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventorySkillController.h"
#include "game/data/ItemCollectionRow.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {

// Cost, the stack flag and the duration sit between the names and the flavour text, which is
// therefore at index 7.
void readSkill(SkillData& data, const SqlRow& row) {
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
}

// The skill columns come in an order of their own (cost before the flavour text).
void readCollectionRow(ItemCollectionData& item, const SqlRow& row) {
    item.id = row.getInt(0);
    item.fileName = row.getText(1);
    item.name = row.getText(2);
    // Index 3 is the cost here but the flavour text in the monster, relic and armour lists, so
    // this reader fills the leading fields itself instead of calling readHead.
    item.cost = row.getInt(3);
    item.flavorText = row.getText(4);
    // The skill statements do not select flavor_text_jp_uni, so both fields get the text of the
    // current language.
    item.flavorTextJpUni = item.flavorText;
    item.discoveryPlaceId = row.getInt(5);
    item.marginFps = row.getInt(6);
    ItemCollectionRow::setPresence(item, InventorySkillController::selectInventoryCollection(item.id));
    // A skill row has no rarity or protection values either.
    item.rarity = -1;
    item.powUp = -1.0f;
    item.defUp = -1.0f;
    // The value -1 keeps "does not apply" apart from 0, which an armour row can hold as a flag
    // that is not set.
    item.ignoreWaterFlag = -1;
    item.ignorePoisonFlag = -1;
}

} // namespace

std::vector<SkillData> SkillController::select(const std::string& sql) {
    return SqlOperation::allRows<SkillData>(skillDbType, sql, readSkill);
}

// The rows are sorted by order_id without selecting it, so a skill's place is known only from its
// position in the list.
std::vector<SkillData> SkillController::getAllSkill() {
    return select(formatString("select id, file_name, %s, name_jp, cost, stack_flag, max_duration_fps ,%s, "
                               "discovery_place_id, margin_fps from skill order by order_id",
                               SqlText::nameColumn(), SqlText::flavorColumn()));
}

// An unknown id gives an empty list, and from it a default SkillData.
SkillData SkillController::getSkill(int id) {
    return SqlOperation::frontOrDefault(
        select(formatString("select id, file_name, %s, name_jp, cost, stack_flag, max_duration_fps, %s, "
                            "discovery_place_id, margin_fps from skill where id = %d order by order_id",
                            SqlText::nameColumn(), SqlText::flavorColumn(), id)));
}

int SkillController::getCompleteRate() {
    return CompletionRate::ofCatalogue(skillDbType, "select count(id) from skill",
                                       InventorySkillController::getUseCont);
}

// The statement must have cost before the flavour text and stop at margin_fps, index 6.
std::vector<ItemCollectionData> SkillController::selectItemCollection(const std::string& sql) {
    return SqlOperation::allRows<ItemCollectionData>(skillDbType, sql, readCollectionRow);
}

ItemCollectionData SkillController::getItemCollection(int id) {
    return SqlOperation::frontOrDefault(selectItemCollection(formatString(
        "select id, file_name, %s, cost, %s, discovery_place_id, margin_fps from skill where id = %d",
        SqlText::nameColumn(), SqlText::flavorColumn(), id)));
}

// Owned and missing skills are both listed; presence is set row by row in the reader.
std::vector<ItemCollectionData> SkillController::getAllItemCollection() {
    return selectItemCollection(formatString(
        "select id, file_name, %s, cost, %s, discovery_place_id, margin_fps from skill order by order_id",
        SqlText::nameColumn(), SqlText::flavorColumn()));
}
