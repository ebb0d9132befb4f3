#pragma once

#include "engine/core/Layer.h"

#include <string>
#include <vector>

class SystemLayerDelegate;
class TutorialLayer;

namespace engine {
class EventListenerTouchOneByOne;
class Node;
} // namespace engine

/// The stage's HUD. This form keeps what the stage hands it (gauges, rates, message windows, running
/// skill rows) without drawing gauges, and offers three plain skill buttons along the bottom edge.
/// Positions of skill buttons: 1 left, 2 right, 3 centre. Main thread only.
class SystemLayer : public engine::Layer {
public:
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
    virtual void updateEx(int nextExp, int exp, int level);
    /// `rate` 0..1; `delayed` shows it after the box sparkles.
    virtual void updateCompRate(float rate, bool delayed);
    virtual void showBoxEffect();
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
    virtual void preRetry();
    virtual void retire();

    // Skill buttons and running skills.
    /// Builds the buttons for the three skill ids (-1: an empty slot).
    virtual void setup(int leftSkillId, int rightSkillId, int centerSkillId);
    /// Makes the three skill buttons visible.
    virtual void showSkillButtons();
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

protected:
    SystemLayer() = default;
    bool init() override;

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
    void setEnginePaused(bool on);
    /// The HUD's own tutorial window (made by create, so that subclasses bring their own).
    void addTutorialWindow();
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
    int oxygenFrames_ = 0;
    int mesWindowUpdates_ = 0;
    bool pauseButtonEnabled_ = true;
    bool pauseMenuShown_ = false;
    TutorialLayer* tutorial_ = nullptr; ///< a child
    std::string tutorialText_;
};
