/*
 * Fills the identity record field by field, taking the frame size from the application's design
 * constants so that the two cannot drift apart.
 */
#include "game/app/GameIdentity.h"

#include "game/app/GameApplication.h"

engine::AppIdentity GameIdentity::identity() {
    engine::AppIdentity identity;
    identity.displayName = "Fennaru Dungeon";
    identity.executableName = "fennaru-dungeon";
    identity.dataFolderName = "fennaru-dungeon";
    identity.environmentPrefix = "FENNARU";
    identity.frameSize = engine::Size(GameApplication::kDesignWidth, GameApplication::kDesignHeight);
    identity.settingsHeader = "# fennaru settings 1";
    return identity;
}
