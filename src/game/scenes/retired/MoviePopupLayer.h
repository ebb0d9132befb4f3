#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Ref.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

class MoviePopupLayerDelegate;

namespace engine {
class Label;
class Scene;
} // namespace engine

/// The reward popup: grants gold and continue tickets when shown, tells its owner the new totals,
/// and on closing goes on as its mode says. It swallows every touch while open. The delegate is not
/// owned; when it is also a node, the popup tells it nothing once that node is gone or going. Main
/// thread only.
class MoviePopupLayer : public engine::LayerColor {
public:
    /// What closing does.
    enum Mode { kModeGacha = 0, kModeShortageNotice = 1, kModeTitleShop = 2, kModeGameOverContinue = 3 };
    /// The z-order an opener adds the popup at.
    static constexpr int kOpenerZ = 10;
    /// The reward every opener grants in gold.
    static constexpr int kGoldReward = 3000;

    static MoviePopupLayer* create();
    /// A new scene holding a new popup, not shown.
    static engine::Scene* createScene();
    /// What an opener does: a new popup added to `owner` at kOpenerZ with the reward, the text of
    /// "STAGE_GET_MESSAGE" filled with `rewardText`, the mode and the delegate, then shown.
    static MoviePopupLayer* openOn(engine::Node* owner, int gold, int tickets, const std::string& rewardText,
                                   int mode, MoviePopupLayerDelegate* delegate);
    /// "%dG" of `gold`, as the gold rewards are named in the message.
    static std::string goldText(int gold);

    ~MoviePopupLayer() override;
    bool init() override;

    virtual MoviePopupLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(MoviePopupLayerDelegate* delegate);

    void setMessage(const std::string& message) { message_ = message; }
    const std::string& getMessage() const { return message_; }
    void setGoldReward(int gold) { goldReward_ = gold; }
    void setTicketReward(int tickets) { ticketReward_ = tickets; }
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }

    /// Builds the window, grants the reward and reports the totals.
    void show();
    /// Reads the tickets and the gold and tells the delegate: tickets, gold, then the refresh.
    void setTicketMoney();
    /// The OK and close action.
    void closeMoviePopup();
    void closeSelectPopup();
    void gameOverContinue();

protected:
    MoviePopupLayer() : touchListener_(this) {}

private:
    /// The delegate, or null when its node has died or is being destroyed.
    MoviePopupLayerDelegate* liveDelegate() const;
    void addButtons(const engine::Size& frame);

    MoviePopupLayerDelegate* delegate_ = nullptr;
    /// The delegate's own node, when it is one, so a call never reaches an owner that is gone.
    engine::WeakPtr<engine::Ref> delegateOwner_;
    bool delegateIsRef_ = false;
    std::string message_;
    int goldReward_ = 0;
    int ticketReward_ = 0;
    int mode_ = kModeGacha;
    ModalTouchListener touchListener_;
    engine::Node* window_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
};
