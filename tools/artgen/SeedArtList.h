#pragma once

#include <string>
#include <vector>

namespace artgen {

/// Turns the rows of the master seed database into picture descriptions (the ArtBook grammar):
/// weapon, armour, skill and relic pictures, the heroine sheet of every armour, the pets, the
/// seven monster sheets with every pose frame, the monster shots and the talk faces. Reading the
/// built seed keeps the names in one place: the database.
class SeedArtList {
public:
    /// The description text. A table or column the seed lacks is reported once on stderr as a
    /// warning and leaves its pictures out; an unreadable file is an error.
    static std::string describe(const std::string& seedPath, std::vector<std::string>& errors);

    /// Picture key of a talk character id ("yuni" for 2, "woman" for 100, ... "mabi" otherwise).
    static std::string talkKey(int talkCharaId);
    /// Monster frame edge in pixels by id: 36 below 1000, 72 from 1000, 144 for the giants.
    static int monsterSize(int monsterId);
    /// The dungeon whose monster sheet holds a monster: its discovery place clamped to 1..7,
    /// the random monsters 9001-9006 in dungeon 6.
    static int monsterDungeon(int monsterId, int discoveryPlace);
    /// Armour picture edge: 32 for the large-armour ids, else 24.
    static int armourSize(int protectorId);
};

} // namespace artgen
