/*
 * Puts drawing nodes, particles and screen captures through the engine on a headless window and
 * checks the geometry they report or the pixels they leave. Most tests write small pictures or
 * plists to the fixture's asset folder, build nodes in a running scene, and read the result with
 * drawFrame(). Nodes measure y from the bottom while pixel rows count from the top, so in the 64
 * px frame a point at height y is read at row 64 - y. Time moves only when a test runs a director
 * pass or calls update(), which keeps the results repeatable.
 */
#include "RenderFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"

#include <filesystem>

namespace engine::test {
namespace {

// The tests need nothing beyond RenderFixture; the separate class gives them a suite name of their
// own, which also becomes part of the asset folder's name.
class DrawingTest : public RenderFixture {};

// Insets of (6, 6, 20, 20) in a 32 px picture leave 6 px on each side: 32 - 6 - 20 = 6. At 100
// wide the corners stay 6 and the centre gets 88. At 6 x 8 two corners of 6 do not fit, so each
// takes half: 3 wide and 4 high, with a centre 0 wide.
TEST_F(DrawingTest, NineSliceCornersKeepTheirSizeAndShrinkTogetherWhenTooSmall) {
    writePicture("frame.png", solid(32, 32, 9, 9, 9));
    Scale9Sprite* box = Scale9Sprite::create("frame.png", Rect(6, 6, 20, 20));
    ASSERT_TRUE(box);
    struct Case {
        Size target;
        float corner; // expected corner width and height
    };
    for (Case c : {Case{{100, 50}, 6}, Case{{32, 32}, 6}, Case{{6, 8}, 3}}) {
        box->setPreferredSize(c.target);
        Rect r[9];
        box->sliceRects(r);
        float cornerH = std::min(6.0f, c.target.height / 2);
        EXPECT_FLOAT_EQ(r[0].size.width, c.corner) << c.target.width;
        EXPECT_FLOAT_EQ(r[8].size.width, c.corner) << c.target.width;
        EXPECT_FLOAT_EQ(r[0].size.height, cornerH) << c.target.width;
        EXPECT_FLOAT_EQ(r[4].size.width, std::max(0.0f, c.target.width - 2 * c.corner));
        // Slice 2 is the last of its row, so its right edge must meet the target width, even when
        // the corners have shrunk.
        EXPECT_FLOAT_EQ(r[2].maxX(), c.target.width);
    }
    // Zero insets mean the centre third; oversized ones are clamped.
    box->setCapInsets(Rect());
    EXPECT_EQ(box->getCapInsets(), Rect(32.0f / 3, 32.0f / 3, 32.0f / 3, 32.0f / 3));
    box->setCapInsets(Rect(-5, 30, 100, 100));
    // Each value is held to the 32 px picture: x -5 becomes 0, y 30 stays, the width is cut to 32,
    // and the height to the 2 px left below 30.
    EXPECT_EQ(box->getCapInsets(), Rect(0, 30, 32, 2));
}

// The 40 px picture is centred at (32, 32), and each probe lies 10 px from the centre on both
// axes, well inside its quadrant. 25% lights only the top right, so the sweep starts at the top
// and runs clockwise; in reverse the same 25% lights the top left.
TEST_F(DrawingTest, RadialProgressShowsTheSweptQuadrants) {
    writePicture("white.png", solid(40, 40, 255, 255, 255));
    Scene* scene = runScene();
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("white.png"));
    ASSERT_TRUE(timer);
    timer->setPosition(32, 32);
    scene->addChild(timer);
    // Probe points (frame rows top-first): top-right, bottom-right, bottom-left, top-left quadrant.
    const int probes[4][2] = {{42, 22}, {42, 42}, {22, 42}, {22, 22}};
    struct Case {
        float percent;
        bool reverse;
        bool lit[4];
    };
    const Case cases[] = {
        {0, false, {false, false, false, false}}, {25, false, {true, false, false, false}},
        {50, false, {true, true, false, false}},  {100, false, {true, true, true, true}},
        {25, true, {false, false, false, true}},  {50, true, {false, false, true, true}},
        {100, true, {true, true, true, true}},
    };
    // One timer goes through all the cases, so each must also undo what the last one showed: 25%
    // after 100% has to darken three quadrants again.
    for (const Case& c : cases) {
        timer->setPercentage(c.percent);
        timer->setReverseDirection(c.reverse);
        Image frame = drawFrame();
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(pixelAt(frame, probes[q][0], probes[q][1])[0] == 255, c.lit[q])
                << c.percent << "% reverse " << c.reverse << " quadrant " << q;
        }
    }
    // NaN compares false with every number, so it needs a rule of its own beside the upper limit:
    // it becomes 0, while 140 is held to 100.
    timer->setPercentage(NAN);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    timer->setPercentage(140);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
}

// With the midpoint at the left and a change rate of (1, 0) the bar grows only in width. At 50%
// the 40 px picture shows 20 px, so column 19 is white and column 21 is not. Row 60 crosses the
// bar because its 10 px height fills the bottom rows, 54 to 63.
TEST_F(DrawingTest, BarProgressFromTheLeftAndTheFromToAction) {
    writePicture("white.png", solid(40, 10, 255, 255, 255));
    Scene* scene = runScene();
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("white.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    bar->runAction(ProgressFromTo::create(1.0f, 0.0f, 50.0f));
    // One pass more than the 60 that make up the action's second, so that the action has reached
    // its end value when the percentage is read.
    for (int i = 0; i < 61; ++i) {
        director_->mainLoopPass(Director::kFrameSeconds);
    }
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);
    Image frame = drawFrame();
    EXPECT_EQ(pixelAt(frame, 19, 60)[0], 255);
    EXPECT_EQ(pixelAt(frame, 21, 60)[0], 0);
}

TEST_F(DrawingTest, ScreenshotBandShowsUprightFromBottomFirstRenderTexture) {
    // Six horizontal bands, each 8 px high, distinct red values from the top.
    setUpWithFrame(16, 48);
    // The scene is made only after setUpWithFrame(), which tears down an existing director and
    // starts a new one.
    Scene* scene = runScene();
    for (int band = 0; band < 6; ++band) {
        LayerColor* layer = LayerColor::create(Color4B(uint8_t(40 * band + 20), 0, 0, 255), 16, 8);
        // A layer is placed by its lower left corner, so the top band, 0, sits at y 40 and band 5
        // at y 0. Their red values run 20, 60, 100, 140, 180, 220.
        layer->setPosition(0, float(48 - 8 * (band + 1)));
        scene->addChild(layer);
    }
    // A green mark at the left end of band 1's upper half tells left from right.
    LayerColor* mark = LayerColor::create(Color4B(0, 255, 0, 255), 4, 4);
    mark->setPosition(0, 36);
    scene->addChild(mark);
    RenderTexture* target = RenderTexture::create(16, 48);
    ASSERT_TRUE(target);
    // The scene is visited between begin() and end(), so it is drawn into the texture and not into
    // the frame. The texture's first row is the scene's bottom row.
    target->begin(Color4B(0, 0, 0, 0));
    target->visitNode(scene);
    target->end();
    // Holds a reference of the test's own, so the sprite stays alive whether or not it has a
    // parent.
    RefPtr<Sprite> shot(Sprite::createWithTexture(target->getTexture()));
    Size size = shot->getContentSize();
    EXPECT_EQ(size, Size(16, 48));
    // The screenshot settings: band rectangle, centre anchor, turned 180 and mirrored.
    shot->setTextureRect(Rect(0, size.height / 3, size.width, size.height / 2));
    // The centre anchor makes the sprite turn in place: at (8, 24) in the 48 px high frame its 24
    // px cover rows 12 to 35. A half turn reverses both axes and the mirroring puts left and right
    // back, so only the bottom-first row order is reversed.
    shot->setAnchorPoint({0.5f, 0.5f});
    shot->setPosition(8, 24);
    shot->setRotation(180);
    shot->setFlippedX(true);
    // The source layers go, so that the pixels read below can only come from the screenshot
    // sprite.
    scene->removeAllChildren();
    scene->addChild(shot.get());
    Image frame = drawFrame();
    // Shown: bands 1..4 from the top (from 1/6 to 2/3 of the height), upright, 24 px high, centred.
    for (int row = 0; row < 24; ++row) {
        // Rows 0 to 7 show band 1, 8 to 15 band 2 and 16 to 23 band 3, with red 60, 100 and 140.
        int band = 1 + row / 8;
        EXPECT_EQ(pixelAt(frame, 8, 12 + row)[0], 40 * band + 20) << "row " << row;
    }
    // Upright and not mirrored: the mark stays at the top left.
    EXPECT_EQ(pixelAt(frame, 1, 13), (std::vector<uint8_t>{0, 255, 0, 255}));
    // Column 14 mirrors column 1 in a 16 px row, so green here would mean a picture turned left to
    // right.
    EXPECT_EQ(pixelAt(frame, 14, 13)[1], 0);
}

// The clip covers 10 to 30 on both axes of the scene. The child starts at x 15 and is 30 wide, so
// it would reach 45: x 20 is drawn, while x 32 lies in the child but past the clip's edge.
TEST_F(DrawingTest, ClippingDrawsOnlyTheInsideAndExposesItsRectangle) {
    Scene* scene = runScene();
    ClippingNode* clip = ClippingNode::create(Rect(0, 0, 20, 20));
    clip->setPosition(10, 10);
    scene->addChild(clip);
    LayerColor* child = LayerColor::create(Color4B(0, 255, 0, 255), 30, 10);
    child->setPosition(5, 5); // half outside on the right
    clip->addChild(child);
    // Placed at 15 inside the clip, this one starts at x 25 in the scene and is far larger than
    // its parent. What remains is x 25 to 30 and y 10 to 30, hence Rect(25, 10, 5, 20).
    ClippingNode* inner = ClippingNode::create(Rect(0, 0, 100, 100));
    inner->setPosition(15, 0);
    clip->addChild(inner);
    Image frame = drawFrame();
    EXPECT_EQ(pixelAt(frame, 20, 64 - 18)[1], 255); // inside
    EXPECT_EQ(pixelAt(frame, 32, 64 - 18)[1], 0);   // outside the clip
    EXPECT_EQ(clip->effectiveClipRect(), Rect(10, 10, 20, 20));
    EXPECT_EQ(inner->effectiveClipRect(), Rect(25, 10, 5, 20)); // nested clips intersect
    // The point (12, 12) lies outside the child, which starts at (15, 15), and still counts as
    // visible: the node only decides which clips apply, not whether the point hits it.
    EXPECT_TRUE(ClippingNode::isWorldPointVisible(child, {12, 12}));
    EXPECT_FALSE(ClippingNode::isWorldPointVisible(child, {35, 12}));
}

TEST_F(DrawingTest, CaptureCompletesOnceAfterThePassWithTheFramePixels) {
    Scene* scene = runScene();
    // Covers only the left half of the frame, so a blank or mirrored capture would not match it.
    scene->addChild(LayerColor::create(Color4B(10, 200, 30, 255), 32, 64));
    int calls = 0;
    bool ok = false;
    std::string path;
    // The callback writes to the locals by reference, so they have to live until it has run; the
    // passes below see to that.
    ScreenCapture::captureToFile("shots/frame.png", [&](bool success, const std::string& full) {
        ++calls;
        ok = success;
        path = full;
    });
    EXPECT_EQ(calls, 0) << "never inside the caller's pass";
    // Each round runs a pass and then waits for the workers, so the outcome does not depend on how
    // fast the file is written. Three rounds are the limit.
    for (int i = 0; i < 3 && calls == 0; ++i) {
        director_->mainLoopPass(Director::kFrameSeconds);
        ScreenCapture::waitForWorkers();
    }
    // One more pass after the callback has come, to show a second call if there were one.
    director_->mainLoopPass(Director::kFrameSeconds);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(ok);
    EXPECT_EQ(path, FileUtils::getInstance()->getWritablePath() + "shots/frame.png");
    auto bytes = FileUtils::getInstance()->readFile(path);
    ASSERT_TRUE(bytes);
    Image saved;
    std::string error;
    ASSERT_TRUE(ImageCodec::decode(bytes->data(), bytes->size(), saved, error));
    // Nothing in the scene moves, so a freshly drawn frame equals the captured one, and PNG keeps
    // its pixels exactly.
    EXPECT_EQ(saved.rgba, drawFrame().rgba);
    // JPEG: the frame's size.
    ScreenCapture::captureToFile("shot.jpg", [&](bool success, const std::string& full) {
        ++calls;
        ok = success;
        path = full;
    });
    // This loop has no early exit: a callback that came twice would raise the count to 3.
    for (int i = 0; i < 4; ++i) {
        director_->mainLoopPass(Director::kFrameSeconds);
        ScreenCapture::waitForWorkers();
    }
    ASSERT_EQ(calls, 2);
    bytes = FileUtils::getInstance()->readFile(path);
    ASSERT_TRUE(bytes && ImageCodec::decode(bytes->data(), bytes->size(), saved, error));
    // Only the size is compared, because JPEG does not keep exact pixel values.
    EXPECT_EQ(saved.width, 64);
    EXPECT_EQ(saved.height, 64);
}

TEST_F(DrawingTest, NullBackendCaptureFailsOnceAndRenderTextureIsBlankOfItsSize) {
    NullRenderer nullRenderer;
    director_->setRenderer(&nullRenderer);
    runScene();
    int calls = 0;
    // The starting values are the opposite of what is expected, so only the callback can have made
    // them false and empty.
    bool ok = true;
    std::string path = "x";
    ScreenCapture::captureToFile("never.png", [&](bool success, const std::string& full) {
        ++calls;
        ok = success;
        path = full;
    });
    for (int i = 0; i < 4; ++i) {
        director_->mainLoopPass(Director::kFrameSeconds);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(path, "");
    // Fractions are cut off, not rounded: 33.7 x 12.2 gives 33 x 12 pixels. A side of zero gives
    // no texture object at all.
    RenderTexture* target = RenderTexture::create(33.7f, 12.2f);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getTexture()->pixelsWide(), 33);
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(33, 12));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    // The renderer is a local of this test and is gone before TearDown() runs, so the director
    // must let go of it here.
    director_->setRenderer(nullptr);
}

TEST_F(DrawingTest, ParticlesWithTheSameSeedGiveTheSamePixels) {
    writeText("fx.plist",
              "<plist><dict><key>duration</key><real>-1</real><key>maxParticles</key><integer>40</integer>"
              "<key>emissionRate</key><real>60</real><key>life</key><real>0.5</real>"
              "<key>startSize</key><real>4</real><key>speed</key><real>60</real>"
              "<key>angleVariance</key><real>180</real><key>startColor</key><string>1,0.5,0,1</string>"
              "</dict></plist>");
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
    // Builds the same effect in a new scene for each seed. The pass after replaceScene() lets the
    // change take place before the effect is added. In 20 frames at 60 a second about 20 particles
    // are born, below the limit of 40, and a life of 0.5 s outlasts the run.
    auto run = [&](uint32_t seed) {
        Scene* scene = Scene::create();
        director_->replaceScene(scene);
        director_->mainLoopPass(Director::kFrameSeconds);
        ParticleSystem* fx = ParticleSystem::create("fx.plist");
        fx->setSeed(seed);
        fx->setPosition(32, 32);
        scene->addChild(fx);
        for (int i = 0; i < 20; ++i) {
            director_->mainLoopPass(Director::kFrameSeconds);
        }
        // Without this check, two frames with no particles would be equal and prove nothing.
        EXPECT_GT(fx->getParticleCount(), 0);
        return drawFrame().rgba;
    };
    runScene();
    // The three runs go one after the other, so equal pixels for seed 7 also show that the first
    // run leaves nothing behind that alters the second.
    std::vector<uint8_t> first = run(7), second = run(7), other = run(8);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// Numbers beyond what a particle system can use are held to its limits: a count beyond an int is
// the cap, and emissions that yield no particle (a zero life) still end each frame's emission.
TEST_F(DrawingTest, ParticleFilesWithExtremeNumbersStayWithinTheLimits) {
    struct Case {
        const char* what;
        const char* numbers;
        int particlesAfterOneSecond;
    };
    // At 1e6 a second about 16,667 particles are due in each frame, and a life of 10 s lets none
    // die within the test, so the first case can only end at the cap. In the last case the
    // interval is 1e-10 s, while floats near a frame's 0.0167 s are about 1.9e-9 apart.
    const Case cases[] = {
        {"a count beyond an int",
         "<key>maxParticles</key><real>1e30</real><key>emissionRate</key><real>1e6</real>",
         ParticleSystem::kMaxParticlesCap},
        {"a negative count beyond an int",
         "<key>maxParticles</key><real>-1e30</real><key>emissionRate</key><real>1e6</real>", 0},
        // At 1e10 a second the interval is below half a float step of the counter: subtracting it
        // changes nothing.
        {"ten billion a second that live no time",
         "<key>maxParticles</key><integer>100</integer><key>emissionRate</key><real>1e10</real>"
         "<key>life</key><real>0</real>",
         0},
    };
    runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first of two equal keys wins: a case's own life comes before the default of 10 s.
        writeText("extreme.plist",
                  std::string("<plist><dict>") + c.numbers + "<key>life</key><real>10</real></dict></plist>");
        ParticleSystem* fx = ParticleSystem::create("extreme.plist");
        ASSERT_NE(fx, nullptr);
        for (int frame = 0; frame < 60; ++frame) {
            // The system is in no scene, so update() is called directly; 60 frames make one
            // second.
            fx->update(Director::kFrameSeconds);
        }
        EXPECT_EQ(fx->getParticleCount(), c.particlesAfterOneSecond);
    }
}

// An input the fuzz program found, kept as it found it: a particle count beyond an int.
TEST_F(DrawingTest, AParticleFileFoundByFuzzingStaysWithinTheCap) {
    std::string xml = fuzzFound("particle-count-beyond-int.plist");
    // fuzzFound() returns an empty string for a file it cannot open, so this stops the test before
    // it runs on no input.
    ASSERT_FALSE(xml.empty());
    writeText("found.plist", xml);
    runScene();
    ParticleSystem* fx = ParticleSystem::create("found.plist");
    ASSERT_NE(fx, nullptr);
    // Ten seconds of frames give the count time to climb to whatever limit applies.
    for (int frame = 0; frame < 600; ++frame) {
        fx->update(Director::kFrameSeconds);
    }
    EXPECT_GT(fx->getParticleCount(), 0);
    EXPECT_LE(fx->getParticleCount(), ParticleSystem::kMaxParticlesCap);
}

TEST_F(DrawingTest, ShapesMatchGolden) {
    Scene* scene = runScene();
    DrawNode* shapes = DrawNode::create();
    shapes->drawSolidRect({4, 4}, {20, 16}, Color4F(0.36f, 0.38f, 0.45f, 0.5f));
    shapes->drawSegment({8, 40}, {56, 52}, 2, Color4F(1, 1, 0, 1));
    Vec2 triangle[3] = {{30, 10}, {60, 10}, {45, 34}};
    shapes->drawPolygon(triangle, 3, Color4F(0, 0.5f, 1, 1), 1, Color4F(1, 1, 1, 1));
    shapes->drawSegment({10, 58}, {10, 58}, 3, Color4F(1, 0, 0, 1)); // zero length: a dot
    // Two points enclose no area, so the polygon below must add no triangles; the count is taken
    // first to compare with.
    size_t before = shapes->triangleCount();
    Vec2 two[2] = {{0, 0}, {1, 1}};
    shapes->drawPolygon(two, 2, Color4F(1, 1, 1, 1), 0, Color4F());
    EXPECT_EQ(shapes->triangleCount(), before);
    scene->addChild(shapes);
    // SDL's software blender rounds translucent colours (the rectangle) up to 2 levels apart from
    // the OpenGL path the golden comes from; everything else is exact.
    expectGolden(drawFrame(), "shapes", softwareBackend() ? 2 : 0);
}

} // namespace
} // namespace engine::test
