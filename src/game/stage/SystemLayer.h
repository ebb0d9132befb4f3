#pragma once

#include "engine/core/Layer.h"
#include "game/stage/PauseLayerDelegate.h"
#include "game/stage/SparkleRandom.h"
#include "game/talk/MessageManager.h"
#include "game/talk/TutorialLayerDelegate.h"

#include <string>
#include <vector>

class CompleteBox;
class MessageManager;
class OxygenGauge;
class PauseLayer;
class SystemLayerDelegate;
class TalkLayerStage;
class TutorialLayer;

namespace engine {
class Button;
class Label;
class Node;
class Scale9Sprite;
} // namespace engine

/// The stage's HUD, a transparent layer over the whole window that stays put while the stage
/// follows the heroine: hit points, experience and level, the box meter with its sparkles, the
/// oxygen gauge, the stacked message windows, the pause button with its menu, the tutorial window
/// and the skill buttons with their running rows.
///
/// Pausing: a pause is posted and takes the engine at the loop's next pass; a resume is at once and
/// drops a pause still pending. The engine resumes only when no pausing overlay (menu or tutorial)
/// is open. Positions of skill buttons: 1 left, 2 right, 3 centre. Main thread only.
class SystemLayer : public engine::Layer, public PauseLayerDelegate, public TutorialLayerDelegate {
public:
    /// Colours of the hit point meter: yellow above a fifth, red at a fifth or below.
    static constexpr engine::Color3B kHpColour{255, 255, 0};
    static constexpr engine::Color3B kHpLowColour{255, 0, 0};
    static constexpr engine::Color3B kExColour{0, 255, 65};
    /// Music volume while the pause menu is up (when the setting is not 0).
    static constexpr float kPausedMusicVolume = 0.1f;
    /// Seconds a delayed rate waits (the sparkles' flight).
    static constexpr float kDelayedRateSeconds = 0.5f;

    /// One message window asked for: per entry a load type (0 picture file, 1 sheet frame), a
    /// picture and a text.
    struct MessageRecord {
        std::vector<int> types;
        std::vector<std::string> files;
        std::vector<std::string> texts;
    };
    /// One running skill row.
    struct SkillRow {
        int skillId = 0;
        int position = 0;  ///< 1..3, or 0 for the key row
        int frames = 0;    ///< frames counted so far
        int maxFrames = 0; ///< 0: no end by time
    };

    static SystemLayer* create();

    void setDelegate(SystemLayerDelegate* delegate) { delegate_ = delegate; }
    SystemLayerDelegate* getDelegate() const { return delegate_; }

    // Gauges and meters.
    virtual void updateLevel(int level);
    virtual void updateHp(int maxHp, int hp);
    /// Shows the hit point meter again after it was emptied.
    virtual void ableHpMeter();
    virtual void updateEx(int nextExp, int exp, int level);
    /// `rate` 0..1; `delayed` shows it after the box sparkles.
    virtual void updateCompRate(float rate, bool delayed);
    virtual void showBoxEffect();
    void removeBoxEffect(engine::Node* sparkle);
    /// The delayed rate's step: the meter shows `rate`.
    void applyCompRate(float rate);
    /// One frame of breathing; true when the air has run out.
    virtual bool updateOxygenGauge(bool inWater);
    virtual void restoreOxygenGauge(bool inWater);

    // Message windows: queued by showMesWindow, opened by the next updateMesWindow.
    virtual void showMesWindow(const std::vector<int>& types, const std::vector<std::string>& files,
                               const std::vector<std::string>& texts);
    virtual void updateMesWindow();

    // Pause.
    virtual void enablePauseButton();
    virtual void ablePauseButton();
    /// Pauses (`on`) or resumes the engine for the pause menu. Updates already running in this pass
    /// finish it.
    virtual void pauseGame(bool on);
    /// Pauses (`on`) or resumes the engine for the tutorial window showing `text`.
    virtual void pauseGameTutorial(bool on, const std::string& text);
    /// Ends the tutorial pause; the tutorial window calls this on its parent.
    virtual void resumeTutorial();
    /// Ends the pause of the in-stage talk overlay; that overlay calls this on its parent.
    virtual void resumeTalk();
    void preRetry() override;
    void retire() override;
    void resumeFromPauseMenu() override { pauseGame(false); }

    // Skill buttons and running skills.
    /// Builds the buttons for the three skill ids (-1: an empty slot).
    virtual void setup(int leftSkillId, int rightSkillId, int centerSkillId);
    /// Makes the three skill buttons visible.
    virtual void showSkillButtons();
    virtual void hideSkillButtons();
    /// The button of a position (1..3), or null.
    engine::Node* getSkillButton(int position) const;
    /// Whether the button was tapped since the last ask; clears it.
    virtual bool isUseLeftSkill();
    virtual bool isUseRightSkill();
    virtual bool isUseCenterSkill();
    virtual int getSkillId(int position) const;
    virtual bool getIsLock(int position) const;
    /// Locks a non-stacking skill's button; nothing for a stacking one.
    virtual void lockSkillButton(int position);
    /// True when a tap on the locked button is a second tap (the skill does not stack).
    virtual bool getIsCancel(int position) const;
    virtual void showSkillDuration(int position);
    /// -1: the door key row.
    virtual void showOtherSkillDuration(int type);
    virtual void extensionSkillDuration(int skillId);
    virtual void removeSkillDuration(int skillId);
    /// One frame of every running row; a row that runs out ends through removeSkillInvoke.
    virtual void updateSkillDuration();

    // What the HUD was last given, for checks and dumps.
    int getShownLevel() const { return level_; }
    int getShownMaxHp() const { return maxHp_; }
    int getShownHp() const { return hp_; }
    int getShownNextExp() const { return nextExp_; }
    int getShownExp() const { return exp_; }
    const std::vector<float>& getCompRates() const { return compRates_; }
    int getBoxEffectCount() const { return boxEffects_; }
    int getOxygenUpdateCount() const { return oxygenUpdates_; }
    const std::vector<MessageRecord>& getShownMessages() const { return shownMessages_; }
    int getMesWindowUpdateCount() const { return mesWindowUpdates_; }
    bool isPauseButtonEnabled() const { return pauseButtonEnabled_; }
    bool isPauseMenuShown() const { return pauseMenuShown_; }
    const std::string& getTutorialText() const { return tutorialText_; }
    const std::vector<SkillRow>& getSkillRows() const { return rows_; }
    engine::Scale9Sprite* getHpMeter() const { return hpMeter_; }
    engine::Scale9Sprite* getExMeter() const { return exMeter_; }
    engine::Label* getHpLabel() const { return hpValue_; }
    engine::Label* getExLabel() const { return exValue_; }
    engine::Button* getPauseButton() const { return pauseButton_; }
    PauseLayer* getPauseLayer() const { return pauseLayer_; }
    TutorialLayer* getTutorialLayer() const { return tutorial_; }
    TalkLayerStage* getTalkLayerStage() const { return talkStage_; }
    CompleteBox* getCompleteBox() const { return completeBox_; }
    OxygenGauge* getOxygenGauge() const { return oxygenGauge_; }
    MessageManager* getMessageManager() const { return messageManager_; }
    /// The gauges' width G.
    float getGaugeWidth() const { return gaugeWidth_; }

protected:
    SystemLayer() = default;
    bool init() override;
    /// Entering the running scene: music at its setting, the engine running, the overlays hidden.
    void onEnter() override;

private:
    struct SkillButton {
        engine::Node* node = nullptr; ///< child of the HUD
        int skillId = -1;
        bool stack = false;
        bool locked = false;
        bool tapped = false;
        int maxFrames = 0;
        int marginFrames = 0;
    };

    SkillButton* buttonAt(int position);
    const SkillButton* buttonAt(int position) const;
    bool takeTap(int position);
    void buildGauges();
    void buildOverlays();
    void buildPauseAndLevel();
    engine::Label* addLabel(const std::string& text, float fontSize, engine::Vec2 position);
    /// Posts the engine's pause for the next pass, unless it is paused or one is pending.
    void postPause();
    /// Resumes at once (dropping a pending pause) unless a pausing overlay is still open.
    void resumeEngine();
    bool isPausingOverlayOpen() const;
    bool onTouchBegan(engine::Vec2 point);

    SystemLayerDelegate* delegate_ = nullptr;
    SkillButton buttons_[3];
    std::vector<SkillRow> rows_;
    std::vector<MessageRecord> queuedMessages_;
    std::vector<MessageRecord> shownMessages_;
    int level_ = 0;
    int maxHp_ = 0;
    int hp_ = 0;
    int nextExp_ = 0;
    int exp_ = 0;
    std::vector<float> compRates_;
    int boxEffects_ = 0;
    int oxygenUpdates_ = 0;
    int mesWindowUpdates_ = 0;
    bool pauseButtonEnabled_ = true;
    bool pauseMenuShown_ = false;
    bool tutorialShown_ = false;
    /// Counts posted pauses; a resume moves it on, so a pause posted earlier finds it changed.
    unsigned pauseTicket_ = 0;
    bool pausePending_ = false;
    bool hpMeterDisabled_ = false;
    float gaugeWidth_ = 0;
    engine::Scale9Sprite* hpFrame_ = nullptr;
    engine::Scale9Sprite* hpMeter_ = nullptr;
    engine::Scale9Sprite* exMeter_ = nullptr;
    engine::Label* hpValue_ = nullptr;
    engine::Label* exValue_ = nullptr;
    engine::Label* levelValue_ = nullptr;
    engine::Button* pauseButton_ = nullptr;
    CompleteBox* completeBox_ = nullptr;
    OxygenGauge* oxygenGauge_ = nullptr;
    MessageManager* messageManager_ = nullptr;
    MessageQueue messageQueue_;
    PauseLayer* pauseLayer_ = nullptr;
    TutorialLayer* tutorial_ = nullptr;
    TalkLayerStage* talkStage_ = nullptr;
    std::string tutorialText_;
    SparkleRandom sparkleRandom_;
};
