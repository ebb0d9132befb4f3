#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/ActionManager.h"

#include <gtest/gtest.h>

namespace engine::testing_actions {

/// A fresh engine instance with one running scene; tick(n) runs n passes of exactly 1/60 s.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::destroyInstance();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        tick(1); // let the scene settle so nodes added now are running
    }

    void TearDown() override { Director::destroyInstance(); }

    void tick(int passes = 1) {
        for (int i = 0; i < passes; ++i) {
            director->mainLoopPass(Director::kFrameSeconds);
        }
    }

    /// A plain node added to the running scene.
    Node* addNode(Vec2 position = Vec2()) {
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }

    ActionManager& actions() const { return *director->getActionManager(); }

    Director* director = nullptr;
    Scene* scene = nullptr;
};

} // namespace engine::testing_actions
