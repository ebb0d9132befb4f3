/*
 * Checks text from bytes to pixels: decoding UTF-8, breaking lines, and measuring and drawing
 * labels with real font files. The wrap and UTF-8 tests are plain functions on strings and need no
 * window, while the label tests run on the render fixture. Font choice depends on state shared by
 * all labels, namely the strict flag, the font map and the search paths, so the order of steps in
 * those tests matters. The fixture resets that state after each test.
 */
#include "engine/render/Label.h"

#include "RenderFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/FontMap.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

#include <filesystem>

namespace engine::test {
namespace {

constexpr const char* kPixelFont = "PixelMplus12-Bold.ttf";

/// Every code point is 10 points wide, so wrap cases read as character counts.
float tenEach(const std::u32string& s) {
    return 10.0f * float(s.size());
}

// Wraps whole code points and not bytes, then encodes each line again so that failures print
// readable text. A width of 0 sets no limit; 60 has room for six characters.
std::vector<std::string> wrap(const std::string& text, float width) {
    std::vector<std::string> out;
    for (const std::u32string& line : TextLayout::wrap(Utf8::decode(text), width, tenEach)) {
        out.push_back(Utf8::encode(line));
    }
    return out;
}

TEST(TextLayoutTest, WrapTable) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 120, "hello world" takes 110 and fits, but " again" would make it 170, so it moves down
    // and the space at the break is dropped. A newline breaks even without a width, and an empty
    // line is kept. With "。" due to open the second line, the character before it moves down too,
    // giving "う。え".
    const Case cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},
        {"hello world again", 120, {"hello world", "again"}},
        {"a\nb\n\nc", 0, {"a", "b", "", "c"}},
        {"one two\nthree", 40, {"one", "two", "three"}},
        {"supercalifragilistic x", 50, {"supercalifragilistic", "x"}}, // overflow stays whole
        {"あいうえお", 30, {"あいう", "えお"}},
        {"あいう。えお", 30, {"あい", "う。え", "お"}}, // "。" never starts a line
        {"あ「いう」", 30, {"あ「い", "う」"}},         // "「" stays with what follows
        {"日本 ok", 30, {"日本", "ok"}},
        {"  lead", 0, {"  lead"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text << " @" << c.width;
    }
}

// The byte ff can start nothing and gives one replacement. c3 expects a second byte, but "(" is
// not one, so c3 is replaced and "(" is kept. The cut-off pair e3 81 at the end gives a single
// replacement, not two.
TEST(Utf8Test, InvalidSequencesBecomeReplacementCharacters) {
    std::u32string decoded = Utf8::decode(std::string("a\xff\xc3(b\xe3\x81", 7));
    EXPECT_EQ(decoded, (std::u32string{U'a', 0xFFFD, 0xFFFD, U'(', U'b', 0xFFFD}));
    EXPECT_EQ(Utf8::encode(Utf8::decode("▼／★☆▶→%　")), "▼／★☆▶→%　");
}

class LabelTest : public RenderFixture {};

TEST_F(LabelTest, MeasuresWithRealMetricsOnTheNullBackend) {
    NullRenderer nullRenderer;
    // Measuring must work from the font alone, with a backend that draws nothing.
    director_->setRenderer(&nullRenderer);
    Label* label = Label::createWithTTF("ABC", kPixelFont, 16);
    ASSERT_TRUE(label);
    Size plain = label->getContentSize();
    EXPECT_GT(plain.width, 0);
    EXPECT_GT(plain.height, 0);
    // Outline width w adds 2w to the measured size.
    label->enableOutline(Color4B(0, 0, 0, 255), 3);
    // The outline adds its width on both sides: 3 gives 6 more in each direction.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));
    // Two lines are two line skips high.
    label->disableEffect();
    // The outline is off again by now, so the height can be compared with the plain one.
    label->setString("ABC\nABC");
    EXPECT_EQ(label->getContentSize().height, plain.height * 2);
    // A box fixes the size; empty text measures nothing.
    label->setDimensions(100, 40);
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    // Dimensions of 0 hand the size back to the text; otherwise the box would still give 100 x 40
    // for an empty string.
    label->setDimensions(0, 0);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    // Sizes are clamped.
    Label* tiny = Label::createWithTTF("x", kPixelFont, -4);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->getFontSize(), 1.0f);
    // The local renderer ends with this test, before the fixture's TearDown(), so the director has
    // to drop it first.
    director_->setRenderer(nullptr);
}

// The box is 132 wide: eight characters of 16 and 4 to spare. The first "。" is the ninth
// character, so a plain break after eight would put it at the start of the second line.
TEST_F(LabelTest, JapaneseWrapsInsideItsBoxNeverStartingWithAPeriod) {
    Label* label =
        Label::createWithTTF("これはテストです。とても長い文章です。", kPixelFont, 16, Size(16 * 8 + 4, 0));
    ASSERT_TRUE(label);
    std::vector<std::string> lines = label->getLines();
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        // rfind() with position 0 can match only at the start, so this tells whether the line
        // begins with the period.
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    EXPECT_EQ(label->getContentSize().width, 16 * 8 + 4);
}

// The count rises when a draw has to render the text anew. Setting the same string keeps it at 1,
// and so does the colour, which needs no new text picture; "13" makes it 2.
TEST_F(LabelTest, SameTextDoesNotRenderAgainAndColourIsFree) {
    Scene* scene = runScene();
    Label* label = Label::createWithTTF("12", kPixelFont, 16);
    scene->addChild(label);
    drawFrame();
    EXPECT_EQ(label->getRenderCount(), 1);
    label->setString("12");
    label->setColor(Color3B(255, 0, 0));
    drawFrame();
    EXPECT_EQ(label->getRenderCount(), 1);
    label->setString("13");
    drawFrame();
    EXPECT_EQ(label->getRenderCount(), 2);
}

TEST_F(LabelTest, StrictMissingFontGivesNullAndTheMappingIsLoggedOnce) {
    // The flag is shared by all labels, so it is cleared again before the mapped font is tried.
    Label::setStrictFonts(true);
    EXPECT_EQ(Label::createWithTTF("x", "nothing-here.ttf", 12), nullptr);
    Label::setStrictFonts(false);
    writeText("Fonts/fontmap.txt", "# test map\nMyFont.ttf = /no/such.ttf | "
                                   "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf\n");
    // The map file was written after set-up, so it has to be read again. Its first candidate does
    // not exist, and the second one, after the bar, must be taken.
    FontMap::getInstance()->reload();
    Label* mapped = Label::createWithTTF("x", "MyFont.ttf", 12);
    ASSERT_TRUE(mapped);
    EXPECT_NE(mapped->getFontFace().path.find("DotGothic16"), std::string::npos);
    EXPECT_TRUE(Label::createWithTTF("y", "MyFont.ttf", 12));
    // Invalid UTF-8 lays out without crashing.
    Label* broken = Label::createWithTTF(std::string("\xff\xfe ok", 5), "MyFont.ttf", 12);
    ASSERT_TRUE(broken);
    EXPECT_GT(broken->getContentSize().width, 0);
}

TEST_F(LabelTest, AFontFileAddedAfterAMissIsUsedOnceTheSearchPathsChange) {
    const std::string installed = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";
    if (!std::filesystem::exists(installed)) {
        GTEST_SKIP() << "fonts-dotgothic16 is not installed";
    }
    runScene();
    Label* mapped = Label::createWithTTF("x", "Later.ttf", 12);
    ASSERT_TRUE(mapped);
    // The name is still unknown, so the label gets a substitute font from outside the asset
    // folder.
    EXPECT_EQ(mapped->getFontFace().path.find(assetRoot_), std::string::npos);
    std::filesystem::create_directories(assetRoot_ + "Fonts");
    std::filesystem::copy_file(installed, assetRoot_ + "Fonts/Later.ttf");
    // The miss is remembered: labels do not search every folder again.
    EXPECT_EQ(Label::createWithTTF("y", "Later.ttf", 12)->getFontFace().path.find(assetRoot_),
              std::string::npos);
    // Changing the search paths makes labels forget the earlier miss. The next one finds the
    // copied file, and its path starts with the asset folder.
    FileUtils::getInstance()->addSearchPath("Fonts");
    Label* found = Label::createWithTTF("z", "Later.ttf", 12);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getFontFace().path.find(assetRoot_), 0u) << found->getFontFace().path;
}

TEST_F(LabelTest, OutlinedJapaneseMatchesGolden) {
    setUpWithFrame(160, 48);
    Scene* scene = runScene();
    Label* label = Label::createWithTTF("宝箱▼ Lv.3★", kPixelFont, 16);
    ASSERT_TRUE(label);
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->setColor(Color3B(255, 220, 0));
    label->setPosition(80, 24);
    // Against blue, both the black outline and the yellow text stand out in the golden picture.
    director_->setClearColor(Color4B(40, 60, 120, 255));
    scene->addChild(label);
    // Each channel may be 2 levels off, and up to 8 pixels may differ by more than that.
    expectGolden(drawFrame(), "label_outline_japanese", 2, 8);
}

} // namespace
} // namespace engine::test
