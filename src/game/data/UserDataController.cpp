/*
 * Reads and writes the single player row of user_data. Plain getters and setters go through
 * getColumn and setColumn, one statement each. Changes relative to the stored value take two other
 * paths: additions read the value, add with saturation and write it back, while spending is a
 * single conditional update that reports whether it took place. Nothing is cached, so each call
 * sees what the database holds at that moment.
 */
#include "game/data/UserDataController.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlOperation.h"

#include <cstdint>
#include <limits>
#include <string>

using engine::formatString;

namespace {

// The two writes whose failure the game has always logged.
void setColumnOrLog(const std::string& sql) {
    // The failure is only logged; callers of the two setters that use this get no result.
    if (!SqlOperation::execute(userDataDbType, sql)) {
        ENGINE_LOG_WARN("data", "Fail!!!!");
    }
}

} // namespace

UserData UserDataController::getUserData() {
    // The column order here is the order of the pointer table in select, and the two must change
    // together.
    return select(
        "select level, exp, money, outfit_arts_id, outfit_protector_id, outfit_left_skill_id, "
        "outfit_right_skill_id, outfit_center_skill_id, world_id, playspeed, character, continue_ticket, "
        "movie_update, gacha_ticket, rare_dungeon,three_skill_ticket from user_data limit 1");
}

// Starts from a default record, so a query without a row yields zeros in all fields. The statement
// must deliver the 16 columns in the order listed below.
UserData UserDataController::select(const std::string& sql) {
    return SqlOperation::lastRow(userDataDbType, sql, UserData{}, [](UserData& data, const SqlRow& row) {
        // Index in this table equals column number: money is entry 2 and receives column 2. A
        // field inserted in the middle shifts all later ones, in the query as well.
        int* fields[] = {&data.level,
                         &data.exp,
                         &data.money,
                         &data.outfitArtsId,
                         &data.outfitProtectorId,
                         &data.outfitLeftSkillId,
                         &data.outfitRightSkillId,
                         &data.outfitCenterSkillId,
                         &data.worldId,
                         &data.playSpeed,
                         &data.character,
                         &data.continueTicket,
                         &data.movieUpdate,
                         &data.gachaTicket,
                         &data.rareDungeon,
                         &data.threeSkillTicket};
        // The bound equals the number of entries in the table above; a new column needs both
        // raised.
        for (int column = 0; column < 16; ++column) {
            *fields[column] = row.getInt(column);
        }
    });
}

// The centre skill, world, play speed, character, tickets, movie_update and rare_dungeon are left
// as stored, so changes to those fields of the record are not saved by this call.
void UserDataController::update(const UserData& data) {
    setColumn(formatString("update user_data set level = %d, exp = %d, money = %d, outfit_arts_id = %d, "
                           "outfit_protector_id = %d, outfit_left_skill_id = %d, outfit_right_skill_id = %d",
                           data.level, data.exp, data.money, data.outfitArtsId, data.outfitProtectorId,
                           data.outfitLeftSkillId, data.outfitRightSkillId));
}

// Returns 0 both for a stored 0 and for a missing row; callers cannot tell them apart.
int UserDataController::getColumn(const char* sql) {
    return SqlOperation::lastRow(userDataDbType, sql, 0,
                                 [](int& value, const SqlRow& row) { value = row.getInt(0); });
}

// The outcome of the statement is dropped, so the setters built on this report nothing on failure.
void UserDataController::setColumn(const std::string& sql) {
    SqlOperation::execute(userDataDbType, sql);
}

int UserDataController::getMoney() {
    return getColumn("select money from user_data limit 1");
}
int UserDataController::getLevel() {
    return getColumn("select level from user_data limit 1");
}
int UserDataController::getWorld() {
    return getColumn("select world_id from user_data limit 1");
}
int UserDataController::getPlaySpeed() {
    return getColumn("select playspeed from user_data limit 1");
}
int UserDataController::getCharacter() {
    return getColumn("select character from user_data limit 1");
}
int UserDataController::getContinueTicket() {
    return getColumn("select continue_ticket from user_data limit 1");
}
int UserDataController::getGachaTicket() {
    return getColumn("select gacha_ticket from user_data limit 1");
}
int UserDataController::getMovieUpdate() {
    return getColumn("select movie_update from user_data limit 1");
}
int UserDataController::getThreeSkillTicket() {
    return getColumn("select three_skill_ticket from user_data limit 1");
}
int UserDataController::getRareDungeon() {
    return getColumn("select rare_dungeon from user_data limit 1");
}

void UserDataController::updateOutfitArtsId(int id) {
    setColumn(formatString("update user_data set outfit_arts_id = %d", id));
}
void UserDataController::updateOutfitProtectorId(int id) {
    setColumn(formatString("update user_data set outfit_protector_id = %d", id));
}
void UserDataController::updateOutfitLeftSkillId(int id) {
    setColumn(formatString("update user_data set outfit_left_skill_id = %d", id));
}
void UserDataController::updateOutfitRightSkillId(int id) {
    setColumn(formatString("update user_data set outfit_right_skill_id = %d", id));
}
void UserDataController::updateOutfitCenterSkillId(int id) {
    setColumn(formatString("update user_data set outfit_center_skill_id = %d", id));
}
// Replaces the stored total with the given one, without regard to what is there; addMoney and
// spendMoney work from the stored value instead.
void UserDataController::updateMoney(int total) {
    setColumn(formatString("update user_data set money = %d", total));
}
void UserDataController::updateMovie(int value) {
    setColumn(formatString("update user_data set movie_update = %d", value));
}
void UserDataController::updateWorld(int world) {
    setColumn(formatString("update user_data set world_id = %d", world));
}
void UserDataController::updatePlaySpeed(int value) {
    setColumn(formatString("update user_data set playspeed = %d", value));
}

void UserDataController::updateCharacter(int value) {
    setColumnOrLog(formatString("update user_data set character = %d", value));
}

void UserDataController::updateRareDungeon(int value) {
    setColumnOrLog(formatString("update user_data set rare_dungeon = %d", value));
}

// Level and exp are final values, whereas gained is a difference added to the stored money.
void UserDataController::updateStageFeedbackUpdate(int level, int exp, int gained) {
    SqlConnection connection(userDataDbType);
    // Remains 0 when there is no row, and the update below then has no row to change.
    int stored = 0;
    connection.forEachRow("select money from user_data limit 1",
                          [&](const SqlRow& row) { stored = row.getInt(0); });
    // All three columns go out in one statement, so level, exp and money are saved together or not
    // at all.
    connection.execute(formatString("update user_data set level = %d, exp = %d, money = %d", level, exp,
                                    saturatedSum(stored, gained)));
}

void UserDataController::updateLevelWithExp(int level, int exp) {
    setColumn(formatString("update user_data set level = %d, exp = %d", level, exp));
}

int UserDataController::saturatedSum(int a, int b) {
    // Both operands are widened before the addition, because overflow in a plain int sum is
    // undefined behaviour. For example, 2147483000 + 1000 gives 2147484000, which is above
    // 2147483647 and is cut to that limit.
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

// The column name is pasted into the SQL as it stands, so it must be a fixed name from the code,
// as the callers below pass. A negative n lowers the value, with no stop at 0.
void UserDataController::addToColumn(const char* column, int n) {
    SqlConnection connection(userDataDbType);
    int stored = 0;
    connection.forEachRow(formatString("select %s from user_data limit 1", column),
                          [&](const SqlRow& row) { stored = row.getInt(0); });
    connection.execute(formatString("update user_data set %s = %d", column, saturatedSum(stored, n)));
}

bool UserDataController::spendFromColumn(const char* column, int amount) {
    // A negative amount would turn the subtraction into a gain: taking -50 from 100 would leave
    // 150. Zero is refused too, so true means something was really taken.
    if (amount < 1) {
        return false;
    }
    // Read and write in one statement, so a total changed since the screen was built is never
    // overwritten and a price the stored value does not cover is refused.
    SqlConnection connection(userDataDbType);
    // With 100 stored, an amount of 30 matches the condition and leaves 70; an amount of 120
    // matches no row. That second update still executes without error, so the changed-row count is
    // what separates paid from refused, and it has to be asked on the same connection.
    return connection.execute(formatString("update user_data set %s = %s - %d where %s >= %d", column, column,
                                           amount, column, amount)) &&
           connection.changes() == 1;
}

bool UserDataController::spendMoney(int price) {
    return spendFromColumn("money", price);
}

// One ticket is the whole price, so a stored count of 0 is refused and the count does not go below
// zero here.
bool UserDataController::spendGachaTicket() {
    return spendFromColumn("gacha_ticket", 1);
}

// The additions return nothing, and a total that would pass the int limit stays at the limit
// instead of wrapping to a negative number.
void UserDataController::addMoney(int n) {
    addToColumn("money", n);
}
void UserDataController::addContinueTicket(int n) {
    addToColumn("continue_ticket", n);
}
void UserDataController::addGachaTicket(int n) {
    addToColumn("gacha_ticket", n);
}
void UserDataController::addThreeSkillTicket(int n) {
    addToColumn("three_skill_ticket", n);
}
