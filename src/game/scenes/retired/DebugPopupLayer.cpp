/*
 * Puts a column of buttons over a dark veil and turns each press into a change of the save or into
 * a further popup. The whole-save actions run in two steps: confirm() notes the action in
 * pendingAction and opens a dialog with this layer as its delegate, and the dialog's answer comes
 * back to comPopupFeedback(), which runs what was noted. The stage grid and the number entries
 * open directly, without that step. Window, title, divider and buttons come from
 * DebugPopupSupport, which also handles closing.
 */
#include "game/scenes/retired/DebugPopupLayer.h"

#include "engine/core/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/UiSupport.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/SqlHelper.h"
#include "game/scenes/retired/DebugPopupSupport.h"
#include "game/scenes/retired/StageUnlockLayer.h"
#include "game/scenes/side/TextEditPopupLayer.h"

#include <functional>
#include <utility>

namespace {

constexpr uint8_t kVeilOpacity = 220;
constexpr float kTitleSize = 38.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kButtonTitleSize = 28.0f;
constexpr engine::Color3B kWhite{255, 255, 255};

/// Every id of the inclusive ranges, in order.
std::vector<int> idsOf(std::initializer_list<std::pair<int, int>> ranges) {
    // Both ends count: {1, 3} and {10, 10} give 1, 2, 3, 10. A range whose first id is above its
    // last adds nothing, and overlapping ranges would repeat ids.
    std::vector<int> ids;
    for (const auto& [first, last] : ranges) {
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

} // namespace

DebugPopupLayer* DebugPopupLayer::create() {
    auto* menu = new DebugPopupLayer();
    return engine::finishCreate(menu, menu->init());
}

bool DebugPopupLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kVeilOpacity);
    touchListener.enable();

    const engine::Size win = UiSupport::winSize();
    const DebugPopupSupport::Window window = DebugPopupSupport::addWindow(this, win.height * 6.9f / 7.0f);
    // Must be set before addMenuButtons(), which takes its width from this node and adds the
    // buttons to it.
    window_ = window.node;
    engine::Label* title = DebugPopupSupport::addTitle(window, "Debug dialog", kTitleSize);
    // Without a title the divider falls back to the top edge of the frame, since heightOf() then
    // gives 0.
    const float titleY = title ? title->getPositionY() : window.frame.height / 2.0f;
    const float dividerY = titleY - 1.3f * DebugPopupSupport::heightOf(title);
    DebugPopupSupport::addDivider(window, dividerY);
    addMenuButtons(dividerY);
    DebugPopupSupport::addCloseButton(window, this);
    return true;
}

void DebugPopupLayer::addMenuButtons(float dividerY) {
    const engine::Size size(2.0f / 3.0f * window_->getContentSize().width,
                            kButtonHeight * UiSupport::layoutFactor());
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"データを全削除", [this] { confirm(kDeleteAllData, "本当に削除しますか？"); }},
        {"ステージ解禁の調整",
         [this] {
             if (StageUnlockLayer* grid = StageUnlockLayer::create()) {
                 addChild(grid);
             }
         }},
        {"レベルの調整", [this] { openEntry(TextEditPopupLevel); }},
        {"金額の調整", [this] { openEntry(TextEditPopupMoney); }},
        {"アイテム全解禁", [this] { confirm(kUnlockAllItems, "本当にアイテムを全解禁しますか？"); }},
        {"スキル全解禁", [this] { confirm(kUnlockAllSkills, "本当にスキルを全解禁しますか？"); }},
    };
    // The first button's centre lies 7/12 of its height below the divider: at a height of 100 that
    // is about 58, which leaves a gap of about 8. The later ones follow at exactly one height, so
    // they touch.
    float y = dividerY - 7.0f / 12.0f * size.height;
    for (const auto& [title, action] : entries) {
        // The callback takes its own copy of the action, because `entries` is gone when this
        // method returns while the button lives on.
        engine::Button* button =
            DebugPopupSupport::makeStageButton(size, title, kButtonTitleSize, kWhite, [action = action] {
                UiSupport::playEffect("click.mp3");
                action();
            });
        button->setPosition(0.0f, y);
        window_->addChild(button);
        menuButtons.push_back(button);
        y -= size.height;
    }
}

void DebugPopupLayer::openEntry(TextEditPopupType type) {
    if (TextEditPopupLayer* entry = TextEditPopupLayer::create(type)) {
        entry->setName("entryPopup");
        addChild(entry);
    }
}

void DebugPopupLayer::confirm(int action, const char* message) {
    // Only one action can wait at a time: a further call replaces it. If no dialog can be made
    // nothing runs, because the action is started only from comPopupFeedback().
    pendingAction = action;
    if (ComPopupLayer* dialog = ComPopupLayer::create(ComPopupType::Confirm, message)) {
        dialog->setName("confirmDialog");
        dialog->setDelegate(this);
        addChild(dialog);
    }
}

void DebugPopupLayer::comPopupFeedback(bool ok) {
    // A refusal leaves the save untouched; pendingAction keeps its value until the next confirm().
    if (!ok) {
        return;
    }
    switch (pendingAction) {
    case kDeleteAllData:
        deleteAllData();
        break;
    case kUnlockAllItems:
        unlockAllItems();
        break;
    case kUnlockAllSkills:
        unlockAllSkills();
        break;
    default:
        break;
    }
}

void DebugPopupLayer::deleteAllData() {
    SqlHelper* helper = SqlHelper::getInstance();
    helper->createDB(DBType::Master);
    helper->createDB(DBType::User);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The dungeon index lives in the key-value store and not in the two databases, so it has to be
    // put back to 1 separately.
    store->setIntegerForKey(kDungeonIndexKey, 1);
    store->flush();
}

void DebugPopupLayer::unlockAllItems() {
    SqlConnectionScope keepFilesOpen; // every insert still commits by itself
    // Three inventories are filled from three lists, and the same number can stand in more than
    // one list: id 1 goes to each of them.
    for (int id : allItemWeaponIds()) {
        InventoryArtsController::insert(id);
    }
    for (int id : allItemArmourIds()) {
        InventoryProtectorController::insert(id);
    }
    for (int id : allItemSkillIds()) {
        InventorySkillController::insert(id);
    }
}

void DebugPopupLayer::unlockAllSkills() {
    SqlConnectionScope keepFilesOpen;
    for (int id : allSkillIds()) {
        InventorySkillController::insert(id);
    }
}

std::vector<int> DebugPopupLayer::allItemWeaponIds() {
    // The gaps are part of the list: 6 to 9 or 179 to 499, for example, are not inserted. Joining
    // two ranges would add the ids between them.
    return idsOf({{1, 5}, {10, 14}, {20, 23}, {30, 33}, {40, 43}, {50, 53}, {100, 178}, {500, 508}});
}

std::vector<int> DebugPopupLayer::allItemArmourIds() {
    // Ranges such as {113, 113} hold a single id. From 100 to 190 the ids left out are 111, 112,
    // 114, 134, 148, 149, 159, 162, 164, 165 and 169.
    return idsOf({{1, 4},
                  {10, 13},
                  {20, 23},
                  {30, 33},
                  {40, 43},
                  {50, 54},
                  {100, 110},
                  {113, 113},
                  {115, 133},
                  {135, 147},
                  {150, 158},
                  {160, 161},
                  {163, 163},
                  {166, 168},
                  {170, 190},
                  {300, 302}});
}

std::vector<int> DebugPopupLayer::allItemSkillIds() {
    return idsOf({{1, 4}, {10, 12}, {20, 21}, {30, 30}, {40, 40}, {50, 50}});
}

std::vector<int> DebugPopupLayer::allSkillIds() {
    // Goes to the same inventory as allItemSkillIds(), but neither list contains the other: 11 and
    // 12 are only there, 60 and 61 only here.
    return {1, 2, 3, 4, 10, 20, 21, 30, 40, 50, 60, 61};
}
