#pragma once

#include <string>

/// The game's leaderboards. Only 0 and 1 have an identifier; posts to the others send nothing.
enum LeaderboardType {
    LEADERBOARD_COMPLETE_BOX = 0,        ///< overall treasure-box completion, in thousandths of a percent
    LEADERBOARD_LEVEL = 1,               ///< the heroine's level
    LEADERBOARD_ARTS_COMP_RATE = 2,      ///< weapon collection rate (no identifier)
    LEADERBOARD_PROTECTOR_COMP_RATE = 3, ///< armour collection rate (no identifier)
};

/// The game's achievements; each unlocks with a posted value of 100 or more.
enum AchievementType {
    ACHIEVEMENT_DUNGEON_1 = 0, ///< 0..5: dungeon 1..6 finished, posted as the cleared stages' percent of 5
    ACHIEVEMENT_DUNGEON_2 = 1,
    ACHIEVEMENT_DUNGEON_3 = 2,
    ACHIEVEMENT_DUNGEON_4 = 3,
    ACHIEVEMENT_DUNGEON_5 = 4,
    ACHIEVEMENT_DUNGEON_6 = 5,
    ACHIEVEMENT_WORLD_CLEAR = 6,
    ACHIEVEMENT_ARTS_COMPLETE = 7,
    ACHIEVEMENT_PROTECTOR_COMPLETE = 8,
    ACHIEVEMENT_SKILL_COMPLETE = 9,
    ACHIEVEMENT_BOX_COMPLETE = 10,
    ACHIEVEMENT_MONSTER_COMPLETE = 11,
    ACHIEVEMENT_OOPARTS_COMPLETE = 12,
};

/// The bridge to the platform's game service: sign-in, the leaderboard view, achievement and score
/// posts. Identifiers come from the deployment settings. Main thread only.
class GameCenter {
public:
    /// Asks the host to sign the player in.
    static void login();
    /// False when the host cannot answer.
    static bool isSignIn();
    /// Opens the service's leaderboard view; false when the host cannot.
    static bool showScores();
    /// Sends nothing below 100, for a type outside 0..12 or one without an identifier; otherwise the type's
    /// identifier and `value`.
    static void postAchievement(AchievementType type, int value);
    /// Board 0 sends `value` times 1000, board 1 `value`, both truncated toward zero (NaN sends 0,
    /// out-of-range values saturate); other boards send nothing.
    static void postScore(LeaderboardType board, float value);

    /// `value` truncated toward zero; 0 for NaN, the int limits beyond the int range.
    static int toIntTruncated(double value);
};

/// One call per Java signature of the game service, on the host activity.
namespace helper::gamecenter {
void callStaticVoidMethod(const char* name);
bool callStaticBoolMethod(const char* name);
void callStaticVoidMethodWithStringAndInt(const char* name, const std::string& text, int value);
void callStaticScore(const char* name, const std::string& text, int value);
void callStaticVoidMethodWithString(const char* name, const std::string& text);
} // namespace helper::gamecenter
