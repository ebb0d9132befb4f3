-- The player's save, "fennaru_userdata.sqlite". The game creates no table: everything it reads and
-- writes is declared here. Keys guard the rules the game relies on (one row per owned id, one row
-- per cleared stage, one row per opened box).

CREATE TABLE db_version (
  version INTEGER NOT NULL DEFAULT 3
);

-- Exactly one row; every write is an UPDATE without WHERE.
CREATE TABLE user_data (
  level INTEGER NOT NULL DEFAULT 1,
  exp INTEGER NOT NULL DEFAULT 0,
  money INTEGER NOT NULL DEFAULT 0,
  outfit_arts_id INTEGER NOT NULL DEFAULT 1,
  outfit_protector_id INTEGER NOT NULL DEFAULT 1,
  outfit_left_skill_id INTEGER NOT NULL DEFAULT -1,
  outfit_right_skill_id INTEGER NOT NULL DEFAULT -1,
  outfit_center_skill_id INTEGER NOT NULL DEFAULT -1,
  world_id INTEGER NOT NULL DEFAULT 1,
  playspeed INTEGER NOT NULL DEFAULT 1,
  character INTEGER NOT NULL DEFAULT 0,
  continue_ticket INTEGER NOT NULL DEFAULT 0,
  movie_update INTEGER NOT NULL DEFAULT 0,
  gacha_ticket INTEGER NOT NULL DEFAULT 0,
  rare_dungeon INTEGER NOT NULL DEFAULT 0,
  three_skill_ticket INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE inventory_arts (
  arts_id INTEGER PRIMARY KEY,
  plus INTEGER NOT NULL DEFAULT 0,
  power_level INTEGER NOT NULL DEFAULT 1,
  attack_interval_level INTEGER NOT NULL DEFAULT 1,
  hit_level INTEGER NOT NULL DEFAULT 1,
  damage_max_level INTEGER NOT NULL DEFAULT 1,
  criticalhit_level INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE inventory_protector (
  protector_id INTEGER PRIMARY KEY,
  plus INTEGER NOT NULL DEFAULT 0,
  defense_level INTEGER NOT NULL DEFAULT 1
);

-- The relic ticket rule relies on a repeated id not adding a row.
CREATE TABLE inventory_ooparts (
  ooparts_id INTEGER PRIMARY KEY
);

CREATE TABLE inventory_skill (
  skill_id INTEGER PRIMARY KEY
);

CREATE TABLE inventory_monster (
  monster_id INTEGER PRIMARY KEY,
  max_damage INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE temporary_item (
  item_type INTEGER NOT NULL DEFAULT 0,
  item_id INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE stage_clear (
  world_id INTEGER NOT NULL,
  dungeon_id INTEGER NOT NULL,
  stage_id INTEGER NOT NULL,
  PRIMARY KEY (world_id, dungeon_id, stage_id)
);

CREATE TABLE stage (
  world_id INTEGER NOT NULL,
  dungeon_id INTEGER NOT NULL,
  stage_id INTEGER NOT NULL,
  complete_box_rate REAL NOT NULL DEFAULT 0.0,
  PRIMARY KEY (world_id, dungeon_id, stage_id)
);

CREATE TABLE complete_box (
  world_id INTEGER NOT NULL,
  dungeon_id INTEGER NOT NULL,
  stage_id INTEGER NOT NULL,
  box_id INTEGER NOT NULL,
  UNIQUE (world_id, dungeon_id, stage_id, box_id)
);

CREATE TABLE comp_bonus (
  comp_id INTEGER PRIMARY KEY
);

-- A replay adds a row, so no key here.
CREATE TABLE talk_manage (
  world_id INTEGER NOT NULL DEFAULT 0,
  id INTEGER NOT NULL DEFAULT 0,
  flag INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX talk_manage_id_index ON talk_manage (id);

CREATE TABLE tutorial_manage (
  id INTEGER NOT NULL DEFAULT 0,
  flag INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX tutorial_manage_id_index ON tutorial_manage (id);

-- Re-reading a signboard is ignored instead of growing the table.
CREATE TABLE read_boards (
  board_id INTEGER PRIMARY KEY ON CONFLICT IGNORE
);
