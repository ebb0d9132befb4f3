/*
 * Passes sign-in, leaderboard and achievement requests to static Java methods of the host
 * activity. The GameCenter methods take method names from java_methods and identifiers from the
 * deployment settings, then go through helpers that each fix one Java signature. Both post methods
 * check the identifier first and return silently when there is none.
 */
#include "game/app/GameCenter.h"

#include "game/app/HostActivity.h"
#include "game/host/HostServices.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kUnlockValue = 100;
// Box completion arrives in percent and is sent in thousandths, so 12.5 goes out as 12500.
constexpr double kBoxScoreFactor = 1000.0;

engine::JavaMethod methodNamed(const char* name, const char* signature) {
    return engine::JavaMethod{name, signature};
}

const DeploymentSettings& settings() {
    return HostServices::getInstance()->settings();
}

} // namespace

namespace helper::gamecenter {

void callStaticVoidMethod(const char* name) {
    HostActivity::callVoid(methodNamed(name, "()V"));
}

bool callStaticBoolMethod(const char* name) {
    return HostActivity::callBool(methodNamed(name, "()Z"));
}

// The signature stands for a String and an int with no result; the Java method of this name must
// have exactly that shape.
void callStaticVoidMethodWithStringAndInt(const char* name, const std::string& text, int value) {
    HostActivity::callVoid(methodNamed(name, "(Ljava/lang/String;I)V"), {text, value});
}

void callStaticScore(const char* name, const std::string& text, int value) {
    HostActivity::callVoid(methodNamed(name, "(Ljava/lang/String;I)V"), {text, value});
}

void callStaticVoidMethodWithString(const char* name, const std::string& text) {
    HostActivity::callVoid(methodNamed(name, "(Ljava/lang/String;)V"), {text});
}

} // namespace helper::gamecenter

void GameCenter::login() {
    helper::gamecenter::callStaticVoidMethod(java_methods::kLogin.name);
}

bool GameCenter::isSignIn() {
    return helper::gamecenter::callStaticBoolMethod(java_methods::kIsSignIn.name);
}

bool GameCenter::showScores() {
    return helper::gamecenter::callStaticBoolMethod(java_methods::kShowScores.name);
}

void GameCenter::postAchievement(AchievementType type, int value) {
    // Partial progress stays in the game: four of five stages give 80 and send nothing.
    if (value < kUnlockValue) {
        return;
    }
    int index = static_cast<int>(type);
    const auto& ids = settings().achievementIds;
    // The enum value is used as an index, so the order of the identifiers in the settings must
    // follow AchievementType.
    if (index < 0 || index >= static_cast<int>(ids.size()) || ids[index].empty()) {
        return; // an achievement the deployment gives no identifier posts nothing
    }
    helper::gamecenter::callStaticVoidMethodWithStringAndInt(java_methods::kPostAchievement.name, ids[index],
                                                             value);
}

void GameCenter::postScore(LeaderboardType board, float value) {
    const auto& ids = settings().leaderboardIds;
    int index = static_cast<int>(board);
    if (index < 0 || index >= static_cast<int>(ids.size()) || ids[index].empty()) {
        return; // a board without an identifier: nothing reaches the service
    }
    switch (board) {
    case LEADERBOARD_COMPLETE_BOX:
        // The product is formed in double, so a large value reaches toIntTruncated intact and
        // saturates there.
        helper::gamecenter::callStaticScore(java_methods::kPostScore.name, ids[0],
                                            toIntTruncated(static_cast<double>(value) * kBoxScoreFactor));
        break;
    case LEADERBOARD_LEVEL:
        helper::gamecenter::callStaticScore(java_methods::kPostScore.name, ids[1], toIntTruncated(value));
        break;
    default:
        break; // the collection boards are never sent
    }
}

int GameCenter::toIntTruncated(double value) {
    // A rate read from a broken save may be NaN or huge; neither may reach an int conversion.
    if (std::isnan(value)) {
        return 0;
    }
    // Converting a double outside the int range is undefined in C++, so both limits are tested
    // before the cast. Infinities end here or at the lower limit, and -2.7 becomes -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
