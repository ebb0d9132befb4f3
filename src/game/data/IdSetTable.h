#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// The names of a table that is a set of ids, one row per id (the relic, skill and monster inventories).
struct IdSetColumns {
    const char* table;    ///< "inventory_skill"
    const char* idColumn; ///< "skill_id"
};

/// The operations shared by the id-set tables; each call is one operation on the file of `type`.
class IdSetTable {
public:
    /// True when the id has NO row.
    static bool lacks(DBType type, const IdSetColumns& columns, int id);
    static int count(DBType type, const IdSetColumns& columns);
    /// The insert of one id that leaves an id already present as it is (the table's key refuses it).
    static std::string insertStatement(const IdSetColumns& columns, int id);
    /// Adds every id not yet present, each as a statement of its own.
    static void insertEach(DBType type, const IdSetColumns& columns, const std::vector<int>& ids);
    static void deleteAll(DBType type, const IdSetColumns& columns);
};
