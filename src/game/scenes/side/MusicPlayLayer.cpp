/*
 * Plays one music track in a modal panel with a play and pause button. show() must follow
 * create(), because it builds the panel and chooses the track that the button handlers and
 * update() work on. The end of a track is found by adding up frame times against the length in the
 * table, not by asking the audio engine. Three flags carry the state: playing_ stays set through a
 * pause, counting_ marks a playback whose end is awaited, and countSuspended_ freezes its count.
 */
#include "game/scenes/side/MusicPlayLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/scenes/retired/AudioManager.h"

namespace {

// The alpha of 240 out of 255 leaves the list behind only faintly visible.
constexpr engine::Color4B kVeilColour{0, 16, 0, 240};
constexpr const char* kPlayPicture = "music_play.png";
constexpr const char* kPausePicture = "music_pause.png";
constexpr float kPanelHeightShare = 0.5f;
constexpr float kFrameInset = 30.0f;
constexpr float kMargin = 10.0f;
constexpr float kTitleSize = 42.0f;
constexpr float kNameSize = 42.0f;
/// The play button's drop below the frame's twentieth, in points (not scaled by the layout factor).
constexpr float kPlayButtonDrop = 100.0f;
constexpr float kPlayButtonScale = 0.5f;
constexpr int kVolumeSliderTag = 1;

// The position in the table is the track number minus one, so the order must agree with the
// numbers the track list passes in: track 4 is the fourth entry, MUSIC_GACHA. The last value is
// the length in seconds at which update() ends the playback; one that is too small would cut the
// music off.
constexpr MusicPlayLayer::Track kTracks[MusicPlayLayer::kTrackCount] = {
    {"MUSIC_OP", "op.mp3", 85.0f},
    {"MUSIC_TITLE", "title.mp3", 60.0f},
    {"MUSIC_SELECTED", "selected.mp3", 59.0f},
    {"MUSIC_GACHA", "gacha.mp3", 61.0f},
    {"MUSIC_STAGE1", "stage_1.mp3", 53.0f},
    {"MUSIC_STAGE2", "stage_2.mp3", 61.0f},
    {"MUSIC_STAGE3", "stage_3.mp3", 72.0f},
    {"MUSIC_STAGE4", "stage_4.mp3", 59.0f},
    {"MUSIC_STAGE5", "stage_5.mp3", 61.0f},
    {"MUSIC_STAGE6", "stage_6.mp3", 64.0f},
    {"MUSIC_STAGE7", "stage_7.mp3", 54.0f},
    {"MUSIC_ED", "ed.mp3", 197.0f},
    {"MUSIC_OP2", "op2.mp3", 75.0f},
    {"MUSIC_GACHA2", "gacha2.mp3", 45.0f},
};

engine::AudioEngine& audio() {
    return *engine::AudioEngine::getInstance();
}

} // namespace

MusicPlayLayer* MusicPlayLayer::create() {
    auto* layer = new MusicPlayLayer();
    return engine::finishCreate(layer, layer->init());
}

engine::Scene* MusicPlayLayer::createScene() {
    return UiSupport::sceneWithLayer<MusicPlayLayer>();
}

bool MusicPlayLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    // Modal: the list below cannot be touched while the player is up.
    touchListener_.enable();
    return true;
}

// Turns a track number, counted from 1, into its table entry. A number outside the table gives
// empty strings and a length of 0 instead of an out-of-range read, and the callers' checks for
// empty text rest on that.
MusicPlayLayer::Track MusicPlayLayer::trackFor(int track) {
    if (track < 1 || track > kTrackCount) {
        ENGINE_LOG_WARN("music", "track %d is not in the music room: nothing plays", track);
        return {"", "", 0.0f};
    }
    return kTracks[track - 1];
}

// Builds the panel and loads the track's data, but starts no music; that waits for the play
// button. Call it once per player: a second call would add another panel on top of the first.
void MusicPlayLayer::show(int track) {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    margin_ = kMargin * a;
    playing_ = false;

    // Everything is placed from the window centre, the panel's origin.
    panel_ = engine::Node::create();
    panel_->setName("panel");
    panel_->setPosition(win.width / 2.0f, win.height / 2.0f);
    panel_->setContentSize(engine::Size(win.width, kPanelHeightShare * win.height));
    addChild(panel_);
    const engine::Size panelSize = panel_->getContentSize();

    // Child positions below are offsets from the centre. With a window of 640 by 960 and a layout
    // factor of 1, the panel is 640 by 480 and the frame 610 by 450; the title's top edge then
    // lies at 195, the track name at 90 and the play button at -77.5.
    const engine::Size frameSize(panelSize.width - kFrameInset * a, panelSize.height - kFrameInset * a);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        panel_->addChild(frame);
    }

    if ((titleLabel_ = engine::Label::createWithTTF(LocalizedString("MUSICPLAYER_TITLE", ""),
                                                    UiSupport::kFont, kTitleSize * a))) {
        titleLabel_->setName("title");
        titleLabel_->setAnchorPoint({0.5f, 1.0f});
        titleLabel_->setPosition(0.0f, frameSize.height / 2.0f - 3.0f * margin_);
        panel_->addChild(titleLabel_);
    }

    closeButton_ = engine::Button::create("btn_cancel.png");
    closeButton_->setName("closeButton");
    const engine::Size closeSize = closeButton_->getContentSize();
    // Half the button's own size is taken off so that it sits inside the panel's upper right
    // corner.
    closeButton_->setPosition(panelSize.width / 2.0f - closeSize.width / 2.0f,
                              panelSize.height / 2.0f - closeSize.height / 2.0f);
    UiSupport::onRelease(closeButton_, [this] { onCloseTouched(); });
    panel_->addChild(closeButton_);

    const Track entry = trackFor(track);
    // An unknown track has an empty key, which is not looked up; its name label stays blank.
    trackName_ = entry.nameKey[0] ? LocalizedString(entry.nameKey) : "";
    trackFile_ = entry.file;
    trackLength_ = entry.seconds;
    ENGINE_LOG_DEBUG("music", "Music Name: %s", trackName_.c_str());
    ENGINE_LOG_DEBUG("music", "Music Key: %s", trackFile_.c_str());

    if (auto* name = engine::Label::createWithTTF(trackName_, UiSupport::kFont, kNameSize * a)) {
        name->setName("trackName");
        name->setPosition(0.0f, frameSize.height / 5.0f);
        panel_->addChild(name);
    }

    playButton_ = engine::Button::create(kPlayPicture);
    playButton_->setName("playButton");
    playButton_->setPosition(0.0f, frameSize.height / 20.0f - kPlayButtonDrop);
    playButton_->setScale(kPlayButtonScale);
    UiSupport::onRelease(playButton_, [this] { onPlayTouched(); });
    panel_->addChild(playButton_);

    // The end-of-track count runs in this layer's update; removing the layer ends it unhandled.
    scheduleUpdate();
}

// One button serves three cases. Sounding music is paused; otherwise playing_ tells a paused
// track, which resumes, from a stopped one, which starts from the beginning. Pausing must
// therefore leave playing_ set, or the next tap would restart the track.
void MusicPlayLayer::onPlayTouched() {
    if (audio().isBackgroundMusicPlaying()) {
        audio().pauseBackgroundMusic();
        playButton_->loadTextureNormal(kPlayPicture);
        // The seconds counted so far are kept. A 60 second track paused at 20 still has 40 to run
        // after the resume, however long the pause was.
        countSuspended_ = true;
        return;
    }
    if (playing_) {
        audio().resumeBackgroundMusic();
    } else {
        // With no file nothing is played, yet the count still starts. The length is 0 then, so the
        // next update ends the playback and brings the play picture back.
        if (!trackFile_.empty()) {
            audio().playBackgroundMusic(trackFile_, false);
        }
        // One count per playback: it starts here and a resume continues it.
        playedSeconds_ = 0.0;
        counting_ = true;
    }
    playButton_->loadTextureNormal(kPausePicture);
    playing_ = true;
    countSuspended_ = false;
}

// Advances the count by one frame while a track is running. Before the first tap, during a pause
// and after the end it returns early, so that time is not counted.
void MusicPlayLayer::update(float dt) {
    if (!counting_ || countSuspended_) {
        return;
    }
    playedSeconds_ += dt;
    // Frame steps add up in binary fractions: allow a hair so 197 s ends on the frame of 197 s.
    constexpr double kTolerance = 1e-6;
    if (playedSeconds_ + kTolerance >= trackLength_) {
        endOfTrack();
    }
}

// Returns the player to its stopped state. With playing_ cleared, the next tap starts the same
// track again with a count of zero; with counting_ cleared, update() cannot end the same playback
// twice.
void MusicPlayLayer::endOfTrack() {
    counting_ = false;
    countSuspended_ = false;
    playButton_->loadTextureNormal(kPlayPicture);
    audio().stopBackgroundMusic(false);
    playing_ = false;
}

void MusicPlayLayer::onStopTouched() {
    if (!playing_) {
        return;
    }
    constexpr float kStopFadeSeconds = 1.0f;
    AudioManager::getInstance()->stopBgm(kStopFadeSeconds, true);
    audio().stopBackgroundMusic(false);
    if (playButton_) {
        playButton_->loadTextureNormal(kPlayPicture);
    }
    playing_ = false;
    counting_ = false;
    countSuspended_ = false;
}

void MusicPlayLayer::onCloseTouched() {
    UiSupport::playEffect("cancel.mp3");
    // The music is stopped explicitly because removing the layer ends only the count, and the
    // audio engine is shared with the rest of the game.
    audio().stopBackgroundMusic(false);
    counting_ = false;
    removeFromParent();
}

void MusicPlayLayer::valueChanged(engine::Ref* /*sender*/, int /*event*/) {
    if (!panel_) {
        return;
    }
    if (auto* slider = dynamic_cast<engine::Slider*>(panel_->getChildByTag(kVolumeSliderTag))) {
        UiSupport::applySoundVolume(slider->getValue());
    }
}
