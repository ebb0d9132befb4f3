#include "ContentChecker.h"

#include "AssetIndex.h"
#include "FontCoverage.h"
#include "MapValidator.h"
#include "NameChecker.h"
#include "SeedData.h"
#include "SheetSanity.h"
#include "StageCatalog.h"
#include "StringTable.h"
#include "StringTableChecker.h"
#include "WalkSimulator.h"

#include <fstream>
#include <sstream>

namespace contentcheck {

namespace {

// Air lasts 660 frames (11 s) under water. Until the first water skill is found (its box is in 2-1)
// no water stretch may take more than about 8 s, so that a slowed walk still comes up in time; later
// stretches must at least not drown her without skills.
constexpr int kAirFrames = 660;
constexpr int kEarlyWaterFrames = 480;

int waterLimit(const StageMap& stage) {
    bool beforeWaterSkill = stage.dungeon == 1 || (stage.dungeon == 2 && stage.stage == 1);
    return beforeWaterSkill ? kEarlyWaterFrames : kAirFrames;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

const std::vector<std::string>& ContentChecker::sections() {
    static const std::vector<std::string> list = {"names", "maps", "walk", "strings", "fonts", "sheets"};
    return list;
}

Findings ContentChecker::run(const std::filesystem::path& root, const std::set<std::string>& only,
                             std::vector<std::string>* notes) const {
    auto wanted = [&](const char* s) { return only.empty() || only.count(s) != 0; };
    Findings findings, indexFindings;
    AssetIndex assets;
    if (!assets.load(root, indexFindings)) {
        return indexFindings;
    }
    SeedData seeds;
    seeds.open(root / "DB" / "fennaru_master.sqlite", root / "DB" / "fennaru_userdata.sqlite");
    for (const std::string& e : seeds.errors()) {
        findings.add("names", "DB", e);
    }
    Findings catalogFindings;
    StageCatalog stages;
    stages.build(assets, seeds, catalogFindings);

    if (wanted("names")) {
        for (const Finding& f : indexFindings.of("names")) {
            findings.add(f.section, f.where, f.message);
        }
        for (const Finding& f : catalogFindings.of("names")) {
            findings.add(f.section, f.where, f.message);
        }
        NameChecker names(assets, seeds, stages);
        names.check(findings);
        if (notes != nullptr) {
            notes->push_back(std::to_string(NameChecker::fixedFiles().size() + names.builtFiles().size()) +
                             " file names and " +
                             std::to_string(NameChecker::fixedFrames().size() + names.builtFrames().size()) +
                             " frame names checked; " + std::to_string(assets.files().size()) + " files, " +
                             std::to_string(assets.sheets().size()) + " sheets, " +
                             std::to_string(stages.maps().size()) + " maps, " +
                             std::to_string(stages.stageRows().size()) + " stage rows in the pack");
        }
    }
    if (wanted("maps")) {
        for (const Finding& f : catalogFindings.of("maps")) {
            findings.add(f.section, f.where, f.message);
        }
        SeedIds ids = SeedIds::read(seeds);
        MapValidator validator(assets, ids);
        for (const StageMap& stage : stages.maps()) {
            validator.check(stage, findings);
        }
    }
    if (wanted("walk")) {
        WalkSimulator walker;
        for (const StageMap& stage : stages.maps()) {
            if (stage.viewer) {
                continue; // viewers show the map; nobody walks them
            }
            WalkResult r = walker.run(*stage.map);
            if (!r.reachedExit) {
                findings.add("walk", stage.fileName, r.problem);
                continue;
            }
            if (r.longestUnderwater > waterLimit(stage)) {
                findings.add("walk", stage.fileName,
                             "she stays under water for " + std::to_string(r.longestUnderwater) +
                                 " frames on her way; this stage allows " +
                                 std::to_string(waterLimit(stage)) + " (the air lasts " +
                                 std::to_string(kAirFrames) + ")");
            }
            if (notes != nullptr) {
                notes->push_back(
                    stage.fileName + ": Exit reached after " + std::to_string(r.frames) + " frames; " +
                    std::to_string(r.turns) + " turns, " + std::to_string(r.stepsClimbed) + " steps, " +
                    std::to_string(r.keysTaken) + " keys, " + std::to_string(r.doorsOpened) + " doors, " +
                    std::to_string(r.warpsTaken) + " warps, " + std::to_string(r.walkwayFrames) +
                    " walkway frames, longest under water " + std::to_string(r.longestUnderwater));
            }
        }
    }
    if (wanted("strings")) {
        StringTableChecker().check(root, findings);
    }
    if (wanted("fonts")) {
        FontCoverage fonts;
        if (fonts.resolve(root, findings)) {
            std::vector<CoveredText> texts = FontCoverage::fixedTexts();
            for (const char* lang : {"ja", "en"}) {
                StringTable table;
                table.parse(readFile(root / "Text" / (std::string(lang) + ".lproj") / "Localizable.strings"));
                for (const StringEntry& e : table.entries()) {
                    texts.push_back({std::string(lang) + ":" + e.key, e.text});
                }
            }
            for (const std::string& t : seeds.texts()) {
                texts.push_back({"seed text", t});
            }
            fonts.check(texts, findings);
            if (notes != nullptr) {
                notes->push_back("label font " + fonts.facePath() +
                                 (fonts.fallbackPath().empty() ? ", no other fallback face"
                                                               : ", fallback " + fonts.fallbackPath()));
            }
        }
    }
    if (wanted("sheets")) {
        for (const Finding& f : indexFindings.of("sheets")) {
            findings.add(f.section, f.where, f.message);
        }
        SheetSanity(assets, seeds).check(findings);
    }
    return findings;
}

} // namespace contentcheck
