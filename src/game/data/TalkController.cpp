/*
 * Loads story talks from the talk table, where one talk is spread over several rows sharing an id.
 * getTalk returns the lines of one talk with the text of the current language, while getAllTalkId
 * reduces the table to one title per id.
 */
#include "game/data/TalkController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

std::vector<TalkData> TalkController::getTalk(int id) {
    // The lines play in the order they were stored; rowid keeps it whatever index the planner uses.
    return SqlOperation::allRows<TalkData>(
        talkDbType,
        engine::formatString(
            "select id, message_id, talk_chara_id, positioin_type, emote_type, fade_in_type, "
            "fade_out_type, message_in_type, message_out_type, %s from talk where id = %d order by rowid",
            SqlText::pick("message_text_jp", "message_text_en"), id),
        [](TalkData& line, const SqlRow& row) {
            // The positions follow the select list; the language-dependent text column stands
            // last, at index 9.
            line.id = row.getInt(0);
            line.messageId = row.getInt(1);
            line.talkCharaId = row.getInt(2);
            line.positionType = row.getInt(3);
            line.emoteType = row.getInt(4);
            line.fadeInType = row.getInt(5);
            line.fadeOutType = row.getInt(6);
            line.messageInType = row.getInt(7);
            line.messageOutType = row.getInt(8);
            line.message = row.getText(9);
        });
}

std::map<int, std::string> TalkController::getAllTalkId() {
    std::map<int, std::string> titles;
    SqlConnection connection(talkDbType);
    // A talk of twelve lines with the same title comes back as one row. Should an id carry several
    // titles, each assignment replaces the one before, so the last row read stays.
    connection.forEachRow("select distinct id,title from talk order by id",
                          [&](const SqlRow& row) { titles[row.getInt(0)] = row.getText(1); });
    return titles;
}
