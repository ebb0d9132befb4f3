#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/collection/PurchaseSelectPopupLayerDelegate.h"
#include "game/scenes/collection/SmithType.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

class TZButton;

/// The forge: raises a weapon's power level or an armour's defence level by one for gold
/// (rarity × level × 50 a step), showing the level and value before and after and the player's gold.
///
/// Its opener (the preparation screen, or the item detail popup) creates it hidden, adds it as a child
/// and shows it; it stays a hidden child after closing and can be shown again. A paid step stores the
/// gold and reports (type, new level) to the opener, which stores the level. Main thread only.
class SmithPopupLayer : public engine::LayerColor, public PurchaseSelectPopupLayerDelegate {
public:
    static constexpr uint8_t kOpacity = 230;
    static constexpr int kGoldPanelZ = 100;
    static constexpr int kGoldPerStep = 50;

    static SmithPopupLayer* create();
    bool init() override;

    /// Reports go to the preparation screen instead of the detail popup.
    void setPrepareFlg() { fromPrepare_ = true; }
    bool getPrepareFlg() const { return fromPrepare_; }

    /// What the last showPopup was given.
    struct Shown {
        SmithType type = SmithType::Arts;
        std::string name;
        int level = 0;
        int total = 0;
        int rarity = 0;
        int maxLevel = 0;
    };
    const Shown& getShown() const { return shown_; }
    /// `value`: the total before the step; `maxLevel`: the last level a step may reach.
    void showPopup(SmithType type, const std::string& name, int level, int value, int rarity, int maxLevel);
    /// The gold label shows the stored gold again.
    void updateMoney() override;
    /// The four numbers, the button title, the gold and the maximum-level rule.
    void updateDisplay();
    void checkMaxLevel();
    /// One forge step (the button's release).
    void forgeStep();

    int getGold() const { return gold_; }
    int getCost() const { return cost_; }
    int getLevel() const { return level_; }
    int getValue() const { return value_; }
    /// The price of the step from `level` at `rarity`; never negative.
    static int stepCost(int rarity, int level);

protected:
    SmithPopupLayer() : touchListener_(this) {}

private:
    void updateSmithMoney() { cost_ = stepCost(rarity_, level_); }
    void buildWindow(const std::string& name);
    void buildGoldPanel();
    engine::Label* addLabel(engine::Node* parent, const char* name, float size, engine::Vec2 at);
    void report();
    void onClose();

    int gold_ = 0;
    int cost_ = 0;
    int level_ = 0;
    int value_ = 0;
    SmithType type_ = SmithType::Arts;
    int rarity_ = 0;
    bool fromPrepare_ = false;
    Shown shown_;
    int maxLevel_ = 0;
    ModalTouchListener touchListener_;

    engine::Node* window_ = nullptr;
    engine::Node* goldPanel_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* typeLabel_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* valueLabel_ = nullptr;
    engine::Label* nextLevelLabel_ = nullptr;
    engine::Label* nextValueLabel_ = nullptr;
    engine::Label* goldLabel_ = nullptr;
    engine::Label* limitLabel_ = nullptr;
    TZButton* forgeButton_ = nullptr;
};
