/*
 * Gives the collection tests a launched game, direct SQL access to the save and master databases,
 * and shortcuts to open an item grid and inspect its nodes. Tests write their save rows first and
 * open the grid afterwards, then find cells by item id and labels by node name. The lookups search
 * below a given root, so equal names elsewhere on the screen don't interfere.
 */
#pragma once

#include "engine/core/TemplateFiller.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/SqlConnection.h"
#include "game/data/UserDataController.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/flow/FlowTestSupport.h"

#include <string>

/// A launched game on a fresh save with helpers to write save rows and open the collection screens.
class CollectionTest : public FlowTest {
protected:
    void SetUp() override { launch("ja"); }

    static void userSql(const std::string& sql) { SqlConnection(DBType::User).execute(sql); }
    static void masterSql(const std::string& sql) { SqlConnection(DBType::Master).execute(sql); }

    /// Owns weapon `id` at `plus` and `level`.
    static void ownWeapon(int id, int plus = 0, int level = 1) {
        // Clears what the save may already hold for this weapon, so exactly one row with the given
        // values remains.
        userSql("delete from inventory_arts where arts_id = " + std::to_string(id));
        userSql("insert into inventory_arts (arts_id, plus, power_level, attack_interval_level, hit_level, "
                "damage_max_level, criticalhit_level) values (" +
                std::to_string(id) + ", " + std::to_string(plus) + ", " + std::to_string(level) +
                ", 1, 1, 1, 1)");
    }

    ItemCollectionViewLayer* openGrid(CollectionType type, const std::vector<int>& equipped, int value,
                                      const std::vector<int>& newIds = {}, bool pictureBook = false,
                                      bool prepareBook = false, int seriesId = 0) {
        show(ItemCollectionViewLayer::createScene(type, 0, equipped, value, newIds, pictureBook, prepareBook,
                                                  seriesId));
        driver.step();
        return screen<ItemCollectionViewLayer>();
    }

    /// The cell of the row whose item is `id`, or null.
    static TZButton* cellOf(ItemCollectionViewLayer* grid, int id) {
        // Items and cells run in parallel, so the index of the item is also the index of its cell.
        const auto& items = grid->getItemList();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == id) {
                return grid->getCells()[i];
            }
        }
        return nullptr;
    }

    std::string labelText(engine::Node* root, const char* name) {
        engine::Node* node = driver.findByName(name, root);
        return node ? driver.text(node) : std::string("<none>");
    }
    // False for a hidden node and for a missing one; tests that need absence call findByName
    // themselves.
    bool shownNamed(engine::Node* root, const char* name) {
        engine::Node* node = driver.findByName(name, root);
        return node && driver.isShown(node);
    }
    /// Taps a node and runs a few frames (the popups open in 0.1 s).
    void tapAndSettle(engine::Node* node, int frames = 10) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(driver.tapNode(node));
        driver.step(frames);
    }
};
