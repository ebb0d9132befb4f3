/*
 * Counts what the player owns and what the catalogue holds, then turns the two into a percent.
 */
#include "game/data/CompletionRate.h"

#include "game/data/SqlConnection.h"

int CompletionRate::ofCatalogue(DBType catalogue, const std::string& totalSql, int (*countOwned)()) {
    SqlConnection connection(catalogue);
    const int owned = countOwned();
    const int total = connection.firstInt(totalSql, 0);
    return percent(owned, total);
}
