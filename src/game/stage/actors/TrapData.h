#pragma once

#include "engine/core/Ref.h"
#include "game/stage/actors/TrapType.h"

/// The heroine's timer for one kind of damage floor: on which frames the floor acts and by how much
/// it changes her hit points. Counted in play frames; leaving the floor does not reset the count.
/// Not a node. Main thread only.
class TrapData : public engine::Ref {
public:
    /// The timer of `type`, read from the trap table (autoreleased: the holder keeps a handle). A type
    /// without a row gives 0 and 0 (the floor never changes hit points), logged.
    static TrapData* create(TrapType type);

    /// Hit points added each time the floor acts (negative for damage).
    virtual int getAddHp() const { return addHp; }
    /// Frames counted since the floor last acted.
    virtual int getCurrentInvokeFps() const { return currentInvokeFps; }
    /// Frames between two actions of the floor.
    virtual int getMaxInvokeFps() const { return maxInvokeFps; }

    /// Counts one frame on the floor; true when the floor acts on it: the N-th frame and then every
    /// N frames, every frame when N is 1 or less.
    bool isInvoke();

protected:
    TrapData() = default;

private:
    void setup(TrapType type);

    int addHp = 0;
    int currentInvokeFps = 0;
    int maxInvokeFps = 0;
};
