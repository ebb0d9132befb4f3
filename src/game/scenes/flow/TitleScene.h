#pragma once

#include "engine/core/LayerColor.h"
#include "game/app/ComPopupLayerDelegate.h"
#include "game/scenes/side/EventCheckDelegate.h"
#include "game/talk/TalkLayerDelegate.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class Scene;
} // namespace engine
class EventCheckManager;

/// The title screen, the hub of the game: its picture, the start button, the menu row, the world
/// button once a world is cleared, the credit line and the event banner. Building it grants the daily
/// login bonus. On a device in another language it shows a notice in place of the start button, the
/// menu and the banner. Every element is built once and owned by the node tree. Main thread only.
class TitleScene : public engine::LayerColor,
                   public TalkLayerDelegate,
                   public EventCheckDelegate,
                   public ComPopupLayerDelegate {
public:
    /// Store keys of the login bonus: bonuses granted so far, and the Unix seconds of the last bonus
    /// (or of the first title visit).
    static constexpr const char* kLoginDaysKey = "LOGIN_DAYS";
    static constexpr const char* kLastLoginDayKey = "LAST_LOGIN_DAY";
    /// A bonus needs strictly more than this many seconds since the last one.
    static constexpr int64_t kLoginPeriodSeconds = 86400;
    static constexpr const char* kNoticeText =
        "This application doesn't correspond to anything but Japanese. Please make the linguistic setting "
        "of setting Japanese and restart application.";

    /// A new scene holding a new title; asks the game service to sign in each time. The flag is ignored.
    static engine::Scene* createScene(bool unused);
    static TitleScene* create();
    bool init() override;

    /// The title opens no talk.
    void callbackTalkLayer(int talkId) override;
    /// An id of 1 or more slides in the event banner; 0 or less does nothing.
    void callbackEventCheck(int eventId) override;
    /// Either answer only closes the dialog, which closes itself.
    void comPopupFeedback(bool ok) override;
    /// True when `lastLoginTime` (Unix seconds) is not 0 and the clock is more than a day past it.
    virtual bool isOneDayCourse(int64_t lastLoginTime);

    /// The gold a bonus grants: n counts the bonuses including this one.
    static int bonusFor(int n);

protected:
    TitleScene() = default;
    ~TitleScene() override;

private:
    // Phases of the build.
    void addPictures();
    engine::Button* makeStartButton();
    engine::Button* addWorldButton(engine::Button* startButton);
    void addStartMarker(engine::Button* startButton);
    void addMenuRow(float rowY, float side);
    void addCreditLine();
    void startEventCheck();
    void addNotice();
    void grantLoginBonus();

    // Button actions.
    void onStartTouched();
    void onWorldTouched();
    void onRankingTouched();
    void onBookTouched();
    void onGachaTouched();
    void onShopTouched();
    void onOtherTouched();

    /// Kept only to detach from it; it lives on until its reply is handled.
    std::shared_ptr<EventCheckManager> eventCheckManager_;
    /// Cleared worlds counted when the title was built; the world button hands it on.
    int clearedWorlds_ = 0;
};
