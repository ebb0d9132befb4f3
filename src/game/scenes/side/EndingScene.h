#pragma once

#include "engine/core/Layer.h"
#include "game/app/ComPopupLayerDelegate.h"
#include "game/stage/RunResultValues.h"

#include <vector>

namespace engine {
class Label;
class LayerColor;
class Scene;
} // namespace engine
class EndingBackground;
class PlayerObject;
class TZButton;

/// The playable credits: the roll of staff labels rises while the heroine falls through it; steered
/// left and right she lands on labels and breaks them with her blows. At 88.5 s, or at a skip, the
/// roll ends: the world's clear is reported, the next world announced (worlds 1 and 2, with a review
/// request after world 1) and the result screen follows with the run's values unchanged. The back
/// key is ignored. Main thread only.
class EndingScene : public engine::Layer, public ComPopupLayerDelegate {
public:
    /// Hit points of the labels, kept in their tags.
    static constexpr int kTopTitleHits = 5;
    static constexpr int kRowLabelHits = 2;
    static constexpr int kTheEndHits = 999;

    static engine::Scene* createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                      std::vector<InventoryArtsData> arts,
                                      std::vector<InventoryProtectorData> protectors,
                                      std::vector<MoneyData> money,
                                      std::vector<InventoryOopartsData> ooparts);
    static EndingScene* create();
    bool init() override;

    void saveResultData(float rateBefore, float rateAfter, std::vector<int> skillIds,
                        std::vector<InventoryArtsData> arts, std::vector<InventoryProtectorData> protectors,
                        std::vector<MoneyData> money, std::vector<InventoryOopartsData> ooparts);
    /// Starts the roll: the per-frame update, her costume change and the controls (on the scene).
    void startEnding();
    /// Ends the roll; runs once.
    void endEnding();
    /// Stops the music and opens the result screen with the run's values.
    void showResult();
    void comPopupFeedback(bool ok) override;

    void update(float dt) override;

    // For the checks of the roll.
    double getElapsed() const { return elapsed_; }
    PlayerObject* getHeroine() const { return heroine_; }
    EndingBackground* getBackdrop() const { return backdrop_; }
    const std::vector<engine::Label*>& getLabels() const { return labels_; }
    engine::Node* getControls() const { return controls_; }
    engine::LayerColor* getOverlay() const { return overlay_; }
    TZButton* getLeftButton() const { return leftButton_; }
    TZButton* getRightButton() const { return rightButton_; }
    bool isLeftHeld() const { return leftHeld_; }
    bool isRightHeld() const { return rightHeld_; }
    bool isEnded() const { return ended_; }
    const RunResultValues& getValues() const { return values_; }

protected:
    EndingScene();

private:
    void addLabels();
    engine::Label* addRollLabel(const std::string& text, float fontSize, int outline, int hits);
    void addRow(size_t index, const std::string& title, const std::string& names, int positionType);
    TZButton* addSteeringButton(const char* name, float x, bool mirrored, bool& held);
    /// The labels under her contact point take her blows; true when she stands on one.
    bool hitLabels(engine::Vec2 heroine, float frameHeight);
    void showEndPopups(int worldId);
    /// The time marks: the rise (and the backdrop while she moves), the end of steering, the end.
    void applyTime(int speed, bool heroineMoves);

    const float riseEnd_;
    const float endTime_;
    RunResultValues values_;
    TZButton* leftButton_ = nullptr;
    TZButton* rightButton_ = nullptr;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    std::vector<engine::Label*> labels_;
    EndingBackground* backdrop_ = nullptr;
    PlayerObject* heroine_ = nullptr;
    double elapsed_ = 0.0;
    engine::Node* controls_ = nullptr;
    engine::LayerColor* overlay_ = nullptr;
    bool ended_ = false;
};
