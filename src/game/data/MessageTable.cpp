/*
 * Builds the select text for tables that store one message per language. Both statements put id in
 * column 0 and the message in column 1, the order in which the header's fill reads them.
 */
#include "game/data/MessageTable.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlText.h"

namespace {
const char* messageColumn() {
    return SqlText::pick("message_jp", "message_en");
}
} // namespace

std::string MessageTable::byIdStatement(const char* table, int id) {
    return engine::formatString("select id, %s from %s where id = %d", messageColumn(), table, id);
}

std::string MessageTable::allStatement(const char* table) {
    return engine::formatString("select id, %s from %s order by id", messageColumn(), table);
}
