#pragma once

#include "game/data/DBType.h"

#include <string>

/// An item series.
struct SeriesData {
    int id = 0;
    std::string seriesName; ///< current language
    int seriesType = 0;     ///< 1 armour series, any other value weapons
};

inline constexpr DBType seriesDbType = DBType::Master;

/// The series catalogue (table series).
class SeriesController {
public:
    static SeriesData getSeries(int id);
    /// Every row writes the same record: the last one returned wins.
    static SeriesData select(const std::string& sql);
};
