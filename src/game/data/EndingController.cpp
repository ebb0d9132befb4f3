/*
 * Builds the credits roll in two reads over one connection. Staff names go into a map by id first,
 * then each ending row has its comma-separated id list turned into a block of names. The map must
 * be filled before the second read, since names are looked up while its rows arrive.
 */
#include "game/data/EndingController.h"

#include "engine/core/StringFormat.h"
#include "game/app/TZStringUtils.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlText.h"

#include <cstdlib>
#include <map>

std::vector<EndingData> EndingController::getEndingData() {
    SqlConnection connection(eindingType);

    std::map<int, std::string> staff;
    connection.forEachRow("select id, name from staff",
                          [&](const SqlRow& row) { staff[row.getInt(0)] = row.getText(1); });

    std::vector<EndingData> entries;
    connection.forEachRow(engine::formatString("select %s, position_type, name_type from ending order by id",
                                               SqlText::pick("title_jp", "title_en")),
                          [&](const SqlRow& row) {
                              EndingData entry;
                              entry.title = row.getText(0);
                              entry.positionType = row.getInt(1);
                              for (const std::string& piece : TZStringUtils::split(row.getText(2), ',')) {
                                  // atoi gives 0 for a piece that does not start with a number.
                                  const auto found = staff.find(std::atoi(piece.c_str()));
                                  if (found == staff.end()) {
                                      continue;
                                  }
                                  // The break goes in front of a later name, so a skipped id
                                  // leaves no blank line: "1,2,3" with 2 unknown gives two lines.
                                  if (!entry.names.empty()) {
                                      entry.names += "\n";
                                  }
                                  entry.names += found->second;
                              }
                              entries.push_back(std::move(entry));
                          });
    return entries;
}
