#pragma once

#include "game/data/DBType.h"

#include <string>

/// The player record: the one row of user_data.
struct UserData {
    int level = 0;
    int exp = 0;
    int money = 0;
    int outfitArtsId = 0;
    int outfitProtectorId = 0;
    int outfitLeftSkillId = 0;   ///< -1 when the slot is empty
    int outfitRightSkillId = 0;  ///< -1 when the slot is empty
    int outfitCenterSkillId = 0; ///< -1 when the slot is empty
    int worldId = 0;
    int playSpeed = 0; ///< 0 walks at 0.65 of the full step
    int character = 0; ///< 0 the sheep pet, else the butler
    int continueTicket = 0;
    int movieUpdate = 0;
    int gachaTicket = 0;
    int rareDungeon = 0;
    int threeSkillTicket = 0;
};

inline constexpr DBType userDataDbType = DBType::User;

/// Reads and writes the player record. Every update has no WHERE: it changes the one row, and with no
/// row it changes nothing. Additions compute in 64 bits and saturate at the int range.
class UserDataController {
public:
    static UserData getUserData();
    static UserData select(const std::string& sql);
    /// Writes level, exp, money, the weapon, the armour and the left and right skills.
    static void update(const UserData& data);

    static int getMoney();
    static int getLevel();
    static int getWorld();
    static int getPlaySpeed();
    static int getCharacter();
    static int getContinueTicket();
    static int getGachaTicket();
    static int getMovieUpdate();
    static int getThreeSkillTicket();
    static int getRareDungeon();

    static void updateOutfitArtsId(int id);
    static void updateOutfitProtectorId(int id);
    static void updateOutfitLeftSkillId(int id);
    static void updateOutfitRightSkillId(int id);
    static void updateOutfitCenterSkillId(int id);
    static void updateMoney(int total);
    static void updateMovie(int value);
    static void updateWorld(int world);
    static void updatePlaySpeed(int value);
    static void updateCharacter(int value);
    static void updateRareDungeon(int value);

    /// Saves the end of a run: level and exp as given, gold raised by `gained`.
    static void updateStageFeedbackUpdate(int level, int exp, int gained);
    static void updateLevelWithExp(int level, int exp);

    static void addMoney(int n);
    static void addContinueTicket(int n);
    static void addGachaTicket(int n);
    static void addThreeSkillTicket(int n);

    /// Takes `price` gold from the stored total in one statement, only when the stored total covers
    /// it; true when it was taken. A price below 1 takes nothing and is refused.
    static bool spendMoney(int price);
    /// Takes one gacha ticket the same way; true when one was taken.
    static bool spendGachaTicket();

    /// a + b limited to the int range.
    static int saturatedSum(int a, int b);

private:
    static int getColumn(const char* sql);
    static void setColumn(const std::string& sql);
    /// Reads `column` and writes it back raised by n, on one connection.
    static void addToColumn(const char* column, int n);
    /// Lowers `column` by `amount` where the stored value covers it; true when a row changed.
    static bool spendFromColumn(const char* column, int amount);
};
