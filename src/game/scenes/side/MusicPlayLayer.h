#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/side/MusicPlayDelegate.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

namespace engine {
class Button;
class Label;
class Node;
class Ref;
class Scene;
} // namespace engine

/// One track of the music room, over a veil that swallows every touch: the track's name, a
/// play/pause button and a close button. The track plays once on the music channel; the player
/// itself ends it after the track's fixed length of playback, paused time not counted. Closing stops
/// the music. Main thread only.
class MusicPlayLayer : public engine::LayerColor {
public:
    /// One row of the track table; an unknown track is {"", "", 0}.
    struct Track {
        const char* nameKey;
        const char* file;
        float seconds;
    };
    static constexpr int kTrackCount = 14;

    static MusicPlayLayer* create();
    /// A scene holding a new player as its only child (no screen uses it).
    static engine::Scene* createScene();
    bool init() override;

    /// Track `track` (1..14) of the table; anything else is the empty track.
    static Track trackFor(int track);

    /// Fills the track and builds the popup. Once, right after create().
    void show(int track);

    /// The volume slider handler shared with the settings popup: the value of the panel's child
    /// with tag 1 becomes the sound volume. Bound to nothing here.
    void valueChanged(engine::Ref* sender, int event);

    virtual MusicPlayDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(MusicPlayDelegate* delegate) { delegate_ = delegate; }

    bool isPlaying() const { return playing_; }
    /// Seconds of this playback counted so far (paused time excluded).
    double getPlayedSeconds() const { return playedSeconds_; }
    engine::Button* getPlayButton() const { return playButton_; }
    engine::Button* getCloseButton() const { return closeButton_; }
    const std::string& getTrackName() const { return trackName_; }
    const std::string& getTrackFile() const { return trackFile_; }
    float getTrackLength() const { return trackLength_; }

    void update(float dt) override;

    /// The stop button's handler. The popup places no stop button, so only a caller reaches it:
    /// while a track is playing it asks the audio manager for a 1 s fade-out with release (which
    /// plays nothing the manager did not start, so nothing audible), stops the music (data kept),
    /// shows play on the play button and ends the end-of-track count without its end handling.
    void onStopTouched();

protected:
    MusicPlayLayer() : touchListener_(this) {}

private:
    void onPlayTouched();
    void endOfTrack();
    void onCloseTouched();

    MusicPlayDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* panel_ = nullptr;
    float margin_ = 0.0f;
    engine::Label* titleLabel_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    bool playing_ = false;
    /// A playback's count is running (suspended while paused).
    bool counting_ = false;
    bool countSuspended_ = false;
    double playedSeconds_ = 0.0;
    std::string trackName_;
    std::string trackFile_;
    float trackLength_ = 0.0f;
};
