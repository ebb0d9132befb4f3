/*
 * Drives a headless engine through its test driver, checking node lookup, simulated taps and frame
 * stepping in turn. Each test builds its own driver, runs a scene first and then adds nodes to it,
 * since the lookups and taps search the running scene. Checks go through the driver or the node
 * itself, and time passes only as frames the test asks for.
 */
#include "engine/testing/TestDriver.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TestDriver, FindsNodesByTagNameTypeAndPath) {
    TestDriver driver({320, 480}, 2.0f);
    EXPECT_EQ(driver.director().getWinSize(), Size(320, 480));
    EXPECT_FLOAT_EQ(driver.director().getContentScaleFactor(), 2.0f);
    Scene* scene = Scene::create();
    driver.runScene(scene);
    Layer* menu = Layer::create();
    menu->setName("menu");
    scene->addChild(menu);
    Node* first = Node::create();
    first->setTag(3);
    Node* second = Node::create();
    second->setTag(3);
    second->setName("second");
    menu->addChild(first);
    menu->addChild(second);
    LayerColor* shade = LayerColor::create({0, 0, 0, 128}, 10, 10);
    second->addChild(shade);

    EXPECT_EQ(driver.findByTag(3), first);
    EXPECT_EQ(driver.findByName("second"), second);
    EXPECT_EQ(driver.findByType<LayerColor>(), shade);
    // Derived types count as matches: the two hits are the menu layer and the LayerColor below it.
    EXPECT_EQ(driver.findAllByType<Layer>().size(), 2u);
    EXPECT_EQ(driver.findByPath("menu/#3"), first);
    // The bracketed index counts from 0 among the matches, so [1] is the second child tagged 3,
    // while a segment without an index takes the first.
    EXPECT_EQ(driver.findByPath("menu/#3[1]"), second);
    EXPECT_EQ(driver.findByPath("menu/second/@engine::LayerColor"), shade);
    EXPECT_EQ(driver.findByPath("menu/nothing"), nullptr);
    EXPECT_EQ(driver.findByPath(""), scene);

    EXPECT_TRUE(driver.isShown(shade));
    // Only the ancestor is hidden; the shade's own flag is untouched, so isShown has to look up
    // the parent chain. A hidden node refuses a tap yet still counts as enabled.
    menu->setVisible(false);
    EXPECT_FALSE(driver.isShown(shade));
    EXPECT_FALSE(driver.tapNode(shade));
    EXPECT_TRUE(driver.isEnabled(shade));
    EXPECT_EQ(driver.text(shade), "");
}

TEST(TestDriver, TapNodeHitsTheWorldCentreAndDescribeReportsTheBox) {
    TestDriver driver;
    Scene* scene = Scene::create();
    driver.runScene(scene);
    Node* button = Node::create();
    button->setContentSize({40, 20});
    // With the anchor in the middle, the position is also the centre the tap must hit. The box
    // below starts at the lower corner: 200 - 40 / 2 = 180 and 300 - 20 / 2 = 290.
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(200, 300);
    scene->addChild(button);
    Vec2 hit;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        hit = t->getLocation();
        return true;
    };
    driver.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    EXPECT_TRUE(driver.tapNode(button));
    EXPECT_EQ(hit, Vec2(200, 300));

    NodeDescription description;
    button->describe(description);
    EXPECT_EQ(description.text("type"), "engine::Node");
    // get_if yields null for a missing entry as well as for one of another type, so the assertion
    // must stop the test before the dereference.
    const auto* box = std::get_if<std::vector<double>>(description.find("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(*box, (std::vector<double>{180, 290, 40, 20}));
}

TEST(TestDriver, RunUntilStopsAtThePredicateOrTheLimit) {
    TestDriver driver;
    driver.runScene(Scene::create());
    // Counts are taken relative to this frame, so they hold however many frames running the scene
    // has used.
    uint64_t start = driver.frame();
    EXPECT_TRUE(driver.runUntil([&] { return driver.frame() - start == 30; }, 100));
    EXPECT_EQ(driver.frame() - start, 30u);
    // A predicate that never holds uses up the whole limit; these 5 frames reappear in the final
    // sum of 30 + 5 + 5100.
    EXPECT_FALSE(driver.runUntil([] { return false; }, 5));
    // 85 s of frames takes no wall-clock time worth waiting for.
    driver.step(85 * 60);
    EXPECT_EQ(driver.frame() - start, 30u + 5u + 85u * 60u);
}
