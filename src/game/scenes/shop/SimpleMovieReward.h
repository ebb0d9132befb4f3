#pragma once

/// What the ad module calls when a rewarded video was watched to the end: marks the player's movie
/// reward as earned (`movie_update` = 1). The bridge runs it on the main loop, whatever thread the
/// module calls from.
void videoCompletedCallback();

/// The bridge to the ad module's rewarded video: static calls on the rewarded-video class of the
/// deployment settings; a class or method the host lacks makes a call do nothing. Main thread only.
class SimpleMovieReward {
public:
    /// The process-wide instance, made on first use (the operations need none).
    static SimpleMovieReward* sharedSimpleMovieReward();

    /// Registers videoCompletedCallback with the rewarded-video class (again at every call), then
    /// prepares a video for ad spot `spotId` (null is sent as "").
    static void createMovie(const char* spotId);
    /// Plays the prepared video; false when the module lacks the call or has none to show.
    static bool showMovie();

private:
    SimpleMovieReward() = default;
    static SimpleMovieReward* m_mySingleton;
};
