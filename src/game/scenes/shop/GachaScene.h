#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Ref.h"
#include "game/scenes/shop/ChargesPopupLayerDelegate.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/TalkLayerDelegate.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Scene;
} // namespace engine
class TZButton;

/// The gacha menu: the player's gold and tickets, a message and the draw buttons the save can pay
/// for. Opened from the title or the preparation screen and leads back to it. Main thread only.
class GachaScene : public engine::LayerColor,
                   public TalkLayerDelegate,
                   public MoviePopupLayerDelegate,
                   public ChargesPopupLayerDelegate {
public:
    static constexpr int kNormalPrice = 3000;
    static constexpr int kPremiumPrice = 30000;

    /// The gacha menu; kind 0 is the normal gacha, 1 or more an event gacha; `fromPrepare` leads its
    /// way back to the preparation screen.
    static engine::Scene* createScene(int kind, bool fromPrepare);
    /// The normal gacha opened from the title.
    static engine::Scene* createScene();
    static GachaScene* create();
    bool init() override;

    void setup(int kind);
    /// The gacha is open: an event kind, or stage 4 of dungeon 1 of world 1 cleared.
    static bool isGacha(int kind);
    /// Buttons on or off; off drops the touch blocker, on adds one when there is none.
    void setLayerTouchEnable(bool enable);

    void callbackTalkLayer(int talkId) override;
    /// Shows `gold` in the gold label only.
    void setGold(int gold) override;
    void nextScene();
    /// The reward of a watched video: 3000 gold in the reward popup, which closes into a new menu.
    void onSuccessCallback();

    void setParentTypeGacha(int parent) { parentTypeGacha_ = parent; }
    int getParentTypeGacha() const { return parentTypeGacha_; }
    int getKind() const { return kind_; }
    const std::string& getMessageKey() const { return messageKey_; }

protected:
    GachaScene() = default;
    ~GachaScene() override;

private:
    void addBackButton();
    void addBackground();
    void addLabels();
    void addMessage();
    void addDrawButtons();
    void openIntroTalk();
    bool openTalk(int talkId);
    void refreshLabels();
    void onDraw(bool ticket, int drawType);
    void leave();
    void dropBlocker();

    int kind_ = 0;
    int parentTypeGacha_ = 0;
    int gold_ = 0;
    int tickets_ = 0;
    bool premiumUnaffordable_ = false;
    bool nothingAffordable_ = false;
    bool leaving_ = false;
    std::string messageKey_;
    engine::Label* goldLabel_ = nullptr;
    engine::Label* ticketLabel_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> blocker_;
};
