#pragma once

/// Hears the dungeon map: a stage button was released and the stage is now the current one.
class DungeonSelectMapDelegate {
public:
    virtual ~DungeonSelectMapDelegate() = default;
    virtual void nextScene() {}
};
