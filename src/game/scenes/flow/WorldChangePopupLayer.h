#pragma once

#include "engine/core/LayerColor.h"
#include "game/app/ComPopupLayerDelegate.h"
#include "game/talk/ModalTouchListener.h"
#include "game/talk/TalkLayerDelegate.h"

namespace engine {
class Button;
} // namespace engine

/// The world change popup over the title: a button per world (world 3 announced and locked), a
/// marker at the current world and a cancel button. A confirmed choice stores the world, sends
/// dungeon selection back to dungeon 1, sets the character of that world, plays the world's
/// introduction talk while no talk of it has been seen, and rebuilds the title. It takes every touch
/// while it is open. Main thread only.
class WorldChangePopupLayer : public engine::LayerColor,
                              public ComPopupLayerDelegate,
                              public TalkLayerDelegate {
public:
    /// The world introduction: talk 201, recorded under world 0.
    static constexpr int kIntroductionTalkWorld = 0;
    static constexpr int kIntroductionTalkId = 201;
    static constexpr float kCloseSquashSeconds = 0.05f;

    /// A popup built for `clearedWorlds` cleared worlds; the caller adds it (the title: z 900).
    static WorldChangePopupLayer* createLayer(int clearedWorlds);
    static WorldChangePopupLayer* create();
    bool init() override;
    void setup(int clearedWorlds);

    /// The confirmation's answer: false keeps the popup open; true stores the choice.
    void comPopupFeedback(bool ok) override;
    /// The introduction talk has ended: the music comes back and a new title opens.
    void callbackTalkLayer(int talkId) override;

    /// The world of the world button pressed last; 0 until one is pressed.
    int getSelectedWorld() const { return selectedWorld; }
    /// The node every element of the window hangs from, placed at the screen centre.
    engine::Node* getContainer() const { return container_; }

protected:
    WorldChangePopupLayer() : touchListener(this) {}

private:
    engine::Button* addWorldButton(int world, float y, const std::string& title);
    void addCurrentWorldMarker(engine::Button* const worlds[3]);
    void addCancelButton();
    void onWorldTouched(int world);
    void onCancelTouched();
    void openTitle();

    /// Claims every touch while the popup lives; unregistered when it goes.
    ModalTouchListener touchListener;
    int selectedWorld = 0;
    engine::Node* container_ = nullptr;
};
