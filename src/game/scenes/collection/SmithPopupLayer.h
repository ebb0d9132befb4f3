#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/collection/SmithType.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

/// Stand-in until the forge is built: a veil that swallows every touch and closes on a tap, keeping
/// what it was shown with. Main thread only.
class SmithPopupLayer : public engine::LayerColor {
public:
    /// What showPopup was given.
    struct Shown {
        SmithType type = SmithType::Arts;
        std::string name;
        int level = 0;
        int total = 0;
        int rarity = 0;
        int maxLevel = 0;
    };

    static SmithPopupLayer* create();
    bool init() override;

    /// Upgrades are reported to the preparation screen below.
    void setPrepareFlg() { prepareFlg_ = true; }
    bool getPrepareFlg() const { return prepareFlg_; }
    void showPopup(SmithType type, const std::string& name, int level, int total, int rarity, int maxLevel);
    bool isShown() const { return shown_; }
    const Shown& getShown() const { return values_; }

protected:
    SmithPopupLayer() : touchGuard_(this) {}

private:
    ModalTouchListener touchGuard_;
    bool prepareFlg_ = false;
    bool shown_ = false;
    Shown values_;
};
