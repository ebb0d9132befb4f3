#pragma once

#include "game/app/AppConstant.h"
#include "game/talk/TalkTypes.h"

class TalkLayer;

/// Decides whether a story talk opens at a moment, and opens only talks not seen yet.
///
/// A returned overlay is autoreleased and not on screen: the caller sets itself as its delegate and
/// adds it above its own content. Null means no talk. Main thread only.
class TalkEventObject {
public:
    static constexpr const char* kDungeonIndexKey = "USER_DEFAULT_DUNGEON_INDEX";

    /// The talk `talkId` with its skip button, or null when it was seen (in any world). The talk is
    /// recorded under `worldId` when it ends.
    static TalkLayer* checkTalkEvent(int worldId, int talkId);
    /// The talk of a stage moment from the trigger table, or null. After the goal of stage 5 of
    /// dungeons 1 to 5 this also moves the dungeon selection on to the next dungeon, talk or not.
    static TalkLayer* checkTalkEvent(int worldId, int dungeonId, int stageId, StageTalkPendingTask task);
    /// Stores the dungeon the dungeon selection opens on, and flushes the store at once.
    static void updateDungeonIndex(AppConstant::DungeonType dungeon);

private:
    /// The talk id the trigger table gives for a stage moment; 0 when none.
    static int talkIdFor(int worldId, int dungeonId, int stageId, StageTalkPendingTask task);
};
