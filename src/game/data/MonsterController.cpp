/*
 * Turns rows of the monster table into full records or picture-book rows. Each read pairs a
 * formatted statement with a row reader from the unnamed namespace, and the two must agree by
 * position, since columns are fetched by index. The picture-book path also asks the monster
 * inventory about each id while its rows are being read; the single-monster path uses the
 * catalogue alone.
 */
#include "game/data/MonsterController.h"

#include "engine/core/StringFormat.h"
#include "game/data/CompletionRate.h"
#include "game/data/InventoryMonsterController.h"
#include "game/data/ItemCollectionRow.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

using engine::formatString;

namespace {

// Monster names sit in "name", not "name_jp".
const char* nameColumn() {
    return SqlText::pick("name", "name_en");
}

// The indexes follow the select list of getMonster, so a column added in the middle shifts every
// index after it. For example, anchor_point_y is the sixteenth entry, index 15, and the flavour
// text behind it is 16.
void readMonster(MonsterData& data, const SqlRow& row) {
    data.id = row.getInt(0);
    data.fileName = row.getText(1);
    data.name = row.getText(2);
    data.scale = row.getFloat(3);
    data.hp = row.getInt(4);
    data.power = row.getInt(5);
    data.defense = row.getInt(6);
    data.hitRate = row.getInt(7);
    data.damageMinRate = row.getInt(8);
    data.damageMaxRate = row.getInt(9);
    data.evadeRate = row.getInt(10);
    data.exp = row.getInt(11);
    data.money = row.getInt(12);
    data.attackType = row.getInt(13);
    data.cooltime = row.getInt(14);
    data.anchorPointY = row.getFloat(15);
    data.flavorText = row.getText(16);
    data.discoveryPlaceId = row.getInt(17);
    data.encounterRate = row.getInt(18);
    data.attribute = row.getInt(19);
    data.rarity = row.getInt(20);
    data.finisherCount = row.getInt(21);
    data.finisherPower = row.getInt(22);
    data.moveType = row.getInt(23);
    data.movePoint = row.getIntAsFloat(24);
    data.moveSpeed = row.getIntAsFloat(25);
    data.bulletType = row.getInt(26);
    data.bulletInterval = row.getIntAsFloat(27);
    data.bulletSpeed = row.getIntAsFloat(28);
    data.orderId = row.getInt(29);
    data.flavorTextJpUni = row.getText(30);
    data.animeFrame = row.getInt(31);
}

void readCollectionRow(ItemCollectionData& item, const SqlRow& row) {
    // The first five selected columns are left to readHead; those particular to monsters start at
    // index 5 with power.
    ItemCollectionRow::readHead(row, item);
    // The table holds only the stem, so "slime" becomes "slime_stand.png" here, while readMonster
    // keeps the bare stem for the other poses.
    item.fileName += "_stand.png";
    item.power = row.getInt(5);
    item.attribute = row.getInt(6);
    item.rarity = row.getInt(7);
    item.orderId = row.getInt(8);
    item.flavorTextJpUni = row.getText(9);
    // Comes after readHead because the inventory is looked up by item.id.
    ItemCollectionRow::setPresence(item, InventoryMonsterController::selectInventoryCollection(item.id));
}

} // namespace

// With no row the MonsterData{} passed in comes back, so id stays 0.
MonsterData MonsterController::select(const std::string& sql) {
    return SqlOperation::lastRow(dbType, sql, MonsterData{}, readMonster);
}

MonsterData MonsterController::getMonster(int id) {
    return select(formatString(
        "select id, file_name, %s, scale, hp, power, defense, hit_rate, damage_min_rate, damage_max_rate, "
        "evade_rate, "
        "exp, money, attack_type, cooltime, anchor_point_y,%s, discovery_place_id, encounter_rate, "
        "attribute,rarity,finisher_count,finisher_power,move_type,move_point,move_speed,bullet_Type,bullet_"
        "Interval,"
        "bullet_Speed,order_id,flavor_text_jp_uni,anime_frame from monster where id = %d",
        nameColumn(), SqlText::flavorColumn(), id));
}

// The statement must use the short picture-book list: index 3 is the flavour text there, but scale
// in the list of getMonster.
std::vector<ItemCollectionData> MonsterController::selectItemCollection(const std::string& sql) {
    return SqlOperation::allRows<ItemCollectionData>(dbType, sql, readCollectionRow);
}

std::vector<ItemCollectionData> MonsterController::getAllItemCollection() {
    return selectItemCollection(
        formatString("select id, file_name, %s, %s, discovery_place_id, power, "
                     "attribute,rarity,order_id,flavor_text_jp_uni from monster order by order_id",
                     nameColumn(), SqlText::flavorColumn()));
}

int MonsterController::getCompleteRate() {
    return CompletionRate::ofCatalogue(dbType, "select count(id) from monster",
                                       InventoryMonsterController::getUseCont);
}
