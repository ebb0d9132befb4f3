/*
 * Builds small pictures and property lists in code, loads them through the texture and
 * sprite-frame caches, and checks sizes, log counts and single pixels of the frames drawn. Most
 * tests follow one path: write a file into the asset root, enter a scene, add sprites, draw, then
 * compare frame pixels with the source picture. Points count up from the bottom left while image
 * rows count down from the top, so expected rows are written as the frame height of 64 minus a
 * height in points. The caches and the strict flag are reached through singletons, so state set by
 * one step stays in force for the next ones within a test.
 */
#include "RenderFixture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace engine::test {
namespace {

// Adds nothing to the fixture but the suite's name. The inherited SetUp gives a 64 x 64 frame, and
// the pixel arithmetic below relies on that size.
class SheetAndSpriteTest : public RenderFixture {};

/// A picture whose every pixel is distinct: red = 40 * column + 10, green = 40 * row + 10.
Image distinct(int w, int h) {
    // Starts from an opaque picture, so the loop leaves alpha at 255 and only sets the colours.
    // Texel (3, 1) becomes (130, 50, 200, 255). Column or row 6 gives 250, the largest value that
    // fits in a byte; the next one, 290, would wrap to 34.
    Image image = RenderFixture::solid(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.rgba.data() + (size_t(y) * w + x) * 4;
            p[0] = uint8_t(40 * x + 10);
            p[1] = uint8_t(40 * y + 10);
            p[2] = 200;
        }
    }
    return image;
}

// Overwrites one pixel, alpha included, without blending. Nothing checks the range: an x at or
// beyond the width lands in a later row, so callers must keep inside the picture.
void put(Image& dst, int x, int y, const uint8_t* rgba) {
    std::copy(rgba, rgba + 4, dst.rgba.begin() + (size_t(y) * dst.width + x) * 4);
}

// Wraps frame entries, made by joining results of frameXml, into a complete sheet list. The
// declared size is fixed at {8,8}, which matches the 8 x 8 sheets the tests write. Text goes in
// unescaped, so names must not contain markup characters.
std::string sheetXml(const std::string& frames, const std::string& texture = "sheet.png") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
           "key><string>" +
           texture + "</string><key>size</key><string>{8,8}</string></dict></dict></plist>";
}

// The rectangle, offset and source size are pasted in as given, which lets a test pass a malformed
// one. For a rotated frame the rectangle still carries the upright size: the 2 x 3 picture is
// written {2,3} although it covers 3 x 2 pixels of the sheet.
std::string frameXml(const std::string& name, const std::string& rect, bool rotated,
                     const std::string& offset, const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + source + "</string></dict>";
}

// Checks that sizes in points are pixels divided by the content scale. For a 1080 x 1920 frame the
// scale is max(0.5926, 0.5917) = 0.5926, so a picture 100 pixels wide measures 168.75 points.
TEST_F(SheetAndSpriteTest, PictureSizesFollowTheContentScale) {
    writePicture("p.png", solid(100, 50, 1, 2, 3));
    struct Case {
        float frameW, frameH;
        float expectW, expectH;
    };
    // The content scale is the larger of 640 / w and 1136 / h.
    for (Case c :
         {Case{1080, 1920, 168.75f, 84.375f}, Case{640, 1136, 100, 50}, Case{720, 1280, 112.5f, 56.25f}}) {
        float scale = std::max(640.0f / c.frameW, 1136.0f / c.frameH);
        director_->setContentScaleFactor(scale);
        // The same file is requested in each round after the scale has changed, so a size worked
        // out once at the first load would fail the later cases.
        Sprite* sprite = Sprite::create("p.png");
        ASSERT_TRUE(sprite);
        EXPECT_NEAR(sprite->getContentSize().width, c.expectW, 0.01) << c.frameW;
        EXPECT_NEAR(sprite->getContentSize().height, c.expectH, 0.01) << c.frameW;
        // Sheet rectangles follow the same rule.
        SpriteFrame* frame =
            SpriteFrame::create(sprite->getTexture(), Rect(10, 10, 20, 10), false, {}, Size(20, 10));
        // The source size is handed over in pixels and read back in points: 20 pixels at the 1080
        // x 1920 scale are 33.75 points.
        EXPECT_NEAR(frame->getOriginalSize().width, 20.0f / scale, 0.01);
    }
}

TEST_F(SheetAndSpriteTest, RotatedAndTrimmedFramesDrawTheirOriginalPixels) {
    // Rotated frame: a 2 x 3 picture stored turned 90 degrees clockwise (3 x 2) at (0, 0).
    Image original = distinct(2, 3);
    // The unused part of the sheet is fully transparent, so a frame that samples outside its own
    // rectangle differs visibly from the opaque originals.
    Image sheet = solid(8, 8, 0, 0, 0, 0);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            // Turning clockwise sends the original's row r to sheet column 2 - r and its column c
            // to sheet row c. The top-left pixel (0, 0) lands at (2, 0) and the bottom-left pixel
            // (0, 2) at (0, 0).
            put(sheet, 3 - 1 - r, c, original.pixel(c, r));
        }
    }
    // Trimmed frame: a 2 x 2 picture at (4, 0), inside a 6 x 6 source, centre offset (1, -1).
    Image trimmed = distinct(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            put(sheet, 4 + x, y, trimmed.pixel(x, y));
        }
    }
    writePicture("sheet.png", sheet);
    writeText("sheet.plist", sheetXml(frameXml("rot", "{{0,0},{2,3}}", true, "{0,0}", "{2,3}") +
                                      frameXml("trim", "{{4,0},{2,2}}", false, "{1,-1}", "{6,6}")));
    ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"), 2);

    Scene* scene = runScene();
    Sprite* rot = Sprite::createWithSpriteFrameName("rot");
    Sprite* trim = Sprite::createWithSpriteFrameName("trim");
    ASSERT_TRUE(rot && trim);
    // Both sizes are those of the source picture: the rotated frame reports its upright 2 x 3, and
    // the trimmed one the full 6 x 6 including the margin that was cut away.
    EXPECT_EQ(rot->getContentSize(), Size(2, 3));
    EXPECT_EQ(trim->getContentSize(), Size(6, 6));
    for (Sprite* s : {rot, trim}) {
        // With the anchor at the lower-left corner, a sprite's position is where that corner
        // lands, which keeps the expected pixels whole numbers. The rotated sprite stays at the
        // origin and fills rows 61 to 63 of the frame.
        s->setAnchorPoint({0, 0});
        scene->addChild(s);
    }
    trim->setPosition(10, 10);
    Image frame = drawFrame();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(pixelAt(frame, c, 64 - 3 + r), pixelAt(original, c, r))
                << "rotated r" << r << " c" << c;
        }
    }
    // Quad origin inside the source: ((6 - 2) / 2 + 1, (6 - 2) / 2 - 1) = (3, 1).
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // The sprite stands at (10, 10) and the quad starts (3, 1) inside it, so the picture
            // begins at column 13. Its top edge is at height 10 + 1 + 2 = 13, which is row 64 - 13
            // = 51 from the top.
            EXPECT_EQ(pixelAt(frame, 13 + x, 64 - (10 + 1 + 2) + y), pixelAt(trimmed, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(pixelAt(frame, 12, 64 - 12)[3], 255); // cleared black, opaque, outside the trimmed part
    EXPECT_EQ(pixelAt(frame, 12, 64 - 12)[0], 0);
}

TEST_F(SheetAndSpriteTest, TinyPicturesSampleTheTexelUnderEachPixelCentre) {
    // Every texel distinct, so a sample one texel off (the fault SDL's software rasteriser has
    // without the renderer's correction) shows on both backends.
    writePicture("tiny.png", distinct(4, 2));
    struct Case {
        float scale;
        float rotation; // degrees clockwise
        bool flipX, flipY;
    };
    // Each case keeps the edges on whole pixels. The 4 x 2 picture at scale 3, for example, spans
    // 12 x 6 pixels around (32, 32), or 6 x 12 after a quarter turn, so no pixel centre lies on a
    // texel boundary.
    const Case cases[] = {{1, 0, false, false},  {2, 0, false, false},  {2, 0, true, false},
                          {2, 0, false, true},   {2, 90, false, false}, {2, 180, false, false},
                          {2, 270, true, false}, {3, 90, false, true}};
    Image picture = distinct(4, 2);
    Scene* scene = runScene();
    for (const Case& c : cases) {
        // Removes the sprite of the previous case, which would otherwise be drawn as well and
        // could cover pixels the new one should leave alone.
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create("tiny.png");
        ASSERT_TRUE(sprite);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setPosition(32, 32); // centre anchor: every edge falls on a whole pixel
        scene->addChild(sprite);
        Image frame = drawFrame();
        const float radians = c.rotation * 3.14159265f / 180.0f;
        int checked = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The pixel centre in sprite points: undo the position, the clockwise turn, the scale.
                float dx = float(x) + 0.5f - 32.0f, dy = (64.0f - float(y) - 0.5f) - 32.0f;
                // Applies the inverse of the clockwise turn, then adds half the picture's size to
                // measure from its lower-left corner. At scale 2 without a turn, pixel (28, 30)
                // has dx = -3.5 and dy = 1.5, giving lx = 0.25 and ly = 1.75.
                float lx = (dx * std::cos(radians) - dy * std::sin(radians)) / c.scale + 2.0f;
                float ly = (dx * std::sin(radians) + dy * std::cos(radians)) / c.scale + 1.0f;
                if (lx <= 0 || lx >= 4 || ly <= 0 || ly >= 2) {
                    continue;
                }
                // Texture rows run down while ly runs up, hence 2 - ly; the example above gives
                // texel (0, 0). Truncation equals rounding down here because the range check has
                // left only positive values.
                int tx = int(lx), ty = int(2.0f - ly);
                // A flip mirrors the picture before it is turned, so it is applied to the texel
                // index and not to the screen position. With a horizontal flip, column 0 reads
                // texel 3.
                tx = c.flipX ? 3 - tx : tx;
                ty = c.flipY ? 1 - ty : ty;
                ++checked;
                EXPECT_EQ(pixelAt(frame, x, y), pixelAt(picture, tx, ty))
                    << "scale " << c.scale << " rotation " << c.rotation << " flips " << c.flipX << c.flipY
                    << " at " << x << "," << y;
            }
        }
        // Guards against a loop that skips everything and passes without comparing. The 8 texels
        // each cover scale squared pixels: 8 at scale 1, 32 at scale 2 and 72 at scale 3.
        EXPECT_EQ(checked, int(8 * c.scale * c.scale));
    }
}

// A sprite's tint and opacity reach its pixels alike whether it is drawn upright (a rectangle copy
// on the software driver) or turned (triangles).
TEST_F(SheetAndSpriteTest, TintAndOpacityReachThePixelsUprightAndTurned) {
    writePicture("white.png", solid(8, 8, 255, 255, 255));
    Scene* scene = runScene();
    for (float rotation : {0.0f, 30.0f}) {
        SCOPED_TRACE(rotation);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create("white.png");
        ASSERT_TRUE(sprite);
        sprite->setColor(Color3B(255, 128, 0));
        sprite->setOpacity(128);
        sprite->setRotation(rotation);
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
        std::vector<uint8_t> centre = pixelAt(drawFrame(), 32, 32);
        // White times the tint is (255, 128, 0), and an opacity of 128 / 255 over black leaves
        // about (128, 64, 0). The tolerance of 2 absorbs differences in rounding between the two
        // ways of drawing.
        const int expected[3] = {128, 64, 0}; // over the black frame
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(centre[size_t(channel)], expected[channel], 2) << "channel " << channel;
        }
    }
}

TEST_F(SheetAndSpriteTest, APictureOnlyFlipMirrorsThePictureButNotTheChildren) {
    writePicture("tiny.png", distinct(4, 2));
    writePicture("dot.png", solid(1, 1, 255, 255, 0));
    Scene* scene = runScene();
    // Draws the same parent and child afresh, with only the flip mode changed. The parent covers
    // 16 x 8 pixels, columns 24 to 39 and rows 28 to 35. The child inherits the scale of 4, so its
    // single texel fills a 4 x 4 block, unmirrored at columns 24 to 27 and rows 32 to 35.
    auto drawWith = [&](bool pictureOnly) {
        scene->removeAllChildren();
        Sprite* parent = Sprite::create("tiny.png");
        parent->setScale(4.0f);
        parent->setPosition(32, 32);
        parent->setFlipPictureOnly(pictureOnly);
        parent->setFlippedX(true);
        Sprite* child = Sprite::create("dot.png");
        child->setAnchorPoint({0.0f, 0.0f});
        child->setPosition(0.0f, 0.0f); // the parent's lower-left texel
        parent->addChild(child);
        scene->addChild(parent);
        return drawFrame();
    };
    Image subtree = drawWith(false);
    Image pictureOnly = drawWith(true);
    // The parent's own picture is mirrored the same way (the texel in the first row and column
    // away from the child), so the two frames agree there.
    EXPECT_EQ(pixelAt(pictureOnly, 25, 29), pixelAt(subtree, 25, 29));
    // The child at the parent's origin stays at the lower left with a picture-only flip, and is
    // carried to the lower right when the whole subtree mirrors.
    std::vector<uint8_t> yellow = {255, 255, 0, 255};
    EXPECT_EQ(pixelAt(pictureOnly, 25, 34), yellow);
    EXPECT_NE(pixelAt(subtree, 25, 34), yellow);
    EXPECT_EQ(pixelAt(subtree, 38, 34), yellow);
    EXPECT_NE(pixelAt(pictureOnly, 38, 34), yellow);
}

TEST_F(SheetAndSpriteTest, GeometryStringsAreParsedStrictly) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Spaces around the numbers and exponents are accepted, while missing or extra numbers, a
    // wrong separator, an unclosed brace and trailing text are refused. Only acceptance is checked
    // for rectangles; the parsed values are checked for the point below.
    for (Case c : {Case{"{{1,2},{3,4}}", true}, Case{"{ {1, 2} , {3 ,4} }", true},
                   Case{"{{-1.5,2e1},{3,4}}", true}, Case{"{{1,2},{3}}", false}, Case{"{1,2,3,4}", false},
                   Case{"{{a,2},{3,4}}", false}, Case{"{{1,2},{3,4}}x", false}, Case{"", false},
                   Case{"{{1,2},{3,4}", false}, Case{"{{1;2},{3,4}}", false}}) {
        Rect r;
        EXPECT_EQ(PropertyList::parseRect(c.text, r), c.ok) << c.text;
    }
    Vec2 p;
    EXPECT_TRUE(PropertyList::parsePoint("{3,-4}", p));
    EXPECT_EQ(p, Vec2(3, -4));
    EXPECT_FALSE(PropertyList::parsePoint("{3,-4,5}", p));
    EXPECT_FALSE(PropertyList::parsePoint("3,4", p));
}

// Repeats the opening text depth times and then the closing text as often, inside one plist
// element. The loops are iterative, so building even the deepest input uses no stack of its own.
std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text + "</plist>";
}

// Files made to exhaust the stack are refused; integers beyond 64 bits read back as written.
TEST_F(SheetAndSpriteTest, HostilePropertyListsAreRefusedOrReadSafely) {
    struct Case {
        const char* what;
        std::string xml;
        bool parses;
    };
    const int kTooDeep = 200000;
    // The last two cases pin the limit from both sides: exactly kMaxDepth arrays parse and one
    // more is refused. The surrounding plist element does not count towards it.
    const Case cases[] = {
        {"arrays nested too deep", nested("<array>", "</array>", kTooDeep), false},
        {"dicts nested too deep", nested("<dict><key>k</key>", "</dict>", kTooDeep), false},
        {"arrays nested to the limit", nested("<array>", "</array>", PropertyList::kMaxDepth), true},
        {"arrays one past the limit", nested("<array>", "</array>", PropertyList::kMaxDepth + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlistValue root;
        std::string error;
        EXPECT_EQ(PropertyList::parse(c.xml, root, error), c.parses) << error;
    }

    struct Integer {
        const char* text;
        const char* written;
    };
    // The expected strings are those of numbers held as doubles. An oversized value stops at the
    // 64-bit limit, which as a double is 2^63 = 9223372036854775808, and 2^53 + 1 rounds to 2^53 =
    // 9007199254740992.
    for (Integer c : {Integer{"123", "123"}, Integer{"99999999999999999999", "9223372036854775808"},
                      Integer{"-99999999999999999999", "-9223372036854775808"},
                      Integer{"9007199254740993", "9007199254740992"}}) {
        PlistValue root;
        std::string error;
        ASSERT_TRUE(
            PropertyList::parse(std::string("<plist><integer>") + c.text + "</integer></plist>", root, error))
            << error;
        EXPECT_EQ(root.asString(), c.written) << c.text;
    }
}

// An input the fuzz program found, kept as it found it: an integer beyond 64 bits.
TEST_F(SheetAndSpriteTest, APropertyListFoundByFuzzingReadsItsHugeIntegerBack) {
    PlistValue root;
    std::string error;
    std::string xml = fuzzFound("integer-beyond-64-bits.plist");
    // Stops here when no input was read, so that an absent file is not reported as a parse
    // failure.
    ASSERT_FALSE(xml.empty());
    ASSERT_TRUE(PropertyList::parse(xml, root, error)) << error;
    ASSERT_NE(root.find("maxParticles"), nullptr);
    EXPECT_EQ(root.find("maxParticles")->asString(), "9223372036854775808");
}

TEST_F(SheetAndSpriteTest, BadSheetsAddWhatIsSoundAndLog) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    writePicture("sheet.png", solid(8, 8, 9, 9, 9));
    // A parse error adds nothing.
    writeText("broken.plist", "<plist><dict><key>frames</key><dict>");
    // The count is compared with a snapshot taken just before the load, so problems logged earlier
    // in the run do not matter.
    long problems = Log::problemCount();
    EXPECT_EQ(cache->addSpriteFramesWithFile("broken.plist"), 0);
    EXPECT_GT(Log::problemCount(), problems);
    // A key without a value is an error too.
    writeText("unpaired.plist", "<plist><dict><key>frames</key></dict></plist>");
    EXPECT_EQ(cache->addSpriteFramesWithFile("unpaired.plist"), 0);
    // A malformed frame is skipped; a frame reaching outside the sheet is clamped.
    writeText("mixed.plist", sheetXml(frameXml("bad", "{{0,0},{2}}", false, "{0,0}", "{2,2}") +
                                      frameXml("wide", "{{6,6},{4,4}}", false, "{0,0}", "{4,4}") +
                                      frameXml("good", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}")));
    EXPECT_EQ(cache->addSpriteFramesWithFile("mixed.plist"), 2);
    EXPECT_EQ(cache->findSpriteFrame("bad"), nullptr);
    ASSERT_TRUE(cache->findSpriteFrame("wide"));
    // The sheet is 8 pixels wide and high, so a frame starting at 6 keeps 8 - 6 = 2 pixels of the
    // 4 it asks for on each axis.
    EXPECT_EQ(cache->findSpriteFrame("wide")->getRectInPixels(), Rect(6, 6, 2, 2));
    // A missing frame: null from the cache, a placeholder sprite from the factory (null when strict).
    EXPECT_EQ(cache->getSpriteFrameByName("nope"), nullptr);
    Sprite* placeholder = Sprite::createWithSpriteFrameName("nope");
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->getContentSize(), Size(32, 32));
    // Strict mode belongs to the shared texture cache, so it must be switched off again. The
    // checks in between use EXPECT, which carries on after a failure, so the reset below is still
    // reached.
    TextureCache::getInstance()->setStrict(true);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    TextureCache::getInstance()->setStrict(false);
    // Frames go with their plist.
    cache->removeSpriteFramesFromFile("mixed.plist");
    EXPECT_EQ(cache->findSpriteFrame("good"), nullptr);
}

TEST_F(SheetAndSpriteTest, SheetWithoutItsPictureKeepsFramesThatDrawThePlaceholder) {
    writeText("lost.plist", sheetXml(frameXml("f", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), "lost.png"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("lost.plist"), 1);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithSpriteFrameName("f");
    ASSERT_TRUE(sprite);
    // The size comes from the property list and not from the placeholder picture, so layout is
    // unaffected by the lost texture.
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    Image frame = drawFrame();
    // A 4 x 4 sprite at the origin fills rows 60 to 63, so this reads its top-left pixel.
    EXPECT_EQ(pixelAt(frame, 0, 60),
              (std::vector<uint8_t>{255, 0, 255, 255})); // the magenta checker, squeezed
}

TEST_F(SheetAndSpriteTest, TexturesLiveWhileUsedAndOneEntryServesNameAndPath) {
    writePicture("Arts/box.png", solid(4, 4, 1, 1, 1));
    FileUtils::getInstance()->addSearchPath("Arts");
    TextureCache* cache = TextureCache::getInstance();
    Texture* byName = cache->addImage("box.png");
    // The root is joined to the name without a separator, so assetRoot_ must end in one. Both
    // spellings have to resolve to the same file for the cache to return one texture.
    Texture* byPath = cache->addImage(assetRoot_ + "Arts/box.png");
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(cache->textureCount(), 1u);
    EXPECT_EQ(cache->imagePixelSize("box.png"), Size(4, 4));

    RefPtr<Sprite> sprite(Sprite::create("box.png"));
    // The weak pointer watches the texture without keeping it alive. A strong one here would hold
    // the texture itself and defeat the final check.
    WeakPtr<Texture> texture(byName);
    cache->removeTextureForKey("box.png");
    EXPECT_EQ(cache->textureCount(), 0u);
    EXPECT_TRUE(texture.get()) << "a texture in use survives its removal from the cache";
    sprite.reset();
    // Releases references still waiting in the autorelease pool. Without this the sprite could
    // outlive the reset above and keep its texture.
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(texture.get()) << "the last sprite frees it";
}

TEST_F(SheetAndSpriteTest, PalettePictureLoadsAsRgbaWithItsTransparentKey) {
    // A 2 x 1 palette PNG whose first palette entry is transparent (tRNS).
    const std::vector<uint8_t> bytes = {
        137, 80,  78,  71,  13,  10, 26, 10, 0,   0,   0,   13,  73,  72,  68, 82,  0,  0,  0,  2,
        0,   0,   0,   1,   8,   3,  0,  0,  0,   195, 252, 143, 184, 0,   0,  0,   6,  80, 76, 84,
        69,  0,   255, 0,   200, 10, 20, 16, 138, 133, 76,  0,   0,   0,   1,  116, 82, 78, 83, 0,
        64,  230, 216, 102, 0,   0,  0,  11, 73,  68,  65,  84,  120, 156, 99, 96,  96, 4,  0,  0,
        4,   0,   2,   191, 122, 63, 74, 0,  0,   0,   0,   73,  69,  78,  68, 174, 66, 96, 130};
    Image image;
    std::string error;
    ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), image, error)) << error;
    EXPECT_EQ(pixelAt(image, 0, 0)[3], 0) << "the key colour is transparent";
    // In a PNG, palette entries without a transparency value are opaque, so this pixel must come
    // out with alpha 255.
    EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<uint8_t>{200, 10, 20, 255}));
    EXPECT_TRUE(TextureCache::getInstance()->addImageFromMemory(bytes, "palette"));
    // Three bytes cannot form a picture, and the cache answers with null instead of a placeholder.
    EXPECT_EQ(TextureCache::getInstance()->addImageFromMemory({1, 2, 3}, "junk"), nullptr);
}

TEST_F(SheetAndSpriteTest, ScaledCheckerboardHasNoBlendedPixelsAndRotatedSpriteMatchesGolden) {
    Image checker = solid(4, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            if ((x + y) % 2 == 0) {
                uint8_t white[4] = {255, 255, 255, 255};
                put(checker, x, y, white);
            }
        }
    }
    writePicture("checker.png", checker);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create("checker.png");
    sprite->setScale(2.0f);
    sprite->setPosition(20, 40);
    scene->addChild(sprite);
    Image frame = drawFrame();
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        // Looking at red alone is enough because the picture and the cleared frame hold only black
        // and white. At scale 2 the sprite's edges fall on whole pixels, so any grey would come
        // from blending neighbouring texels.
        ASSERT_TRUE(frame.rgba[i] == 0 || frame.rgba[i] == 255) << "blended pixel at " << i / 4;
    }
    Sprite* turned = Sprite::create("checker.png");
    // The turn and the unequal scales put texel edges across pixels at a slant, which is
    // impractical to predict by hand, so a stored picture is compared instead. It also contains
    // the upright sprite, which is still in the scene.
    turned->setRotation(30.0f);
    turned->setScale(3.0f, 2.0f);
    turned->setPosition(44, 20);
    scene->addChild(turned);
    // On SDL's software rasteriser a pixel whose centre falls on a texel edge of the turned sprite
    // may take the neighbouring texel (it interpolates whole texel indices); a handful at most.
    expectGolden(drawFrame(), "rotated_sprite", 0, softwareBackend() ? 4 : 0);
}

} // namespace
} // namespace engine::test
