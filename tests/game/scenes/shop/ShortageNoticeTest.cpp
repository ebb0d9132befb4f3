/*
 * Tests the notice that appears when gold is short, both as a forge opens it and as a layer on its
 * own. The fixture puts a forge over the preparation screen and taps its button with too little
 * gold, which makes the forge parent and delegate of the notice. The tests then close it, tap
 * beside its buttons or send it gold messages, and watch what reaches the delegate. The last test
 * feeds it altered table texts, each in a separate process.
 */
#include "ShopTestSupport.h"
#include "engine/core/FileUtils.h"
#include "game/app/GoogleAnalytics.h"
#include "game/scenes/collection/PurchaseSelectPopupLayerDelegate.h"
#include "game/scenes/collection/SmithPopupLayer.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/shop/PurchaseSelectPopupLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

// Plays the opener of the notice and counts the updateMoney calls passed on to it, so a test can
// tell a forwarded message from a dropped one.
class CountingOpener final : public PurchaseSelectPopupLayerDelegate {
public:
    void updateMoney() override { ++calls; }
    int calls = 0;
};

class ShortageNoticeTest : public ShopTest {
protected:
    /// The notice as the forge opens it: a forge over the preparation screen asked for a step the
    /// gold does not cover.
    PurchaseSelectPopupLayer* noticeFromTheForge() {
        // Set before the forge is created, so that it opens with 10 gold, too little for the step
        // requested below.
        UserDataController::updateMoney(10);
        show(PrepareScene::createScene());
        driver.step();
        forge = SmithPopupLayer::create();
        screen<PrepareScene>()->addChild(forge, 99);
        forge->showPopup(SmithType::Arts, "blade", 4, 35, 3, 10);
        driver.step(8);
        EXPECT_TRUE(driver.tapNode(driver.findByName("smithForgeButton", forge)));
        return screen<PurchaseSelectPopupLayer>();
    }

    // The forge of the latest noticeFromTheForge call. The scene holds it as a child, so use the
    // pointer while that scene is up.
    SmithPopupLayer* forge = nullptr;
};

} // namespace

TEST_F(ShortageNoticeTest, EitherCloseButtonPlaysCancelSquashesTheWindowAndRemovesTheNotice) {
    launch();
    for (const char* button : {"noticeClose", "noticeCornerClose"}) {
        SCOPED_TRACE(button);
        const size_t screensBefore = AppServices::argsOf("sendScreen").size();
        PurchaseSelectPopupLayer* notice = noticeFromTheForge();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getParent(), forge);
        EXPECT_EQ(notice->getDelegate(), forge);
        EXPECT_EQ(notice->getOpacity(), 230);
        const auto screens = AppServices::argsOf("sendScreen");
        // Growth rules out an entry left by the previous round, and standing last means the notice
        // reported its screen after the ones beneath it.
        ASSERT_GT(screens.size(), screensBefore);
        EXPECT_EQ(screens.back(), std::vector<std::string>{"無料or有料"});
        const std::string message = driver.text(driver.findByName("noticeMessage", notice));
        EXPECT_NE(message.find("3000"), std::string::npos) << message;

        // Both nodes are fetched while the notice is open: one step into the closing the window
        // must have shrunk and the large button must not, whichever of the two buttons was tapped.
        engine::Node* window = driver.findByName("noticeWindow", notice);
        engine::Node* large = driver.findByName("noticeClose", notice);
        ASSERT_TRUE(driver.tapNode(driver.findByName(button, notice)));
        EXPECT_EQ(effects().back(), "cancel.mp3");
        driver.step();
        EXPECT_EQ(screen<PurchaseSelectPopupLayer>(), notice) << "the window squashes first";
        EXPECT_LT(window->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(large->getScaleY(), 1.0f) << "the large button stays as it is";
        runSeconds(0.1);
        EXPECT_EQ(screen<PurchaseSelectPopupLayer>(), nullptr);
        EXPECT_NE(screen<SmithPopupLayer>(), nullptr);
    }
}

TEST_F(ShortageNoticeTest, ATapOutsideTheButtonsReachesNothingUnderneath) {
    launch();
    PurchaseSelectPopupLayer* notice = noticeFromTheForge();
    ASSERT_NE(notice, nullptr);
    // The forge's own button lies under the notice: a tap there must not forge or open a second one.
    engine::Node* forgeButton = driver.findByName("smithForgeButton", forge);
    const size_t effectsBefore = effects().size();
    // The touch is delivered at the forge button's place, so the tap itself succeeds; what has to
    // be absent is its effect: no new sound, no second notice, and the level still the 4 given to
    // showPopup.
    ASSERT_TRUE(driver.tapNode(forgeButton));
    EXPECT_EQ(effects().size(), effectsBefore);
    EXPECT_EQ(driver.findAllByType<PurchaseSelectPopupLayer>().size(), 1u);
    EXPECT_EQ(forge->getLevel(), 4);
}

TEST_F(ShortageNoticeTest, TheDelegateCallsPassOnAndCloseOnlyWithADelegate) {
    launch();
    // An empty scene without a forge, so that the notice starts without a delegate.
    show(engine::Scene::create());
    PurchaseSelectPopupLayer* notice = PurchaseSelectPopupLayer::create();
    ASSERT_NE(notice, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(notice);
    notice->showPopup();
    const size_t effectsBefore = effects().size();
    notice->closePurchaseSelectPopup();
    notice->updateMoney();
    notice->setGold(5000);
    // As long as the button test allows for a closing, so one that had wrongly begun would be
    // finished and noticed here.
    runSeconds(0.1);
    ASSERT_EQ(screen<PurchaseSelectPopupLayer>(), notice) << "without a delegate it stays open";

    CountingOpener opener;
    // The notice is handed the address of a local object, so it has to be gone before the test
    // returns; the close at the end sees to that.
    notice->setDelegate(&opener);
    const std::string message = driver.text(driver.findByName("noticeMessage", notice));
    // Either interface ends in one updateMoney on the delegate. The 5000 is not passed along, as
    // that method takes no argument, and the notice's own text stays as it was.
    static_cast<MoviePopupLayerDelegate*>(notice)->setGold(5000);
    EXPECT_EQ(opener.calls, 1);
    static_cast<ChargesPopupLayerDelegate*>(notice)->updateMoney();
    EXPECT_EQ(opener.calls, 2);
    EXPECT_EQ(driver.text(driver.findByName("noticeMessage", notice)), message);

    static_cast<MoviePopupLayerDelegate*>(notice)->closePurchaseSelectPopup();
    runSeconds(0.1);
    EXPECT_EQ(screen<PurchaseSelectPopupLayer>(), nullptr);
    // Unlike the two buttons, closing through the interface plays no cancel sound.
    EXPECT_EQ(effects().size(), effectsBefore) << "closed silently";
}

TEST_F(ShortageNoticeTest, TheForgeHearsOfAGoldChangeThroughTheNotice) {
    launch();
    PurchaseSelectPopupLayer* notice = noticeFromTheForge();
    ASSERT_NE(notice, nullptr);
    // The save says 7000 and the call says 1. The forge has to end at 7000, so it goes by the save
    // and not by the amount given to the notice.
    UserDataController::updateMoney(7000);
    notice->setGold(1);
    EXPECT_EQ(forge->getGold(), 7000);
}

namespace {

/// The asset pack with the Japanese string table's "PURCHASE_SELECT_TITLE" replaced by `text`:
/// links to the built pack but for the table, which is a copy.
std::filesystem::path packWithNoticeText(const std::filesystem::path& folder, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path pack = FENNARU_TEST_ASSET_DIR;
    // Text, and ja.lproj inside it, have to be real folders: through a link, writing the table
    // would change the built pack itself.
    fs::create_directories(folder / "Text");
    for (const fs::directory_entry& entry : fs::directory_iterator(pack)) {
        if (entry.path().filename() != "Text") {
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(pack / "Text")) {
        if (entry.path().filename() != "ja.lproj") {
            fs::create_directory_symlink(entry.path(), folder / "Text" / entry.path().filename());
        }
    }
    fs::create_directories(folder / "Text" / "ja.lproj");
    std::ifstream in(pack / "Text" / "ja.lproj" / "Localizable.strings");
    std::ofstream out(folder / "Text" / "ja.lproj" / "Localizable.strings");
    for (std::string line; std::getline(in, line);) {
        // The quotes are part of the search, so a longer key with the same beginning does not
        // match. The whole line is replaced, and `text` goes in without escaping.
        const bool notice = line.find("\"PURCHASE_SELECT_TITLE\"") != std::string::npos;
        out << (notice ? "\"PURCHASE_SELECT_TITLE\" = \"" + text + "\";" : line) << "\n";
    }
    // Both streams close on return, so the table is fully written before the caller points the
    // asset root at it.
    return folder;
}

/// Exits 0 when the notice shows `expected` for a table text of `text`; 1 (with what it showed)
/// otherwise.
void showNoticeWithText(engine::TestDriver& driver, GameApplication& app,
                        const std::filesystem::path& scratch, const std::string& text,
                        const std::string& expected) {
    std::filesystem::create_directories(scratch);
    // Asset root and language come before the launch, because a table once read is kept for the
    // rest of the process.
    engine::FileUtils::getInstance()->setAssetRoot(packWithNoticeText(scratch, text).string());
    app.setLanguageCode("ja");
    if (!app.launch()) {
        std::fprintf(stderr, "no launch\n");
        std::exit(1);
    }
    driver.runScene(engine::Scene::create());
    PurchaseSelectPopupLayer* notice = PurchaseSelectPopupLayer::create();
    driver.runningScene()->addChild(notice);
    notice->showPopup();
    driver.step();
    const std::string shown = driver.text(driver.findByName("noticeMessage", notice));
    // This line is what the "shown" pattern of the exit test matches, and on a mismatch it tells
    // the actual text.
    std::fprintf(stderr, "shown \"%s\"\n", shown.c_str());
    std::exit(shown == expected ? 0 : 1);
}

} // namespace

// The string table is read once a process: each text is shown in a process of its own.
TEST_F(ShortageNoticeTest, AStrayPlaceholderInTheTableTextPrintsLiterally) {
    // In this style the child runs the test binary anew up to the assertion instead of merely
    // forking, so it has not read a string table yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The amount goes in once: in the first text %s takes 3000 and the later %d stays, in the
    // second %n and %x are passed over and %d takes it.
    const std::pair<const char*, const char*> cases[] = {
        {"%s %n %d", "3000 %n %d"}, {"%n %x %d", "%n %x 3000"}, {"", ""}};
    int i = 0;
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // A folder per case, since creating a link that already exists would throw.
        const std::filesystem::path scratch = services.scratch / ("pack" + std::to_string(i++));
        EXPECT_EXIT(showNoticeWithText(driver, app, scratch, text, expected), testing::ExitedWithCode(0),
                    "shown");
    }
}
