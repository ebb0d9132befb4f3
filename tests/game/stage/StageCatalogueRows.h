#pragma once

#include "game/data/SqlConnection.h"

#include <gtest/gtest.h>
#include <string>

/// Changes to the launched game's catalogue and save for the cases that need odd rows. Each must run
/// after the launch (which copies the seeds) and before the stage is opened (which reads the rows).
namespace stage_rows {

inline void run(DBType type, const std::string& sql) {
    SqlConnection connection(type);
    ASSERT_TRUE(connection.execute(sql)) << sql;
}

/// Sets columns of a catalogue monster ("power = 0, hp = 100000").
inline void setMonster(int id, const std::string& assignments) {
    run(DBType::Master, "update monster set " + assignments + " where id = " + std::to_string(id));
}

/// Sets columns of the catalogue armour the fresh record wears (id 1).
inline void setWornArmour(const std::string& assignments) {
    run(DBType::Master, "update protector set " + assignments + " where id = 1");
}

/// Sets columns of the player record ("character = 1").
inline void setRecord(const std::string& assignments) {
    run(DBType::User, "update user_data set " + assignments);
}

} // namespace stage_rows
