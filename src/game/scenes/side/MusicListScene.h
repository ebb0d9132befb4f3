#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/TalkLayerDelegate.h"

namespace engine {
class Scene;
} // namespace engine

/// The music room: a button per unlocked track in a two-column grid; a tap opens the player over the
/// list. Progress is read once when the list is built, so a new unlock shows next time. Entering
/// silences the music; the back button and the back key return to the picture book (a playing track
/// goes on there). Main thread only.
class MusicListScene : public engine::LayerColor, public TalkLayerDelegate, public MoviePopupLayerDelegate {
public:
    /// The grid's cell of one track button.
    struct TrackCell {
        const char* key; ///< title and name key, also the button's name
        int track;       ///< the player's track number
        int row;         ///< 1 (top) .. 7
        bool right;      ///< right column
    };

    static engine::Scene* createScene();
    static MusicListScene* create();
    bool init() override;

    /// The music room opens no talk.
    void callbackTalkLayer(int talkId) override;

    /// Whether `cell` is listed for the dungeon of the furthest progress and the finished worlds.
    static bool isListed(const TrackCell& cell, int maxDungeon, int clearedWorlds);

protected:
    MusicListScene() = default;

private:
    void addBackButton();
    void addTitle();
    void addTrackButtons();
    void addTrackButton(const TrackCell& cell);
    void openPlayer(int track);
    void leave();
};
