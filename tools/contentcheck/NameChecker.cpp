/*
 * Gathers the names of files and sheet frames that the game needs and looks each one up in the
 * asset index. The fixed lists hold names written out here, while the built lists put names
 * together from seed rows and from the objects placed in the stage maps. check() runs the four
 * lists through two lambdas that share one set of keys, so a name that several sources ask for is
 * tested and reported once. It ends with two tests that need no list: every seed monster has its
 * frames in some monster sheet, and a frame name does not lie in sheets that may be loaded
 * together.
 */
#include "NameChecker.h"

#include "game/talk/TalkPictureKey.h"

#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <set>

namespace contentcheck {

namespace {

const char* const kSection = "names";

// Adds no leading zeros; names with two digits get their "0" from the caller, as in "tutikemuri_0"
// + n(i).
std::string n(int i) {
    return std::to_string(i);
}

// Both ends are included: "cloud_", 1, 5, ".png" gives cloud_1.png to cloud_5.png. If from is
// above to, nothing is added.
void addRange(std::vector<NamedFile>& out, const std::string& folder, const std::string& prefix, int from,
              int to, const std::string& suffix) {
    for (int i = from; i <= to; ++i) {
        out.push_back({prefix + n(i) + suffix, folder});
    }
}

// An empty folder means that the file may lie anywhere; checkFile then tests only that it exists.
void addAll(std::vector<NamedFile>& out, const std::string& folder,
            std::initializer_list<const char*> names) {
    for (const char* name : names) {
        out.push_back({name, folder});
    }
}

// The frames of one monster in a sheet.
void monsterFrames(std::vector<NamedFrame>& out, const std::string& sheet, const std::string& file,
                   int animeFrames) {
    // With animeFrames = 2 the monster needs five frames: _stand, _stand_0, _stand_1, _attack and
    // _damage. With 0 the numbered ones drop out and three remain.
    out.push_back({sheet, file + "_stand.png"});
    for (int i = 0; i < animeFrames; ++i) {
        out.push_back({sheet, file + "_stand_" + n(i) + ".png"});
    }
    out.push_back({sheet, file + "_attack.png"});
    out.push_back({sheet, file + "_damage.png"});
}

} // namespace

// Uses the game's own key function, so a change of the naming there reaches this check without an
// edit here.
std::string NameChecker::talkKey(int id) {
    return talkPictureKey(id);
}

// May overlap with builtFiles(), for example in the gacha backs or the stage music. A repeat is
// dropped in check() as long as both give the same folder, so keep the folders of the two lists
// alike.
std::vector<NamedFile> NameChecker::fixedFiles() {
    std::vector<NamedFile> f;
    // Common frames, buttons and icons
    addAll(f, "",
           {"window_frame.png",
            "window_frame_2.png",
            "window_blank_frame.png",
            "status_frame.png",
            "common_button.png",
            "common_icon_frame.png",
            "common_gauge_frame.png",
            "common_gauge_meter.png",
            "twitter_button_base.png",
            "top_button_base.png",
            "btn_back.png",
            "btn_cancel.png",
            "icon_skip.png",
            "icon_twitter.png",
            "icon_manual.png",
            "icon_map.png",
            "icon_gacha.png",
            "badge.png",
            "plus.png",
            "happy_board.png",
            "btn_twitter.png"});
    // Title
    addAll(f, "",
           {"background_top.png", "title_logo.png", "start_button.png", "top_ranking.png", "top_book.png",
            "top_gacha.png", "top_shop.png", "top_settei.png", "promotion_banner.png"});
    // Dungeon selection
    addAll(f, "",
           {"dungeon_select_back.png", "dungeon_select_frame.png", "stage_title_frame.png",
            "stage_select.png", "stage_select_selected.png", "btn_bonus.png", "btn_dungeon_change_left.png",
            "btn_dungeon_change_left_selected.png", "btn_dungeon_change_right.png",
            "btn_dungeon_change_right_selected.png", "btn_dungeon_chang_crows.png",
            "btn_dungeon_chang_crows_selected.png"});
    addRange(f, "", "cloud_", 1, 5, ".png");
    addRange(f, "DungeonSelect", "dungeon_select_", 1, 7, ".png");
    // Same prefix as the line above but another suffix, so each of the seven dungeons needs a pair
    // such as dungeon_select_1.png and dungeon_select_1_front.png.
    addRange(f, "DungeonSelect", "dungeon_select_", 1, 7, "_front.png");
    // Preparation and result
    addAll(f, "",
           {"button_arts_name.png", "button_skill_name.png", "btn_go_stage.png", "btn_go_stage_selected.png",
            "clear_line.png", "clear.png", "money.png"});
    // Collection cells and badges
    addAll(f, "",
           {"button_arts.png", "button_protector.png", "button_skill.png", "button_ooparts.png",
            "button_monster.png", "icon_equip.png", "icon_left_equip.png", "icon_right_equip.png",
            "icon_value_down.png", "icon_value_equal.png", "icon_value_up.png", "antiwater.png",
            "antipoison.png", "specific.png", "powup.png", "defup.png", "none.png"});
    // Asks for cells 1 to 3 of each kind whatever the seed holds; builtFiles() adds those for the
    // attributes that really occur.
    for (const char* cell : {"button_arts_", "button_protector_", "button_monster_"}) {
        addRange(f, "", cell, 1, 3, ".png");
    }
    // Stage HUD and pause
    addAll(f, "",
           {"btn_skill.png",
            "btn_skill_selected.png",
            "btn_skill_disabled.png",
            "btn_pase.png",
            "btn_pase_selected.png",
            "hitpoint_gauge_frame.png",
            "hitpoint_gauge_meter.png",
            "fennaru_gauge_meter.png",
            "oxygen_gauge_frame.png",
            "oxygen_gauge_meter.png",
            "oxygen_mark.png",
            "complete_box_frame.png",
            "complete_box_gauge.png",
            "ligh_effect.png",
            "timer.png",
            "exp.png",
            "gameover.png",
            "icon_retry.png",
            "icon_map_white.png",
            "message_window_frame.png",
            "water.png"});
    // Talk
    addAll(f, "NPC",
           {"yuni_0.png", "mabi_0.png", "emote_anger_0.png", "emote_anger_1.png", "emote_wonder.png",
            "emote_cold_sweat.png", "emote_heart_0.png", "emote_heart_1.png", "emote_envy_0.png",
            "emote_envy_1.png", "talk_window_frame_left.png", "talk_window_frame_right.png"});
    // Gacha
    addAll(f, "", {"back.png", "box_zobb.png", "gacha_back_zobb.png"});
    // Boxes start at 3 while the backs start at 1, in line with builtFiles(), which asks for a
    // numbered box only from rarity 3 up.
    addRange(f, "", "box_", 3, 6, ".png");
    addRange(f, "", "gacha_back_", 1, 6, ".png");
    // Manual: 16 pages, no 05 and no plain 03
    addAll(f, "Manual",
           {"manual_00.png", "manual_01.png", "manual_02.png", "manual_03_jp.png", "manual_03_en.png",
            "manual_04.png"});
    for (int i = 6; i <= 15; ++i) {
        // Pads to two digits: 6 gives manual_06.png and 12 gives manual_12.png.
        f.push_back({(i < 10 ? "manual_0" : "manual_") + n(i) + ".png", "Manual"});
    }
    // Story, music room, settings, credits, retired screens
    addRange(f, "Illust", "op-", 1, 6, ".png");
    addRange(f, "Illust", "ed-", 1, 6, ".png");
    addAll(f, "",
           {"music_play.png", "music_pause.png", "music_stop.png", "on_1.png", "off_1.png", "on_2.png",
            "off_2.png", "sliderTrackL.png", "sliderProgressL.png", "sliderThumbL.png", "ed_skill_right.png",
            "indicator_background.png", "bonus_complete.png", "promotion_bigbanner.png",
            "stage1_background.png"});
    addRange(f, "", "indicator_", 0, 7, ".png");
    // Sheets, particles, fonts, data
    for (const char* sheet : {"texture_stage_common", "tutikemuri", "heart", "ed_background", "player_001"}) {
        // A sheet is a pair of files, the .plist with the frames and the .png with the picture,
        // and both must exist.
        f.push_back({std::string(sheet) + ".plist", ""});
        f.push_back({std::string(sheet) + ".png", ""});
    }
    addAll(f, "Result", {"effect_result.plist"});
    addAll(f, "Fonts", {"fontmap.txt"});
    addAll(f, "DB", {"fennaru_master.sqlite", "fennaru_userdata.sqlite"});
    // Stage maps every world plays, the dungeon-3 viewer maps and the rare stage
    for (int d = 1; d <= 6; ++d) {
        // Six dungeons of five maps make 30 files, from MapChip/Stage1/stage1_1.tmx to
        // MapChip/Stage6/stage6_5.tmx.
        addRange(f, "MapChip/Stage" + n(d), "stage" + n(d) + "_", 1, 5, ".tmx");
    }
    // These stand beside the playable maps of dungeon 3: stage3_1_map.tmx next to stage3_1.tmx.
    addRange(f, "MapChip/Stage3", "stage3_", 1, 5, "_map.tmx");
    addAll(f, "MapChip/Stage7", {"stage7_7.tmx"});
    // Music and effects
    addAll(f, "BGM",
           {"op.mp3", "title.mp3", "selected.mp3", "gacha.mp3", "drumroll.mp3", "ed.mp3", "op2.mp3",
            "gacha2.mp3"});
    addRange(f, "BGM", "stage_", 1, 7, ".mp3");
    addAll(f, "SE",
           {"click.mp3",       "cancel.mp3",       "use_skill.mp3", "hit_player.mp3",     "hit_blade.mp3",
            "hit_wall.mp3",    "monster_dead.mp3", "level_up.mp3",  "trap_poison.mp3",    "attack_miss.mp3",
            "run.mp3",         "stairs.mp3",       "tumble.mp3",    "moving_walkway.mp3", "warp.mp3",
            "water.mp3",       "waterfall.mp3",    "pickup.mp3",    "door.mp3",           "goal.mp3",
            "player_dead.mp3", "spaceship.mp3"});
    addRange(f, "SE", "gacha_jingle_", 1, 3, ".mp3");
    return f;
}

// Here the sheet is the bare name without ".plist", the form that the asset index is asked with.
std::vector<NamedFrame> NameChecker::fixedFrames() {
    std::vector<NamedFrame> f;
    for (const char* frame : {"progress_start_ready.png", "progress_start_go.png", "use_skill.png",
                              "skill_duration_background.png", "simple_gauge.png"}) {
        f.push_back({"texture_stage_common", frame});
    }
    for (int i = 0; i <= 2; ++i) {
        f.push_back({"tutikemuri", "tutikemuri_0" + n(i) + ".png"});
    }
    f.push_back({"heart", "heart_00.png"});
    f.push_back({"heart", "heart_01.png"});
    for (int i = 1; i <= 6; ++i) {
        f.push_back({"ed_background", "ed_background_stage" + n(i) + ".png"});
    }
    // Every dungeon sheet must hold the same 21 frames: closed and opened boxes for the kinds 0 to
    // 5, the range MapValidator accepts, and the nine names below.
    for (int d = 1; d <= 7; ++d) {
        std::string sheet = "texture_stage_" + n(d);
        for (int k = 0; k <= 5; ++k) {
            f.push_back({sheet, "box_" + n(k) + "_closed.png"});
            f.push_back({sheet, "box_" + n(k) + "_opened.png"});
        }
        for (const char* frame :
             {"box_new_effect.png", "door_key.png", "door.png", "warp_0.png", "warp_1.png",
              "moving_walkway_0.png", "moving_walkway_1.png", "board.png", "damage_floor_03_1.png"}) {
            f.push_back({sheet, frame});
        }
    }
    // Asked of the sheet of dungeon 6 alone.
    f.push_back({"texture_stage_6", "cloud.png"});
    return f;
}

// Reads the seed tables, the stage rows and the particle file. Names may repeat, since check()
// drops the repeats.
std::vector<NamedFile> NameChecker::builtFiles() const {
    std::vector<NamedFile> f;
    // Item pictures by file_name
    const std::pair<const char*, const char*> items[] = {
        {"arts", "Arts"}, {"protector", "Protector"}, {"skill", "Skill"}, {"ooparts", "Ooparts"}};
    for (const auto& [table, folder] : items) {
        // file_name carries its own extension and is used as it stands. An empty one is passed on
        // as well, so that checkFile can report it.
        for (const SeedData::Row& r : seeds_.master(std::string("select file_name from ") + table)) {
            f.push_back({r[0], folder});
        }
    }
    // Needed whatever the skill table holds.
    f.push_back({"skill_001.png", "Skill"});
    // Heroine sheets and pets
    for (const SeedData::Row& r : seeds_.master("select distinct player_file_name from protector")) {
        // Unlike file_name above, player_file_name has no extension; each look needs a sheet and
        // its picture.
        f.push_back({r[0] + ".plist", "Player"});
        f.push_back({r[0] + ".png", "Player"});
    }
    // The query is distinct by pair, so one sheep number can come back with several butlers.
    for (const SeedData::Row& r : seeds_.master("select distinct pet_mabi, pet_uni from protector")) {
        f.push_back({"sheep" + n(seedInt(r[0])) + ".png", "Pet"});
        f.push_back({"butler" + n(seedInt(r[1])) + ".png", "Pet"});
    }
    // Monster shots and the seven monster sheets
    for (const SeedData::Row& r : seeds_.master("select id from monster where bullet_Type <> 0")) {
        f.push_back({"monster_bullet" + n(seedInt(r[0])) + ".png", "Monsters"});
    }
    for (int d = 1; d <= 7; ++d) {
        f.push_back({"monster_stage_" + n(d) + ".plist", "Monsters"});
        f.push_back({"monster_stage_" + n(d) + ".png", "Monsters"});
    }
    // Talk faces
    for (const SeedData::Row& r : seeds_.master("select distinct talk_chara_id, emote_type from talk")) {
        // One face for each pair of speaker and emote that the talk rows use.
        f.push_back({talkKey(seedInt(r[0])) + "_" + n(seedInt(r[1])) + ".png", "NPC"});
    }
    // Gacha backs and boxes by rarity, collection cells by attribute
    for (const SeedData::Row& r :
         seeds_.master("select rarity from arts union select rarity from protector")) {
        int rarity = seedInt(r[0]);
        f.push_back({"gacha_back_" + n(rarity) + ".png", ""});
        if (rarity >= 3) {
            f.push_back({"box_" + n(rarity) + ".png", ""});
        }
    }
    const std::pair<const char*, const char*> cells[] = {
        {"arts", "button_arts_"}, {"protector", "button_protector_"}, {"monster", "button_monster_"}};
    for (const auto& [table, prefix] : cells) {
        // Attribute 0 asks for no numbered cell; attribute 2 of a weapon gives button_arts_2.png.
        for (const SeedData::Row& r :
             seeds_.master(std::string("select distinct attribute from ") + table + " where attribute > 0")) {
            f.push_back({prefix + n(seedInt(r[0])) + ".png", ""});
        }
    }
    // Per dungeon of the stage rows: its sheets and music
    std::set<int> dungeons;
    for (const auto& row : stages_.stageRows()) {
        // The second column of a stage row is the dungeon; the set reduces its many rows to one
        // entry.
        dungeons.insert(row[1]);
    }
    for (int d : dungeons) {
        f.push_back({"texture_stage_" + n(d) + ".plist", "Stage"});
        f.push_back({"texture_stage_" + n(d) + ".png", "Stage"});
        f.push_back({"stage_" + n(d) + ".mp3", "BGM"});
    }
    // The particle file's texture
    pugi::xml_document doc;
    std::filesystem::path particle = assets_.pathOf("effect_result.plist");
    // If the file is missing or does not parse, no texture is asked for. Its absence is already
    // reported through fixedFiles(), which lists it under "Result".
    if (!particle.empty() && doc.load_file(particle.c_str())) {
        pugi::xml_node dict = doc.child("plist").child("dict");
        // A plist dictionary lists each key and its value as siblings, so the value is the next
        // string element after the key. If the file has another shape, the pugixml nodes are null
        // and the loop does not run.
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            if (std::string(k.text().get()) == "textureFileName") {
                f.push_back({k.next_sibling("string").text().get(), ""});
            }
        }
    }
    return f;
}

// Asks only for frames of monsters, warps and traps that the maps really place; a sheet is not
// tested for those of other dungeons.
std::vector<NamedFrame> NameChecker::builtFrames() const {
    std::vector<NamedFrame> f;
    // Heroine looks
    for (const SeedData::Row& r : seeds_.master("select distinct player_file_name from protector")) {
        // Five poses with two pictures each make ten frames, all expected in the sheet named after
        // the look.
        for (const char* pose : {"stand", "attack", "damage", "tumble", "dead"}) {
            f.push_back({r[0], r[0] + "_" + pose + ".png"});
            f.push_back({r[0], r[0] + "_" + pose + "_2.png"});
        }
    }
    // The sheet player_001 needs the same ten frames even if no armour row names it.
    for (const char* pose : {"stand", "attack", "damage", "tumble", "dead"}) {
        f.push_back({"player_001", std::string("player_001_") + pose + ".png"});
        f.push_back({"player_001", std::string("player_001_") + pose + "_2.png"});
    }
    // Monsters in the sheet of every dungeon whose maps place them
    std::map<int, std::pair<std::string, int>> monsters; // id -> (file_name, anime_frame)
    for (const SeedData::Row& r : seeds_.master("select id, file_name, anime_frame from monster")) {
        monsters[seedInt(r[0])] = {r[1], seedInt(r[2])};
    }
    // A monster that stands many times in the maps of one dungeon leaves a single entry here.
    std::set<std::pair<int, int>> placed; // (dungeon, monster id)
    for (const StageMap& stage : stages_.maps()) {
        if (const TmxGroup* group = stage.map->group("set_Monster")) {
            for (const TmxObject& o : group->objects) {
                auto it = o.properties.find("id");
                // A missing or non-numeric id becomes 0 and finds no monster below, unless the
                // seed has an id 0. Reporting such ids is left to MapValidator.
                int id = it == o.properties.end() ? 0 : std::atoi(it->second.value.c_str());
                // Id 9000 stands for a choice among six monsters, so the dungeon's sheet must hold
                // the frames of each of 9001 to 9006 that the seed knows.
                if (id == 9000) {
                    for (int random = 9001; random <= 9006; ++random) {
                        placed.insert({stage.dungeon, random});
                    }
                } else {
                    placed.insert({stage.dungeon, id});
                }
            }
        }
        // Warp marks and damage floors of the map's types, box frames of its kinds
        std::string sheet = "texture_stage_" + n(stage.dungeon);
        for (const TmxGroup& group : stage.map->groups) {
            for (const TmxObject& o : group.objects) {
                auto type = o.properties.find("type");
                // Read for every object but used only for warps and traps, where type is a number.
                // Warp type 2 gives warp_mark_2.png; trap type 3 gives damage_floor_03_0.png and
                // damage_floor_03_1.png.
                int t = type == o.properties.end() ? 0 : std::atoi(type->second.value.c_str());
                if (group.name == "set_Warp") {
                    f.push_back({sheet, "warp_mark_" + n(t) + ".png"});
                } else if (group.name == "set_Trap") {
                    f.push_back({sheet, "damage_floor_0" + n(t) + "_0.png"});
                    f.push_back({sheet, "damage_floor_0" + n(t) + "_1.png"});
                }
            }
        }
    }
    for (const auto& [dungeon, id] : placed) {
        auto it = monsters.find(id);
        // Ids without a seed row are skipped, as there is no file name to build frames from. For
        // the others the frames must lie in the sheet of this very dungeon; a copy in another
        // monster sheet does not count.
        if (it != monsters.end()) {
            monsterFrames(f, "monster_stage_" + n(dungeon), it->second.first, it->second.second);
        }
    }
    return f;
}

void NameChecker::check(Findings& findings) const {
    // Holds three kinds of keys: "name|folder" for files, "sheet|frame|name" for frames and
    // "sheet|name" for missing sheets. The fixed and built lists both pass through it, so they are
    // not reported twice.
    std::set<std::string> reported;
    auto checkFile = [&](const NamedFile& file) {
        // The folder is part of the key, so a name expected in two different folders is tested
        // against each.
        if (!reported.insert(file.name + "|" + file.folder).second) {
            return;
        }
        if (file.name.empty()) {
            findings.add(kSection, "(empty name)", "a seed row names no file");
            return;
        }
        // The index answers with the folder that holds the bare name; no answer means that the
        // file is missing, another folder than the expected one means that it is misplaced.
        std::optional<std::string> folder = assets_.folderOf(file.name);
        if (!folder) {
            findings.add(kSection, file.name,
                         "is missing" + (file.folder.empty() ? "" : " (expected in " + file.folder + ")"));
        } else if (!file.folder.empty() && *folder != file.folder) {
            findings.add(kSection, file.name, "lies in " + *folder + ", expected in " + file.folder);
        }
    };
    for (const NamedFile& file : fixedFiles()) {
        checkFile(file);
    }
    for (const NamedFile& file : builtFiles()) {
        checkFile(file);
    }
    // Both languages use the same file name, so a lookup by bare name could not tell them apart
    // and the full path is tested. With the error code the call does not throw on a file system
    // error; the file then counts as missing.
    for (const char* lang : {"ja", "en"}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(
                assets_.root() / "Text" / (std::string(lang) + ".lproj") / "Localizable.strings", ec)) {
            findings.add(kSection, std::string("Text/") + lang + ".lproj/Localizable.strings", "is missing");
        }
    }

    // Frames
    auto checkFrame = [&](const NamedFrame& f) {
        if (!reported.insert(f.sheet + "|frame|" + f.frame).second) {
            return;
        }
        if (!assets_.hasSheet(f.sheet)) {
            // One finding for the sheet replaces one for each of its frames, which would all fail
            // for the same reason.
            if (reported.insert("sheet|" + f.sheet).second) {
                findings.add(kSection, f.sheet + ".plist", "the sheet is missing");
            }
            return;
        }
        if (assets_.frame(f.sheet, f.frame) == nullptr) {
            findings.add(kSection, f.sheet + ".plist", "lacks the frame " + f.frame);
        }
    };
    for (const NamedFrame& f : fixedFrames()) {
        checkFrame(f);
    }
    for (const NamedFrame& f : builtFrames()) {
        checkFrame(f);
    }
    // Every monster of the seed has its frames in one of the seven sheets (the picture book loads all).
    for (const SeedData::Row& r : seeds_.master("select id, file_name, anime_frame from monster")) {
        // The sheet is left empty because only the frame names are used. Each frame may lie in any
        // of the seven sheets, and the search stops at the first that has it. These findings
        // bypass the reported set, so two monsters that share a file name are each reported.
        std::vector<NamedFrame> frames;
        monsterFrames(frames, "", r[1], seedInt(r[2]));
        for (const NamedFrame& f : frames) {
            bool found = false;
            for (int d = 1; d <= 7 && !found; ++d) {
                found = assets_.frame("monster_stage_" + n(d), f.frame) != nullptr;
            }
            if (!found) {
                findings.add(kSection, "monster " + r[0], "no monster sheet holds the frame " + f.frame);
            }
        }
    }
    // One frame name, one sheet: the cache is keyed by frame name alone.
    std::map<std::string, std::vector<std::string>> owners;
    // Turns the index round, from sheet to frames into frame to sheets, so that names with more
    // than one owner stand out.
    for (const auto& [sheet, frames] : assets_.sheets()) {
        for (const auto& [frame, info] : frames) {
            owners[frame].push_back(sheet);
        }
    }
    auto dungeonSheet = [](const std::string& s) {
        // rfind from position 0 is a test for the prefix. The common sheet shares that prefix but
        // is not tied to one dungeon, so a name it shares with a dungeon sheet is a clash.
        return s.rfind("texture_stage_", 0) == 0 && s != "texture_stage_common";
    };
    for (const auto& [frame, sheets] : owners) {
        std::vector<std::string> clashing;
        int dungeonSheets = 0;
        for (const std::string& s : sheets) {
            dungeonSheets += dungeonSheet(s) ? 1 : 0;
        }
        // The seven dungeon sheets are never loaded together, so they may share a name among themselves.
        if (sheets.size() > 1 && !(dungeonSheets == int(sheets.size()))) {
            std::string list;
            for (const std::string& s : sheets) {
                list += (list.empty() ? "" : ", ") + s;
            }
            findings.add(kSection, frame,
                         "frame name lies in " + n(int(sheets.size())) + " sheets (" + list + ")");
        }
    }
}

} // namespace contentcheck
