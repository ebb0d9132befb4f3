#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/stage/GameOverLayerDelegate.h"
#include "game/stage/PauseLayerDelegate.h"
#include "game/stage/SparkleRandom.h"
#include "game/stage/actors/SkillResultData.h"
#include "game/talk/MessageManager.h"
#include "game/talk/TutorialLayerDelegate.h"

#include <string>
#include <vector>

class CompleteBox;
class MessageManager;
class OxygenGauge;
class PauseLayer;
class SkillObject;
class SystemLayerDelegate;
class TalkLayerStage;
class TutorialLayer;

namespace engine {
class Button;
class Label;
class Node;
class Scale9Sprite;
class TableView;
} // namespace engine

/// The stage's HUD, a transparent layer over the whole window that stays put while the stage
/// follows the heroine: hit points, experience and level, the box meter with its sparkles, the
/// oxygen gauge, the stacked message windows, the pause button with its menu, the tutorial window
/// and the skill buttons with their running rows.
///
/// Pausing: a pause is posted and takes the engine at the loop's next pass; a resume is at once and
/// drops a pause still pending. The engine resumes only when no pausing overlay (menu or tutorial)
/// is open. Positions of skill buttons: 1 left, 2 right, 3 centre.
///
/// Running skills: one row per skill in effect, counted in play frames by updateSkillDuration and
/// shown in a table under the box meter; a row whose time is up is hidden in place until its margin
/// has passed, then removed and its button unlocked. Main thread only.
class SystemLayer : public engine::Layer,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate,
                    public PauseLayerDelegate,
                    public TutorialLayerDelegate,
                    public GameOverLayerDelegate {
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
    /// Tag of a running row's timer in its cell.
    static constexpr int kSkillTimerTag = 10;
    /// The door key's row.
    static constexpr int kSkillOtherDoorKey = -1;
    using SkillRows = std::vector<engine::RefPtr<SkillResultData>>;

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

    // Skill buttons and running skills. A position picks a button: 2 right, 3 centre, any other
    // value left.
    /// Places and builds the buttons for the three skill ids (-1: an empty slot): three buttons from
    /// world 3 on, two below it. Run at the end of every countdown; a repeat keeps one button a slot.
    virtual void setup(int leftSkillId, int rightSkillId, int centerSkillId);
    /// Makes the three skill buttons visible.
    virtual void showSkillButtons();
    virtual void hideSkillButtons();
    /// The skill button of a position.
    SkillObject* getSkillObject(int position) const;
    /// The touchable button of a position, or null for an empty slot.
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
    /// Opens a row for the skill of the button at `position`.
    virtual void showSkillDuration(int position);
    /// -1: the door key row, which never counts; other values open nothing.
    virtual void showOtherSkillDuration(int type);
    /// The first row of the skill starts its time again; its margin count goes on.
    virtual void extensionSkillDuration(int skillId);
    /// Closes the first row of the skill and unlocks its button; nothing when it has no row.
    virtual void removeSkillDuration(int skillId);
    /// One play frame of every timed row: the buttons' looks, the sweeps, the rows that end, and
    /// removeSkillInvoke for the timed effects whose time is up (every frame until the row goes).
    virtual void updateSkillDuration();
    /// Whether a row of the skill is open.
    bool hasSkillDuration(int skillId) const;

    // The running-skill table's source; its notifications keep their empty defaults.
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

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
    const SkillRows& getSkillRows() const { return skillRows_; }
    engine::TableView* getSkillTable() const { return skillTable_; }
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
    /// The button a row's position names when it is closed: 1..3, or none.
    SkillObject* unlockTargetAt(int position) const;
    SkillRows::iterator findSkillRow(int skillId);
    void appendSkillRow(SkillResultData* row);
    /// The grey square a row's timer sweeps over, drawn once off-screen and shared by every cell.
    engine::Texture* timerTexture(engine::Size size);
    void buildGauges();
    void buildSkillSide();
    void buildOverlays();
    void buildPauseAndLevel();
    engine::Label* addLabel(const std::string& text, float fontSize, engine::Vec2 position);
    /// Posts the engine's pause for the next pass, unless it is paused or one is pending.
    void postPause();
    /// Resumes at once (dropping a pending pause) unless a pausing overlay is still open.
    void resumeEngine();
    bool isPausingOverlayOpen() const;

    SystemLayerDelegate* delegate_ = nullptr;
    SkillObject* leftSkill_ = nullptr;   ///< child of the HUD
    SkillObject* rightSkill_ = nullptr;  ///< child of the HUD
    SkillObject* centerSkill_ = nullptr; ///< child of the HUD
    SkillRows skillRows_;
    engine::Size cellSize_;
    engine::TableView* skillTable_ = nullptr; ///< child of the HUD
    engine::RefPtr<engine::Texture> timerTexture_;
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
