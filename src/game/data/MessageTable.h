#pragma once

#include "game/data/DBType.h"
#include "game/data/SqlOperation.h"

#include <string>
#include <vector>

/// The reads shared by the two catalogue tables of an id and a message in two languages ("message_jp",
/// "message_en"): the signboards and the tutorial marks. `Record` has an int `id` and a text `message`.
class MessageTable {
public:
    /// The statement for one id of `table`, in the current language.
    static std::string byIdStatement(const char* table, int id);
    /// The statement for every row of `table` by id, in the current language.
    static std::string allStatement(const char* table);

    /// Every row writes the same record: the last one returned wins; id 0 and "" when there is none.
    template <typename Record> static Record readLast(DBType type, const std::string& sql) {
        return SqlOperation::lastRow(type, sql, Record{}, fill<Record>);
    }

    template <typename Record> static std::vector<Record> readAll(DBType type, const std::string& sql) {
        return SqlOperation::allRows<Record>(type, sql, fill<Record>);
    }

private:
    template <typename Record> static void fill(Record& record, const SqlRow& row) {
        record.id = row.getInt(0);
        record.message = row.getText(1);
    }
};
