#pragma once

/// The music player's owner interface. It declares no operation and the player never calls it.
class MusicPlayDelegate {
public:
    virtual ~MusicPlayDelegate() = default;
};
