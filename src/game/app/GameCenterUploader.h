#pragma once

/// Computes the leaderboard scores and achievement values from the saved progress and posts them
/// through GameCenter. Main thread only.
class GameCenterUploader {
public:
    /// Posts the upload task to the main loop and returns at once. The task, on the next pass, posts
    /// nothing unless the player is signed in; else the level, the box completion and every achievement.
    static void updateAll();
    /// Posts the overall box completion (percent) to leaderboard 0 and returns it.
    static float updateLeaderboardCompleteBox();
    /// Posts the heroine's level to leaderboard 1.
    static void updateLeaderboardLevel();
    /// Posts the weapon collection rate to leaderboard 2 (which has no identifier).
    static void updateLeaderboardArtsCompRate();
    /// Posts the armour collection rate to leaderboard 3 (which has no identifier).
    static void updateLeaderboardProtectorsCompRate();
    /// Posts every achievement from the saved progress, `boxRate` being the box completion percent.
    static void updateAchievement(float boxRate);

    /// The upload task itself (what updateAll posts).
    static void uploadAll();
};
