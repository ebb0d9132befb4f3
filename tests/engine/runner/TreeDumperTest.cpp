/*
 * Checks that TreeDumper gives each node a path that leads back to the same node, and that it
 * finds a node's centre in world coordinates. A path step is a name, a # with a tag or an @ with a
 * type, plus a zero-based index in brackets from the second equal sibling on. The same paths are
 * used for lookup and in the written dump, so what a dump shows can be passed back to findByPath.
 */
#include "engine/runner/TreeDumper.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::TreeDumper;

class TreeDumperTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Director::destroyInstance();
        // Nodes made without a running director are only in the pool.
        engine::AutoreleasePool::instance().drain();
    }
};

TEST_F(TreeDumperTest, EveryNodeIsFoundAgainByItsPath) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* menu = engine::Layer::create();
    scene->addChild(menu, 0, "menu");
    Node* twins[2] = {Node::create(), Node::create()};
    menu->addChild(twins[0], 0, "item");
    menu->addChild(twins[1], 0, "item");
    Node* tagged = Node::create();
    // This child has a tag but no name, so its step is #12; the two added after it have neither
    // and fall back to their type.
    menu->addChild(tagged, 0, 12);
    Node* plain[2] = {Node::create(), Node::create()};
    menu->addChild(plain[0]);
    menu->addChild(plain[1]);
    Node* behind = Node::create();
    scene->addChild(behind, -1, "behind"); // draw order puts it first

    // Type steps count only children without a name or tag: the twins and the tagged child are
    // plain nodes too, yet the first match is plain[0]. An index past the last twin, an unknown
    // name and a path without its leading slash all give null.
    const std::pair<const char*, Node*> cases[] = {
        {"/", scene},
        {"/menu", menu},
        {"/behind", behind},
        {"/menu/item", twins[0]},
        {"/menu/item[1]", twins[1]},
        {"/menu/#12", tagged},
        {"/menu/@engine::Node", plain[0]},
        {"/menu/@engine::Node[1]", plain[1]},
        {"/menu/item[2]", nullptr},
        {"/nothing", nullptr},
        {"menu", nullptr},
        {"", nullptr},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(TreeDumper::findByPath(scene, path), expected) << path;
    }

    // The dump names each node by the same path, in draw order.
    engine::JsonWriter json(0);
    // The writer was made with indent 0, so the text is compact and has no space after the colon,
    // unlike the dumps the runner writes.
    TreeDumper::write(*scene, json);
    std::string text = json.str();
    size_t behindAt = text.find("\"path\":\"/behind\"");
    // The closing quote keeps this from matching the longer paths of the menu's children.
    size_t menuAt = text.find("\"path\":\"/menu\"");
    // npos is the largest size_t, so a missing menu would satisfy the order check below; both
    // positions are confirmed first.
    ASSERT_NE(behindAt, std::string::npos);
    ASSERT_NE(menuAt, std::string::npos);
    EXPECT_LT(behindAt, menuAt);
    for (const char* path : {"/menu/item[1]", "/menu/#12", "/menu/@engine::Node[1]"}) {
        EXPECT_NE(text.find(std::string("\"path\":\"") + path + "\""), std::string::npos) << path;
    }
}

TEST_F(TreeDumperTest, WorldCentreFollowsParentsTransforms) {
    auto* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    parent->setScale(2.0f);
    auto* child = Node::create();
    child->setContentSize(engine::Size(10.0f, 20.0f));
    child->setPosition(5.0f, 5.0f);
    parent->addChild(child);
    engine::Vec2 centre = TreeDumper::worldCentre(*child);
    // Half the child's size is added to its position before the parent's scale applies: x is 100 +
    // (5 + 5) * 2 = 120, and y is 50 + (5 + 10) * 2 = 80.
    EXPECT_FLOAT_EQ(centre.x, 100.0f + (5.0f + 5.0f) * 2.0f);
    EXPECT_FLOAT_EQ(centre.y, 50.0f + (5.0f + 10.0f) * 2.0f);
}

} // namespace
