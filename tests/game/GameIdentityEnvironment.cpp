// Linked into every test program of the game (tests/CMakeLists.txt adds it to those that link it).
#include "game/app/GameIdentity.h"

#include <gtest/gtest.h>

namespace {

/// Puts the game's identity in force before any test runs, as the game's `main` does: the test
/// driver's frame, the data folder's name and the settings header are then the game's own.
class GameIdentityEnvironment : public ::testing::Environment {
public:
    void SetUp() override { engine::AppIdentity::setCurrent(GameIdentity::identity()); }
};

[[maybe_unused]] ::testing::Environment* const kGameIdentityEnvironment =
    ::testing::AddGlobalTestEnvironment(new GameIdentityEnvironment);

} // namespace
