#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/ScratchFolder.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"

#include <gtest/gtest.h>
#include <string>

/// Every data test runs on real copies of the built seeds in a fresh writable folder.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(FENNARU_TEST_ASSET_DIR);
        files->addSearchPath("DB");
        files->setWritablePath(scratch.path());
        SqlHelper::destroyInstance();
        app.setIsJapanese(true);
    }

    void TearDown() override {
        SqlHelper::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    /// Prepares both files as a launch does.
    void launch() { SqlHelper::getInstance(); }

    /// Runs a statement on a file directly (for odd fixture data).
    static void run(DBType type, const std::string& sql) {
        SqlConnection connection(type);
        ASSERT_TRUE(connection.execute(sql)) << sql;
    }

    static int count(DBType type, const std::string& sql) {
        SqlConnection connection(type);
        return connection.firstInt(sql, -1);
    }

    std::string userPath() const { return scratch / SqlHelper::kUserFileName; }
    std::string masterPath() const { return scratch / SqlHelper::kMasterFileName; }

    ScratchFolder scratch;
    GameApplication app;
};
