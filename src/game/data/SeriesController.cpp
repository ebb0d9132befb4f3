/*
 * Looks up a series by id with its name in the current language; the statement's id, name and type
 * must stay at columns 0, 1 and 2.
 */
#include "game/data/SeriesController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

SeriesData SeriesController::getSeries(int id) {
    return select(engine::formatString("select id, %s,series_type from series where id = %d",
                                       SqlText::pick("series_name", "series_name_en"), id));
}

SeriesData SeriesController::select(const std::string& sql) {
    // With no row the starting SeriesData{} comes back, with id 0.
    return SqlOperation::lastRow(seriesDbType, sql, SeriesData{}, [](SeriesData& data, const SqlRow& row) {
        data.id = row.getInt(0);
        data.seriesName = row.getText(1);
        data.seriesType = row.getInt(2);
    });
}
