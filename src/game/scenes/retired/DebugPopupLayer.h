#pragma once

#include "engine/core/LayerColor.h"
#include "game/app/ComPopupLayerDelegate.h"
#include "game/scenes/side/TextEditPopupType.h"
#include "game/talk/ModalTouchListener.h"

#include <vector>

namespace engine {
class Button;
} // namespace engine

/// The developer's menu that rewrites the save directly: wipe all data, jump to a stage, and unlock
/// fixed lists of items or skills. The three whole-save actions ask in the common dialog first. No
/// screen opens it; whoever does adds it as a child. It takes every touch while open, and the popups
/// it opens are its children. Main thread only.
class DebugPopupLayer : public engine::LayerColor, public ComPopupLayerDelegate {
public:
    enum PendingAction { kDeleteAllData = 0, kUnlockAllItems = 1, kUnlockAllSkills = 2 };
    static constexpr const char* kDungeonIndexKey = "USER_DEFAULT_DUNGEON_INDEX";

    static DebugPopupLayer* create();
    bool init() override;

    /// The confirmation's answer: true runs the pending action.
    void comPopupFeedback(bool ok) override;

    int getPendingAction() const { return pendingAction; }
    /// The six menu buttons, top to bottom.
    const std::vector<engine::Button*>& getMenuButtons() const { return menuButtons; }

    /// The ids that "unlock all items" passes to each inventory, in order.
    static std::vector<int> allItemWeaponIds();
    static std::vector<int> allItemArmourIds();
    static std::vector<int> allItemSkillIds();
    /// The ids that "unlock all skills" passes, in order.
    static std::vector<int> allSkillIds();

protected:
    DebugPopupLayer() : touchListener(this) {}

private:
    void addMenuButtons(float dividerY);
    /// The number entry for the level or the gold, as a child.
    void openEntry(TextEditPopupType type);
    void confirm(int action, const char* message);
    void deleteAllData();
    void unlockAllItems();
    void unlockAllSkills();

    ModalTouchListener touchListener;
    engine::Node* window_ = nullptr;
    std::vector<engine::Button*> menuButtons;
    int pendingAction = kDeleteAllData;
};
