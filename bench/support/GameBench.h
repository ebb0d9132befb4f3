#pragma once

// What the game's benchmark programs share: timed figures and their lines, a scratch save, the
// game launched on a headless renderer or the test driver.

#include "support/BenchFigures.h"
#include "support/HeadlessGame.h"
#include "support/ScratchSave.h"
