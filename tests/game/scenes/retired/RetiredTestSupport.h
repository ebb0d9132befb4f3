#pragma once

#include "game/data/SqlConnection.h"
#include "game/scenes/flow/FlowTestSupport.h"

#include <string>
#include <vector>

/// A launched game on a scratch save, with readers of the save tables the debug tools rewrite.
class RetiredTest : public FlowTest {
protected:
    RetiredTest() = default;
    explicit RetiredTest(DeploymentSettings settings) : FlowTest({640.0f, 1136.0f}, std::move(settings)) {}

    void SetUp() override { launch(); }

    /// A fresh empty screen, running, for a popup to be added to.
    engine::Scene* emptyScreen() {
        engine::Scene* scene = engine::Scene::create();
        show(scene);
        return scene;
    }

    static void run(DBType type, const std::string& sql) {
        SqlConnection connection(type);
        ASSERT_TRUE(connection.execute(sql)) << sql;
    }

    static int count(const std::string& sql) {
        SqlConnection connection(DBType::User);
        return connection.firstInt(sql, -1);
    }

    /// The ids of a one-column query, in order.
    static std::vector<int> ids(const std::string& sql) {
        std::vector<int> result;
        SqlConnection connection(DBType::User);
        connection.forEachRow(sql, [&](const SqlRow& row) { result.push_back(row.getInt(0)); });
        return result;
    }
};
