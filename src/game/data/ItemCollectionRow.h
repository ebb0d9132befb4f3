#pragma once

#include "game/data/ItemCollectionData.h"

class SqlRow;

/// The parts of a picture-book row that several catalogues read the same way.
class ItemCollectionRow {
public:
    /// Columns 0 to 4 as the weapon, armour, relic and monster picture-book reads select them: id,
    /// file name, name, flavour text, discovery place.
    static void readHead(const SqlRow& row, ItemCollectionData& item);
    /// The owned state of a catalogue whose inventory only knows owned or not (relics, skills,
    /// monsters): such a row has no plus, shown as -1.
    static void setPresence(ItemCollectionData& item, bool missing);
};
