/*
 * Checks the Japanese and English string tables and records what the game would misread or miss.
 * The path-taking check loads both files and passes their bytes to checkTexts, which parses each
 * into a StringTable, has checkOne examine its entries, and then compares the key sets with each
 * other and with the required keys. The fixed key lists at the top drive these tests: which keys
 * must exist, which take format arguments and which may hold a line-break marker. No state is kept
 * between runs.
 */
#include "StringTableChecker.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace contentcheck {

namespace {

const char* const kSection = "strings";

// Binary mode keeps CRs and a byte-order mark as they are, since the parser has to see them. ok
// tells only whether the file opened, so an empty file gives an empty string with ok true.
std::string readFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both ends are included: "OP_MESSAGE_" from 0 to 8 adds nine keys, "OP_MESSAGE_0" to
// "OP_MESSAGE_8". A range whose from exceeds to adds nothing.
void addNumbered(std::vector<std::string>& out, const std::string& prefix, int from, int to,
                 const std::string& suffix = "") {
    for (int i = from; i <= to; ++i) {
        out.push_back(prefix + std::to_string(i) + suffix);
    }
}

} // namespace

// Each value is the text's conversions joined in order, exactly as conversions() returns them, so
// "%s%s" means two string arguments. The literal percent sign of SOCIALSHARE_RESULT_MESSAGE is
// listed too, as the final "%%". A key that isn't listed counts as plain text and may hold no
// percent sign at all, not even a doubled one.
const std::map<std::string, std::string>& StringTableChecker::formatKeys() {
    static const std::map<std::string, std::string> keys = {
        {"LOGIN_BONUS_NORMAL", "%d"},
        {"LOGIN_BONUS_5DAYS", "%d"},
        {"LOGIN_BONUS_10DAYS", "%d"},
        {"WORLD_CHANGE_WORLD1_MES", "%s"},
        {"WORLD_CHANGE_WORLD2_MES", "%s"},
        {"WORLD_CHANGE_WORLD3_MES", "%s"},
        {"ITEM_DETAIL_DISCOVERY_PLACE", "%s"},
        {"ITEM_DETAIL_DISCOVERY_PLACE2", "%s"},
        {"MONSTER_DETAIL_DISCOVERY_PLACE", "%s"},
        {"SOCIALSHARE_STATUS_MESSAGE", "%s%s"},
        {"SOCIALSHARE_RESULT_MESSAGE", "%d%d%d%%"},
        {"SOCIALSHARE_DETAIL_MESSAGE", "%s"},
        {"STAGE_GET_MESSAGE", "%s"},
        {"PURCHASE_SELECT_TITLE", "%d"},
        {"VIDEO_REWARDS_BUTTON", "%d"},
    };
    return keys;
}

// Keys whose text may hold the marker, a backslash followed by the letter n. Being listed permits
// the marker but doesn't require it. A key added here silences the finding at the end of checkOne.
const std::set<std::string>& StringTableChecker::lineBreakKeys() {
    static const std::set<std::string> keys = {"LOGIN_BONUS_10DAYS",
                                               "LOGIN_BONUS_5DAYS",
                                               "LOGIN_BONUS_NORMAL",
                                               "REVIEW_MES",
                                               "WORLD2_UNLOCK_MES",
                                               "WORLD3_UNLOCK_MES",
                                               "RARE_DUNGEON_CHALLENGE_TITLE",
                                               "RESULT_NO_GETTER",
                                               "PURCHASE_CONTINUE_MESSAGE",
                                               "SOCIALSHARE_STATUS_MESSAGE",
                                               "SOCIALSHARE_RESULT_MESSAGE",
                                               "ENDING_TOP_TITLE"};
    return keys;
}

// Keys that both tables must hold, whatever the other table has. Keys spelled out come first, then
// the numbered families; the order decides only the order of the findings. The spellings are
// matched exactly, odd ones included, so correcting one here without the tables would report it as
// lacking.
std::vector<std::string> StringTableChecker::requiredKeys() {
    std::vector<std::string> k = {"COM_POPUP_INFO_TITLE",
                                  "COM_POPUP_CONF_TITLE",
                                  "COM_POPUP_ERROR_TITLE",
                                  "COM_POPUP_WARNING_TITLE",
                                  "COM_POPUP_REVIEW_TITLE",
                                  "COM_POPUP_UNLOCK_TITLE",
                                  "COM_POPUP_LOGINBONUS_TITLE",
                                  "ComSelectDialogDone",
                                  "COM_POPUP_BUTTON_YES",
                                  "COM_POPUP_BUTTON_CHANGE",
                                  "COM_POPUP_BUTTON_REVIEW",
                                  "COM_POPUP_BUTTON_LOGINBONUS",
                                  "DUNGEON_TYPE_RPG",
                                  "DUNGEON_TYPE_WATER",
                                  "DUNGEON_TYPE_TOWER",
                                  "DUNGEON_TYPE_SPACESHIP",
                                  "DUNGEON_TYPE_MAGICAL",
                                  "DUNGEON_TYPE_CASTLE",
                                  "DUNGEON_TYPE_ETC",
                                  "DUNGEON_TYPE_SHOP",
                                  "DUNGEON_SUB_NAME",
                                  "WORLD1_NAME",
                                  "WORLD2_NAME",
                                  "WORLD3_NAME",
                                  "WORLD_NEXT_NAME",
                                  "RARITY_NORMAL",
                                  "RARITY_HIGHNORMAL",
                                  "RARITY_RARE",
                                  "RARITY_HIGHRARE",
                                  "RARITY_SUPERRARE",
                                  "RARITY_ULTRARARE",
                                  "ATTRIBUTE_FIRE",
                                  "ATTRIBUTE_WATER",
                                  "ATTRIBUTE_WOODS",
                                  "LOGIN_BONUS",
                                  "LOGIN_BONUS_NORMAL",
                                  "LOGIN_BONUS_5DAYS",
                                  "LOGIN_BONUS_10DAYS",
                                  "WORLD_CHANGE_TITLE",
                                  "WORLD_CHANGE_WORLD1_MES",
                                  "WORLD_CHANGE_WORLD2_MES",
                                  "WORLD_CHANGE_WORLD3_MES",
                                  "PBOOK_TITLE",
                                  "PBOOK_PREPARE",
                                  "PBOOK_ARTS",
                                  "PBOOK_PROTECTOR",
                                  "PBOOK_SERIES",
                                  "PBOOK_BOARDS",
                                  "PBOOK_OP",
                                  "PBOOK_MUSIC",
                                  "ITEM_COLLECTION_ARTS_TITLE",
                                  "ITEM_COLLECTION_PROTECTOR_TITLE",
                                  "ITEM_COLLECTION_SKILL_LEFT_TITLE",
                                  "ITEM_COLLECTION_SKILL_RIGHT_TITLE",
                                  "ITEM_COLLECTION_SKILL_CENTER_TITLE",
                                  "ITEM_COLLECTION_OOPARTS_TITLE",
                                  "ITEM_COLLECTION_MONSTER_TITLE",
                                  "ITEM_DETAIL_UNACQUIRED_TITLE",
                                  "MONSTER_DETAIL_UNACQUIRED_TITLE",
                                  "ITEM_DETAIL_DISCOVERY_PLACE",
                                  "ITEM_DETAIL_DISCOVERY_PLACE2",
                                  "MONSTER_DETAIL_DISCOVERY_PLACE",
                                  "ITEM_DETAIL_DISCOVERY_PLACE3",
                                  "ITEM_DETAIL_FORGE",
                                  "ITEM_DETAIL_EQUIP",
                                  "BUTTON_CLOSE",
                                  "SMITH_LIMIT_TITLE",
                                  "BUTTON_RETRY",
                                  "BUTTON_NEXT",
                                  "RESULT_NO_GETTER",
                                  "RARE_DUNGEON_CHALLENGE_TITLE",
                                  "SOCIALSHARE_STATUS_MESSAGE",
                                  "SOCIALSHARE_RESULT_MESSAGE",
                                  "SOCIALSHARE_DETAIL_MESSAGE",
                                  "STAGE_GET_MESSAGE",
                                  "SKILL_Loaghtan_MESSAGE",
                                  "BUTTON_TO_STAGE",
                                  "BUTTON_CONTINUE",
                                  "UNIT_CONTINUE",
                                  "GAMEOVER_CONTINUE_USE",
                                  "GAME_OVER_ANNOTATION",
                                  "PAUSE_TITLE",
                                  "BUTTON_MAP",
                                  "BUTTON_GIVEUP",
                                  "BUTTON_OK",
                                  "GACHA_MESSAGE_NONE",
                                  "GACHA_MESSAGE_TICKET",
                                  "GACHA_MESSAGE",
                                  "GACHA_MESSAGE_SHORTAGE",
                                  "GACHA_MESSAGE_SHORTAGE2",
                                  "GACHA_EVENT_MESSAGE",
                                  "GACHA_BUTTON_TICKET",
                                  "GACHA_BUTTON_NORMAL",
                                  "GACHA_BUTTON",
                                  "PURCHASE_TITLE",
                                  "PURCHASE_CONTINUE_MESSAGE",
                                  "PURCHASE_SELECT_TITLE",
                                  "MANUAL_GAME_TITLE",
                                  "MANUAL_GAME_DETAIL",
                                  "MANUAL_CLEAR_TITLE",
                                  "MANUAL_CLEAR_DETAIL",
                                  "MANUAL_SKILL_TITLE",
                                  "MANUAL_SKILL_DETAIL",
                                  "MANUAL_EAUIP_TITLE",
                                  "MANUAL_EAUIP_DETAIL",
                                  "MANUAL_EAUIP_DETAIL_2",
                                  "MANUAL_SMITH_TITLE",
                                  "MANUAL_SMITH_DETAIL",
                                  "MANUAL_ICON_TITLE",
                                  "MANUAL_ATTRIBUTE_TITLE",
                                  "MANUAL_GACHA_TITLE",
                                  "MANUAL_GACHA_DETAIL_1",
                                  "MANUAL_GACHA_DETAIL_2",
                                  "MUSICPLAYER_TITLE",
                                  "MUSIC_OP",
                                  "MUSIC_TITLE",
                                  "MUSIC_SELECTED",
                                  "MUSIC_GACHA",
                                  "MUSIC_ED",
                                  "MUSIC_OP2",
                                  "MUSIC_GACHA2",
                                  "ENDING_TOP_TITLE",
                                  "WORLD2_UNLOCK_MES",
                                  "WORLD3_UNLOCK_MES",
                                  "REVIEW_MES",
                                  "OTHER_TITLE",
                                  "OTHER_MANUAL",
                                  "OTHER_SETTING",
                                  "OTHER_PRIVACY",
                                  "OTHER_FENNARU",
                                  "OTHER_PELGRUM",
                                  "OTHER_ORBETTA",
                                  "OTHER_SHUMVEL",
                                  "SETTING_TITLE",
                                  "SETTING_SPEED",
                                  "SETTING_VOLUME",
                                  "SETTING_CHAR",
                                  "CONTINUE_TICKET",
                                  "GAMEOVER_CONTINUE_RESULT",
                                  "VIDEO_REWARDS_TITLE",
                                  "VIDEO_REWARDS_DESCRIPTIONS",
                                  "VIDEO_REWARDS_BUTTON",
                                  "ComDialogInAppErrorTimeoutMes",
                                  "BONUS_TITLE",
                                  "BONUS_COMPLETE"};
    // These ten come on top of the unnumbered "SKILL_Loaghtan_MESSAGE" in the list above.
    addNumbered(k, "SKILL_Loaghtan_MESSAGE", 0, 9);
    addNumbered(k, "SKILL_Loaghtan_MESSAGE_2_", 0, 9);
    addNumbered(k, "MANUAL_ITEM_DETAIL_ICON_", 1, 7);
    addNumbered(k, "MUSIC_STAGE", 1, 7);
    addNumbered(k, "OP_MESSAGE_", 0, 8);
    addNumbered(k, "ED_MESSAGE_", 0, 10);
    // The trailing underscore keeps the families apart: the line above yields "ED_MESSAGE_2",
    // while this one yields "ED_MESSAGE_2_0" to "ED_MESSAGE_2_10".
    addNumbered(k, "ED_MESSAGE_2_", 0, 10);
    addNumbered(k, "ED_MESSAGE_3_", 0, 10);
    addNumbered(k, "PURCHASE_GOLD_", 0, 5);
    return k;
}

// Collects the printf-style conversions of a text and drops everything between them, so "Day %d of
// %d" gives "%d%d". The result is compared as a string with formatKeys(), which makes the number,
// order and flags of the conversions all count.
std::string StringTableChecker::conversions(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        std::size_t j = i + 1;
        // Passes over flags, width and precision. A blank is a flag as well, so "50% off" gives "%
        // o" and is noticed in a plain text.
        while (j < text.size() && std::strchr("-+ #0123456789.", text[j]) != nullptr) {
            ++j;
        }
        // A conversion ends at its first letter, so "%ld" gives "%l" and doesn't equal "%d". The
        // cast is needed because isalpha is undefined for negative char values, which the bytes of
        // UTF-8 text can be.
        if (j >= text.size() || !(std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '%')) {
            // Kept so that a lone percent sign still shows up as a mismatch: "100%" gives "%", and
            // "%1$s" gives "%1" because "$" is neither a flag nor a letter.
            out += text.substr(i, j - i); // an incomplete conversion
            // The loop's own increment then lands on j, so the character that broke off the
            // conversion is looked at next.
            i = j - 1;
            continue;
        }
        out += text.substr(i, j - i + 1);
        // Skips past the conversion's last character; otherwise the second sign of "%%" would be
        // taken as the start of another conversion.
        i = j;
    }
    return out;
}

void StringTableChecker::check(const std::filesystem::path& assetRoot, Findings& findings) const {
    bool jaOk = false, enOk = false;
    std::string ja = readFile(assetRoot / "Text/ja.lproj/Localizable.strings", jaOk);
    std::string en = readFile(assetRoot / "Text/en.lproj/Localizable.strings", enOk);
    // Stops with a single finding. Going on with an empty text would report every required key,
    // and every key of the other language, as lacking.
    if (!jaOk || !enOk) {
        findings.add(kSection, "Localizable.strings", "a language folder lacks its string table");
        return;
    }
    checkTexts(ja, en, findings);
}

// Works on bytes alone and touches no disk, so it can be run on texts held in memory. Problems
// inside each table are recorded before those between the two.
void StringTableChecker::checkTexts(const std::string& jaBytes, const std::string& enBytes,
                                    Findings& findings) const {
    StringTable ja, en;
    ja.parse(jaBytes);
    en.parse(enBytes);
    checkOne("ja", ja, findings);
    checkOne("en", en, findings);
    // Same key set
    std::set<std::string> jaKeys, enKeys;
    // The sets come from the written form and not from the game's view. A key on a stray line
    // therefore counts as lacking, and a key given twice counts once.
    for (const StringEntry& e : ja.entries()) {
        jaKeys.insert(e.key);
    }
    for (const StringEntry& e : en.entries()) {
        enKeys.insert(e.key);
    }
    // Each direction needs its own pass, since a key held by only one table shows up only when
    // that table is walked.
    for (const std::string& key : jaKeys) {
        if (enKeys.count(key) == 0) {
            findings.add(kSection, "en", "lacks the key " + key + " that ja has");
        }
    }
    for (const std::string& key : enKeys) {
        if (jaKeys.count(key) == 0) {
            findings.add(kSection, "ja", "lacks the key " + key + " that en has");
        }
    }
    for (const std::string& key : requiredKeys()) {
        // The address tells which table is being looked at. A required key that only one table
        // lacks is reported twice, here and by the comparison above; one that both lack is
        // reported here once for each language.
        for (const auto* table : {&jaKeys, &enKeys}) {
            if (table->count(key) == 0) {
                findings.add(kSection, table == &jaKeys ? "ja" : "en", "lacks the required key " + key);
            }
        }
    }
}

// Examines one table entry by entry. Most tests add their finding and go on, so one entry can
// raise several; a repeated key or an empty text ends the examination of that entry early.
void StringTableChecker::checkOne(const std::string& label, const StringTable& table,
                                  Findings& findings) const {
    if (table.hasBom()) {
        findings.add(kSection, label, "starts with a byte-order mark, which becomes part of the first key");
    }
    // The line number counts blank lines too, so it matches what an editor shows.
    for (const auto& [line, text] : table.strayLines()) {
        findings.add(kSection, label + " line " + std::to_string(line),
                     "is no \"KEY\" = \"text\"; entry (comments and other forms end up in a key): " + text);
    }
    std::set<std::string> seen;
    for (const StringEntry& e : table.entries()) {
        std::string where = label + " " + e.key + " (line " + std::to_string(e.line) + ")";
        // insert reports false when the key is already present. The repeat's text isn't tested,
        // because the game doesn't use it.
        if (!seen.insert(e.key).second) {
            findings.add(kSection, where, "key given twice; the game keeps the first");
            continue;
        }
        // A double quote needs no test, since the written form can't capture one inside a key. The
        // text is still examined after this finding.
        if (e.key.empty() || e.key.find_first_of(" \t;='") != std::string::npos) {
            findings.add(kSection, where, "the key holds blanks, quotes, \";\" or \"=\"");
        }
        if (e.text.empty()) {
            findings.add(kSection, where, "empty text, which the game treats as missing");
            // Without this, an empty text for a format key would also be reported for its lacking
            // conversions.
            continue;
        }
        if (e.text.find_first_of(";=") != std::string::npos) {
            findings.add(kSection, where, "text holds \";\" or \"=\", which cut it short: " + e.text);
        }
        // The written form takes everything up to the closing quote and semicolon, so a text can
        // end in a quote of its own: say "hi" is captured whole, and trimming would cost it the
        // last quote.
        if (StringTable::trim(e.text) != e.text) {
            findings.add(kSection, where, "text starts or ends with a blank or quote, which the game strips");
        }
        auto game = table.gameView().find(e.key);
        // Catches both an entry the game doesn't find under this key and one it finds with another
        // text. It is the general test behind the specific ones above, so an entry already
        // reported there can appear again here.
        if (game == table.gameView().end() || game->second != e.text) {
            findings.add(kSection, where, "the game reads this entry differently from how it is written");
        }
        auto format = formatKeys().find(e.key);
        std::string found = conversions(e.text);
        // An unlisted key expects the empty string, which lets one comparison serve plain and
        // format texts alike. For STAGE_GET_MESSAGE, "%s" passes, while "%d" or a second "%s" is
        // reported.
        std::string expected = format == formatKeys().end() ? "" : format->second;
        if (found != expected) {
            findings.add(
                kSection, where,
                (expected.empty() ? "a plain text must hold no \"%\"" : "format must hold " + expected) +
                    ", holds '" + found + "'");
        }
        // In the C++ literal the doubled backslash stands for a single one, so this looks for the
        // two characters backslash and n, not for a real line break. A real one can't occur here,
        // as the table is read line by line.
        if (e.text.find("\\n") != std::string::npos && lineBreakKeys().count(e.key) == 0) {
            findings.add(kSection, where, "the line-break marker shows literally for this key");
        }
    }
}

} // namespace contentcheck
