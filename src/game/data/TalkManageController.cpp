/*
 * Stores and queries the seen flags of talks in talk_manage. The flag reads go through firstFlag
 * and the counts through anyRow, and both fall back to 0, so a missing row reads as not seen.
 */
#include "game/data/TalkManageController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

namespace {

// A stored flag of 0 and no row at all give the same answer, false.
bool firstFlag(const std::string& sql) {
    return SqlOperation::firstInt(talkManageDbType, sql, 0) != 0;
}

// Folds the count to 1 or 0: 7 recorded rows answer 1, so callers cannot use it as a number of
// talks.
int anyRow(const std::string& sql) {
    return SqlOperation::firstInt(talkManageDbType, sql, 0) > 0 ? 1 : 0;
}

} // namespace

bool TalkManageController::getTalkManage(int id) {
    return firstFlag(formatString("select flag from talk_manage where id = %d", id));
}

bool TalkManageController::getTalkManage(int worldId, int id) {
    return firstFlag(
        formatString("select flag from talk_manage where world_id =%d and id = %d", worldId, id));
}

int TalkManageController::getCount(int worldId) {
    return anyRow(formatString("select COUNT(flag) from talk_manage where world_id = %d", worldId));
}

int TalkManageController::getCount() {
    return anyRow("select COUNT(flag) from talk_manage ");
}

// Adds a row without looking for an existing one, so a world and id pair can hold several.
void TalkManageController::insertTalkManage(int worldId, int id, bool flag) {
    SqlOperation::execute(talkManageDbType,
                          formatString("insert into talk_manage (world_id, id, flag) values (%d, %d, %d)",
                                       worldId, id, flag ? 1 : 0));
}

// Changes all rows of the pair at once, and nothing when there is none; the row has to be inserted
// first.
void TalkManageController::updateTalkManage(int worldId, int id, bool flag) {
    SqlOperation::execute(talkManageDbType,
                          formatString("update talk_manage set flag = %d where world_id = %d and id = %d",
                                       flag ? 1 : 0, worldId, id));
}

void TalkManageController::deleteAll() {
    SqlOperation::execute(talkManageDbType, "delete from talk_manage");
}
