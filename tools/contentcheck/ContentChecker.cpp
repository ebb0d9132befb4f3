/*
 * Runs the chosen checks over an asset pack and collects their findings in one list. The asset
 * index, the seed data and the stage catalogue are built first, in that order, because the
 * catalogue needs the other two and the later sections share all three. Their findings are held
 * apart and copied over only when their section is wanted. The walk section differs from the rest
 * in that it launches the game and plays the stages.
 */
#include "ContentChecker.h"

#include "AssetIndex.h"
#include "FontCoverage.h"
#include "MapValidator.h"
#include "NameChecker.h"
#include "PlaythroughGame.h"
#include "SeedData.h"
#include "SheetSanity.h"
#include "StageCatalog.h"
#include "StagePlaythrough.h"
#include "StringTable.h"
#include "StringTableChecker.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace contentcheck {

namespace {

// Air lasts 660 frames (11 s) under water. Until the first water skill is found (its box is in 2-1)
// no water stretch may take more than about 8 s, so that a slowed walk still comes up in time; later
// stretches must at least not drown her without skills.
constexpr int kAirFrames = 660;
// At 660 / 11 = 60 frames a second this is 8 s, which leaves 180 frames of air to spare.
constexpr int kEarlyWaterFrames = 480;
/// Any seed plays to the exit; this one is the whole-stage tests' own.
constexpr uint32_t kWalkSeed = 7;

// Stages 1-x and 2-1 get 480 frames, 2-2 and later 660. 2-1 still has the low limit because she
// enters it without the skill.
int waterLimit(const StageMap& stage) {
    bool beforeWaterSkill = stage.dungeon == 1 || (stage.dungeon == 2 && stage.stage == 1);
    return beforeWaterSkill ? kEarlyWaterFrames : kAirFrames;
}

/// Plays every stage map with the game's own play loop, on a fresh save at the balance preset of its
/// dungeon, and reports each one she does not finish or where she stays too long under water.
void checkWalks(const std::filesystem::path& root, const StageCatalog& stages, Findings& findings,
                std::vector<std::string>* notes) {
    // A build without the presets adds a note but no finding, so an empty result from it does not
    // show that the stages were played.
    if (!StagePlaythrough::hasBalancePresets()) {
        if (notes != nullptr) {
            notes->push_back("walk: not played (this build has no balance presets; the ci build has them)");
        }
        return;
    }
    PlaythroughGame game(root, "contentcheck");
    if (!game.isLaunched()) {
        findings.add("walk", root.string(), "the game does not launch on this pack");
        return;
    }
    // The player works through the game's driver, so the game is declared first and outlives it.
    StagePlaythrough player(game.driver());
    for (const StageMap& stage : stages.maps()) {
        if (stage.viewer) {
            continue; // viewers show the map; nobody walks them
        }
        // Maps whose catalogue entry has world 0 are played as world 1; other worlds pass
        // unchanged.
        StagePlaythrough::Stage played{stage.world == 0 ? 1 : stage.world, stage.dungeon, stage.stage};
        StagePlaythrough::Outcome r = player.play(played, kWalkSeed);
        // An unfinished stage gets this finding alone; its time under water would cover only part
        // of the way.
        if (!r.reachedExit) {
            findings.add("walk", stage.fileName, "the exit is not reached: " + r.lastState);
            continue;
        }
        // The limit itself is allowed: in 2-1 a stretch of 480 frames passes and 481 is reported.
        if (r.longestUnderwater > waterLimit(stage)) {
            findings.add("walk", stage.fileName,
                         "she stays under water for " + std::to_string(r.longestUnderwater) +
                             " frames on her way; this stage allows " + std::to_string(waterLimit(stage)) +
                             " (the air lasts " + std::to_string(kAirFrames) + ")");
        }
        if (notes != nullptr) {
            notes->push_back(stage.fileName + ": exit reached after " + std::to_string(r.playFrames) +
                             " frames of play, longest under water " + std::to_string(r.longestUnderwater));
        }
    }
}

// A file that does not open gives an empty string and no finding.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// These are the names that run() compares with; a new section needs an entry here and a matching
// wanted() block there.
const std::vector<std::string>& ContentChecker::sections() {
    static const std::vector<std::string> list = {"names", "maps", "walk", "strings", "fonts", "sheets"};
    return list;
}

// Results follow the fixed order of the blocks below, not the order of the set. A name in the set
// that matches no section selects nothing, and notes may be null.
Findings ContentChecker::run(const std::filesystem::path& root, const std::set<std::string>& only,
                             std::vector<std::string>* notes) const {
    auto wanted = [&](const char* s) { return only.empty() || only.count(s) != 0; };
    // The index reports under "names" and "sheets" in one pass, whatever was asked for. Its
    // findings wait here so that each section can take its own share.
    Findings findings, indexFindings;
    AssetIndex assets;
    if (!assets.load(root, indexFindings)) {
        // Without a root folder nothing else can run, so this finding is returned even when
        // "names" was not asked for.
        return indexFindings;
    }
    SeedData seeds;
    seeds.open(root / "DB" / "fennaru_master.sqlite", root / "DB" / "fennaru_userdata.sqlite");
    // Seed errors go straight into the result whatever sections are chosen, as several of them
    // work from the seed data.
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
        // The ids are read once and serve the validator for every map.
        SeedIds ids = SeedIds::read(seeds);
        MapValidator validator(assets, ids);
        for (const StageMap& stage : stages.maps()) {
            validator.check(stage, findings);
        }
    }
    if (wanted("walk")) {
        checkWalks(root, stages, findings, notes);
    }
    if (wanted("strings")) {
        StringTableChecker().check(root, findings);
    }
    if (wanted("fonts")) {
        FontCoverage fonts;
        // False means that no label font is installed. resolve() has reported that already, so
        // gathering the texts would be of no use.
        if (fonts.resolve(root, findings)) {
            std::vector<CoveredText> texts = FontCoverage::fixedTexts();
            for (const char* lang : {"ja", "en"}) {
                StringTable table;
                table.parse(readFile(root / "Text" / (std::string(lang) + ".lproj") / "Localizable.strings"));
                for (const StringEntry& e : table.entries()) {
                    // The source reads like "ja:<key>", so a glyph finding leads back to the
                    // language and the entry.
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
        // Table faults found while loading come first, then those of the sanity check on the same
        // index.
        for (const Finding& f : indexFindings.of("sheets")) {
            findings.add(f.section, f.where, f.message);
        }
        SheetSanity(assets, seeds).check(findings);
    }
    return findings;
}

} // namespace contentcheck
