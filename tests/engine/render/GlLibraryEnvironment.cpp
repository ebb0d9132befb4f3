// Linked into every test program that makes headless OpenGL windows.
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

/// Keeps SDL's video subsystem and its OpenGL library loaded for the whole run. Mesa keeps internal
/// allocations for as long as its driver is loaded; when the last headless window of a test unloaded
/// it, the leak checker saw thousands of driver allocations that nothing pointed to any more.
class GlLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_GL_LoadLibrary(nullptr); // a failure only means the tests fall back to software
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
};

[[maybe_unused]] ::testing::Environment* const kGlLibraryEnvironment =
    ::testing::AddGlobalTestEnvironment(new GlLibraryEnvironment);

} // namespace
