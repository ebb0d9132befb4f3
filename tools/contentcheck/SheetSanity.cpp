/*
 * Compares picture and frame sizes and records a finding where a size rule is broken. Frame sizes
 * come from the sheets of the asset index, with the look and monster names supplied by the master
 * seed, while loose pictures are measured through pictureSize. The groups of checks run one after
 * another and don't depend on each other; sameSize does the pairwise ones. An absent sheet is
 * passed over.
 */
#include "SheetSanity.h"

#include <map>
#include <set>

namespace contentcheck {

namespace {

const char* const kSection = "sheets";

std::string sizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

} // namespace

void SheetSanity::sameSize(const std::string& a, const std::string& b, Findings& findings) const {
    std::optional<PictureSize> sa = assets_.pictureSize(a), sb = assets_.pictureSize(b);
    if (!sa || !sb) {
        // At least one size is unknown here. A picture that is present but can't be measured is
        // reported; an absent one adds nothing.
        for (const std::string& name : {a, b}) {
            if (assets_.has(name) && !assets_.pictureSize(name)) {
                findings.add(kSection, name, "is no valid PNG");
            }
        }
        return;
    }
    if (!(*sa == *sb)) {
        findings.add(kSection, b,
                     "is " + sizeText(sb->width, sb->height) + " but " + a + " is " +
                         sizeText(sa->width, sa->height) + "; they must match");
    }
}

void SheetSanity::check(Findings& findings) const {
    // Heroine looks: one canvas for all ten frames.
    std::set<std::string> looks = {"player_001"};
    for (const SeedData::Row& r : seeds_.master("select distinct player_file_name from protector")) {
        // The set folds repeats, so a row that names "player_001" again doesn't get it checked
        // twice.
        looks.insert(r[0]);
    }
    for (const std::string& look : looks) {
        auto sheet = assets_.sheets().find(look);
        if (sheet == assets_.sheets().end()) {
            continue; // reported by the name check
        }
        // Holds distinct width and height pairs: nine frames of 96 x 128 and one of 96 x 130 leave
        // two entries, which breaks the rule.
        std::set<std::pair<int, int>> sizes;
        for (const auto& [name, f] : sheet->second) {
            sizes.insert({f.width, f.height});
        }
        if (sizes.size() > 1) {
            findings.add(kSection, look + ".plist",
                         "its frames have " + std::to_string(sizes.size()) +
                             " sizes; all ten must share one");
        }
        // Counted separately, because nine frames of equal size pass the test above.
        if (sheet->second.size() != 10) {
            findings.add(kSection, look + ".plist",
                         "holds " + std::to_string(sheet->second.size()) + " frames, not the ten poses");
        }
    }

    // Monsters: one canvas for all frames of one monster, in whichever sheet holds them.
    for (const SeedData::Row& r : seeds_.master("select id, file_name from monster")) {
        const std::string& file = r[1];
        for (int d = 1; d <= 7; ++d) {
            std::string stem = "monster_stage_" + std::to_string(d);
            auto sheet = assets_.sheets().find(stem);
            if (sheet == assets_.sheets().end()) {
                continue;
            }
            // Starts empty for each sheet, so a monster's frames are compared within one sheet and
            // not across sheets.
            std::set<std::pair<int, int>> sizes;
            for (const auto& [name, f] : sheet->second) {
                // "<file>_stand.png", "<file>_stand_<i>.png", "<file>_attack.png", "<file>_damage.png"
                if (name.rfind(file + "_", 0) != 0) {
                    continue;
                }
                // The prefix alone isn't enough: for a monster "slime", the frame
                // "slime_king_stand.png" also starts with "slime_", but its rest "king_stand.png"
                // matches no pose and is left out.
                std::string rest = name.substr(file.size() + 1);
                // Index 6 is just past "stand_". In "stand_12.png" the first non-digit is at 8,
                // which equals the length 12 less the 4 characters of the extension.
                if (rest == "stand.png" || rest == "attack.png" || rest == "damage.png" ||
                    (rest.rfind("stand_", 0) == 0 &&
                     rest.find_first_not_of("0123456789", 6) == rest.size() - 4)) {
                    sizes.insert({f.width, f.height});
                }
            }
            if (sizes.size() > 1) {
                findings.add(kSection, stem + ".plist",
                             "the frames of monster " + r[0] + " (" + file +
                                 ") differ in size; they must share one");
            }
        }
    }

    // Stage sheets: square floors and walkways.
    for (const auto& [stem, frames] : assets_.sheets()) {
        if (stem.rfind("texture_stage_", 0) != 0) {
            continue;
        }
        for (const auto& [name, f] : frames) {
            // Other frames of a stage sheet may have any shape, so the test is limited to these
            // two name prefixes.
            bool laidPerTile = name.rfind("damage_floor_", 0) == 0 || name.rfind("moving_walkway_", 0) == 0;
            if (laidPerTile && f.width != f.height) {
                findings.add(kSection, stem + ".plist",
                             name + " is " + sizeText(f.width, f.height) + "; it must be square (one tile)");
            }
        }
    }

    // Credits backgrounds tile two across and seven down.
    if (auto sheet = assets_.sheets().find("ed_background"); sheet != assets_.sheets().end()) {
        for (const auto& [name, f] : sheet->second) {
            // Two at 320 make 640 across and seven at 205 make 1435 down, enough to cover 640 x
            // 1136.
            if (f.width < 320 || f.height < 205) {
                findings.add(kSection, "ed_background.plist",
                             name + " is " + sizeText(f.width, f.height) + "; it must be at least 320 x 205");
            }
        }
    }

    // Pictures whose sizes the screens tie together.
    sameSize("complete_box_frame.png", "complete_box_gauge.png", findings);
    sameSize("sliderTrackL.png", "sliderProgressL.png", findings);
    for (int d = 1; d <= 7; ++d) {
        std::string back = "dungeon_select_" + std::to_string(d) + ".png";
        // An absent or unreadable map has no size and skips this test; sameSize then reports the
        // unreadable one. An overlay that differs from a wrongly sized map adds a second finding.
        if (std::optional<PictureSize> s = assets_.pictureSize(back);
            s && (s->width != 640 || s->height != 1136)) {
            findings.add(kSection, back, "is " + sizeText(s->width, s->height) + ", not 640 x 1136");
        }
        sameSize(back, "dungeon_select_" + std::to_string(d) + "_front.png", findings);
    }
}

} // namespace contentcheck
