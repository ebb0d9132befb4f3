/*
 * Reads the seed database and turns its rows into description text that ArtBook parses:
 * "folder"/"pic" pairs for single pictures and "sheet ... end" blocks for frame sheets. Queries
 * run one after another through eachRow, which hands every row over as strings, and the small id
 * rules choose sizes and dungeons. Single pictures go straight to the output, while monster frames
 * are gathered per dungeon and written once the monster rows are through. One set of used names is
 * shared by the whole run, so the order of the queries decides which row gets to describe a shared
 * picture.
 */
#include "SeedArtList.h"

#include "PictureRecipe.h"
#include "game/talk/TalkPictureKey.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace artgen {

namespace {

using Row = std::vector<std::string>;

/// Runs a fixed query (no outside text is ever put into it) and hands each row to fn.
bool eachRow(sqlite3* db, const std::string& sql, const std::function<void(const Row&)>& fn) {
    // Starts as null so that the finalize on the failure path has nothing to release and does no
    // harm. The callers in describe ignore the result: a failed query only costs its own pictures
    // and the next query still runs.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::cerr << "artgen: warning: seed query failed (" << sqlite3_errmsg(db) << "): " << sql << "\n";
        sqlite3_finalize(stmt);
        return false;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // SQLite gives a null pointer for a NULL column. It becomes an empty string, which
            // safeName refuses as a name and toInt reads as 0.
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        fn(row);
    }
    sqlite3_finalize(stmt);
    return true;
}

// Goes through strtod so that a number stored as a real still works: "12.0" and "12.7" both give
// 12. Empty or non-numeric text gives 0.
int toInt(const std::string& s) {
    return static_cast<int>(std::strtod(s.c_str(), nullptr));
}

// Names are pasted into description lines whose words are split by spaces, so a blank or line
// break inside one would change the meaning of the line. A slash is refused too, which keeps a
// name from adding a folder of its own.
bool safeName(const std::string& name) {
    if (name.empty() || name.size() > 80) {
        return false;
    }
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

} // namespace

std::string SeedArtList::talkKey(int id) {
    return talkPictureKey(id);
}

int SeedArtList::monsterSize(int id) {
    // The giants must be tested before the general rule, which would give them 72: 1005 is 144
    // while its neighbour 1006 is 72.
    if (id == 1005 || id == 1055 || (id >= 9001 && id <= 9006) || id == 9901) {
        return 144;
    }
    return id < 1000 ? 36 : 72;
}

int SeedArtList::monsterDungeon(int id, int place) {
    if (id >= 9001 && id <= 9006) {
        return 6;
    }
    // The result is one of the seven sheets describe prepares. A missing place arrives as 0 and
    // lands in dungeon 1; a place of 9 lands in 7.
    return std::clamp(place, 1, 7);
}

int SeedArtList::armourSize(int id) {
    static const std::set<int> large = {120, 121, 122, 123, 124, 125, 126, 127, 128,
                                        129, 132, 133, 135, 136, 145, 160, 167, 168};
    return large.count(id) != 0 ? 32 : 24;
}

std::string SeedArtList::describe(const std::string& seedPath, std::vector<std::string>& errors) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(seedPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        errors.push_back("cannot open seed " + seedPath);
        // A failed open usually still hands back a handle, which has to be closed as well.
        sqlite3_close(db);
        return "";
    }
    std::ostringstream out;
    std::set<std::string> seen; // a picture shared by several rows is drawn once
    // The file name alone is the key, without the folder, and the first use wins. Later repeats
    // must be dropped here because main treats a name given twice as an error.
    auto pic = [&](const std::string& folder, const std::string& name, const std::string& rest) {
        if (!safeName(name)) {
            std::cerr << "artgen: warning: skipping unusable picture name '" << name << "' from the seed\n";
            return;
        }
        if (seen.insert(name).second) {
            out << "folder " << folder << "\npic " << name << " " << rest << "\n";
        }
    };

    // First pictures of the two talk sides, whatever the talk rows hold. Standing pictures carry no
    // written name: the right-hand side shows its picture mirrored, and the name would read backwards.
    pic("NPC", "yuni_0.png", "200 320 person seed=yuni emote=0");
    pic("NPC", "mabi_0.png", "200 320 person seed=mabi emote=0");

    // Item pictures
    eachRow(db, "select id, file_name from arts order by id", [&](const Row& r) {
        pic("Arts", r[1], "32 32 item kind=weapon seed=arts" + r[0] + " label=" + r[0]);
    });
    eachRow(db, "select id, file_name from skill order by id", [&](const Row& r) {
        pic("Skill", r[1], "36 36 item kind=skill seed=skill" + r[0] + " label=" + r[0]);
    });
    eachRow(db, "select id, file_name from ooparts order by id",
            [&](const Row& r) { pic("Ooparts", r[1], "36 36 item kind=relic seed=ooparts" + r[0]); });

    // Armour: its picture, the heroine sheet of its look and its two pets
    std::set<std::string> playerSheets;
    // Columns by index: r[0] id, r[1] armour picture, r[2] look of the heroine, r[3] sheep number,
    // r[4] butler number. Changing the select list means changing these indexes.
    eachRow(db, "select id, file_name, player_file_name, pet_mabi, pet_uni from protector order by id",
            [&](const Row& r) {
                int id = toInt(r[0]);
                int edge = armourSize(id);
                pic("Protector", r[1],
                    std::to_string(edge) + " " + std::to_string(edge) + " item kind=armour seed=protector" +
                        r[0]);
                // Several armours may share one look, so a sheet is written only for the first.
                // The names have their own set because a sheet stem is not a picture file name.
                if (safeName(r[2]) && playerSheets.insert(r[2]).second) {
                    // The hue comes from the look's name, not from the row, so it stays the same
                    // when rows are added or reordered.
                    int hue = static_cast<int>(stableHash(r[2]) % 360);
                    out << "sheet " << r[2] << " Player\n";
                    // Five poses in two looks give ten frames a sheet; the second look has "_2"
                    // before the extension.
                    for (const char* pose : {"stand", "attack", "damage", "tumble", "dead"}) {
                        out << "frame " << r[2] << "_" << pose << ".png 32 32 heroine pose=" << pose
                            << " hue=" << hue << "\n";
                        out << "frame " << r[2] << "_" << pose << "_2.png 32 32 heroine look=2 pose=" << pose
                            << " hue=" << hue << "\n";
                    }
                    out << "end\n";
                }
                // Going through toInt puts the number in plain integer form for the file name.
                // Armours with the same pet repeat the name, and pic drops the repeats.
                pic("Pet", "sheep" + std::to_string(toInt(r[3])) + ".png",
                    "24 24 monster fill=#f0f0e8 seed=sheep" + std::to_string(toInt(r[3])));
                pic("Pet", "butler" + std::to_string(toInt(r[4])) + ".png",
                    "24 24 monster fill=#303040 seed=butler" + std::to_string(toInt(r[4])));
            });

    // Monsters: one sheet per dungeon; all seven exist even when a dungeon has no row.
    std::map<int, std::ostringstream> sheets;
    for (int d = 1; d <= 7; ++d) {
        // Indexing is enough to create the empty stream, so a dungeon without monsters still gets
        // its sheet block below.
        sheets[d];
    }
    eachRow(db, "select id, file_name, discovery_place_id, anime_frame, bullet_Type from monster order by id",
            [&](const Row& r) {
                int id = toInt(r[0]);
                // The prefix keeps monster stems apart from picture names in the shared set. It
                // cannot clash with one, since safeName lets no colon through.
                if (!safeName(r[1]) || !seen.insert("monster:" + r[1]).second) {
                    return;
                }
                int edge = monsterSize(id);
                std::string size = std::to_string(edge) + " " + std::to_string(edge);
                std::string common =
                    " monster seed=" + r[1] + " label=" + (id >= 1000 ? r[0] : std::string());
                std::ostringstream& sheet = sheets[monsterDungeon(id, toInt(r[2]))];
                sheet << "frame " << r[1] << "_stand.png " << size << common << " pose=stand\n";
                // The count sets how many numbered standing frames follow the plain one: 3 gives
                // _stand_0 to _stand_2, and 0 or a missing value gives none. The cap of 16 limits
                // what one row can add to a sheet.
                int frames = std::clamp(toInt(r[3]), 0, 16);
                for (int i = 0; i < frames; ++i) {
                    sheet << "frame " << r[1] << "_stand_" << i << ".png " << size << common
                          << " pose=stand frame=" << i << "\n";
                }
                sheet << "frame " << r[1] << "_attack.png " << size << common << " pose=attack\n";
                sheet << "frame " << r[1] << "_damage.png " << size << common << " pose=damage\n";
                // This goes to the main output while the frames wait in their own streams, so a
                // pic line never falls inside an open sheet block. The hue spreads by id: 1005 *
                // 37 = 37185, which leaves 105.
                if (toInt(r[4]) != 0) {
                    pic("Monsters", "monster_bullet" + r[0] + ".png",
                        "12 12 symbol symbol=dot hue=" + std::to_string((id * 37) % 360));
                }
            });
    for (auto& [dungeon, text] : sheets) {
        out << "sheet monster_stage_" << dungeon << " Monsters\n" << text.str() << "end\n";
    }

    // Talk faces: every (character, emote) pair the talk rows use.
    eachRow(db, "select distinct talk_chara_id, emote_type from talk order by talk_chara_id, emote_type",
            [&](const Row& r) {
                // Different character ids can share a key, so distinct rows may still name the
                // same file. Those repeats, and the two pictures written at the start, are dropped
                // by pic.
                std::string key = talkKey(toInt(r[0]));
                pic("NPC", key + "_" + std::to_string(toInt(r[1])) + ".png",
                    "200 320 person seed=" + key + " emote=" + std::to_string(toInt(r[1])));
            });
    // eachRow has finalized its statements by now, which sqlite3_close needs in order to release
    // the connection.
    sqlite3_close(db);
    return out.str();
}

} // namespace artgen
