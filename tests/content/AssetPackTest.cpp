// The built asset pack passes every check of the content checker, one test per section, so a
// failing section names itself and lists its findings. The rules live in tools/contentcheck; the
// same run is also made by the `contentcheck_pack` test through the command-line program.
#include "ContentChecker.h"

#include <gtest/gtest.h>

namespace {

std::string run(const std::string& section) {
    contentcheck::Findings findings = contentcheck::ContentChecker().run(FENNARU_TEST_ASSET_DIR, {section});
    std::string out;
    for (const contentcheck::Finding& f : findings.all()) {
        out += contentcheck::Findings::line(f) + "\n";
    }
    return out;
}

} // namespace

TEST(AssetPack, EveryNameResolvesOnceAndEveryFrameExists) {
    EXPECT_EQ(run("names"), "");
}

TEST(AssetPack, StageMapsFollowTheMapRules) {
    EXPECT_EQ(run("maps"), "");
}

TEST(AssetPack, EveryStageExitIsReachedByWalkingAlone) {
    EXPECT_EQ(run("walk"), "");
}

TEST(AssetPack, StringTablesMatchAndKeepTheirFormats) {
    EXPECT_EQ(run("strings"), "");
}

TEST(AssetPack, TheLabelFontDrawsEveryText) {
    EXPECT_EQ(run("fonts"), "");
}

TEST(AssetPack, SheetSizesFitThePlacementRules) {
    EXPECT_EQ(run("sheets"), "");
}
