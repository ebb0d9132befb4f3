-- Catalogue of the game: every table the game reads from "fennaru_master.sqlite".
-- Column names match the statements of the table classes exactly (spelling included).
-- Every column is NOT NULL with a default, so no reader ever meets NULL.
-- Columns read as integers hold whole numbers even where they are declared REAL.

CREATE TABLE arts (
  id INTEGER PRIMARY KEY,
  file_name TEXT NOT NULL DEFAULT '',
  name_jp TEXT NOT NULL DEFAULT '',
  name_en TEXT NOT NULL DEFAULT '',
  flavor_text_jp TEXT NOT NULL DEFAULT '',
  flavor_text_en TEXT NOT NULL DEFAULT '',
  discovery_place_id INTEGER NOT NULL DEFAULT 0,
  power INTEGER NOT NULL DEFAULT 1,
  attack_interval INTEGER NOT NULL DEFAULT 30,
  hit_rate INTEGER NOT NULL DEFAULT 50,
  damage_min_rate INTEGER NOT NULL DEFAULT 90,
  damage_max_rate INTEGER NOT NULL DEFAULT 110,
  anchor_point_x REAL NOT NULL DEFAULT 0.0,
  anchor_point_y REAL NOT NULL DEFAULT 0.0,
  rarity INTEGER NOT NULL DEFAULT 1,
  pow_up REAL NOT NULL DEFAULT 0.0,
  attribute INTEGER NOT NULL DEFAULT 0,
  specific INTEGER NOT NULL DEFAULT 0,
  series_id INTEGER NOT NULL DEFAULT 0,
  illust_file TEXT NOT NULL DEFAULT '',
  arts_class INTEGER NOT NULL DEFAULT 1,
  specific_up REAL NOT NULL DEFAULT 0.0,
  criticalhit_rate INTEGER NOT NULL DEFAULT 0,
  max_level REAL NOT NULL DEFAULT 10.0,
  add_money REAL NOT NULL DEFAULT 0.0,
  healing REAL NOT NULL DEFAULT 0.0,
  exp_up REAL NOT NULL DEFAULT 0.0,
  order_id INTEGER NOT NULL UNIQUE,
  flavor_text_jp_uni TEXT NOT NULL DEFAULT '',
  death_hit INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE protector (
  id INTEGER PRIMARY KEY,
  file_name TEXT NOT NULL DEFAULT '',
  player_file_name TEXT NOT NULL DEFAULT 'player_001',
  name_jp TEXT NOT NULL DEFAULT '',
  name_en TEXT NOT NULL DEFAULT '',
  flavor_text_jp TEXT NOT NULL DEFAULT '',
  flavor_text_en TEXT NOT NULL DEFAULT '',
  discovery_place_id INTEGER NOT NULL DEFAULT 0,
  defense INTEGER NOT NULL DEFAULT 1,
  evade_rate INTEGER NOT NULL DEFAULT 0,
  ignore_water_flag INTEGER NOT NULL DEFAULT 0,
  ignore_poison_flag INTEGER NOT NULL DEFAULT 0,
  rarity INTEGER NOT NULL DEFAULT 1,
  pow_up REAL NOT NULL DEFAULT 0.0,
  def_up REAL NOT NULL DEFAULT 0.0,
  attribute INTEGER NOT NULL DEFAULT 0,
  series_id INTEGER NOT NULL DEFAULT 0,
  specific INTEGER NOT NULL DEFAULT 0,
  illust_file TEXT NOT NULL DEFAULT '',
  specific_up REAL NOT NULL DEFAULT 0.0,
  pet_mabi REAL NOT NULL DEFAULT 1.0,
  pet_uni REAL NOT NULL DEFAULT 1.0,
  max_level REAL NOT NULL DEFAULT 10.0,
  add_money REAL NOT NULL DEFAULT 0.0,
  healing REAL NOT NULL DEFAULT 0.0,
  water_healing REAL NOT NULL DEFAULT 0.0,
  anti_bullet REAL NOT NULL DEFAULT 0.0,
  order_id INTEGER NOT NULL UNIQUE,
  flavor_text_jp_uni TEXT NOT NULL DEFAULT ''
);

CREATE TABLE series (
  id INTEGER PRIMARY KEY,
  series_name TEXT NOT NULL DEFAULT '',
  series_name_en TEXT NOT NULL DEFAULT '',
  series_type INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE skill (
  id INTEGER PRIMARY KEY,
  file_name TEXT NOT NULL DEFAULT '',
  name_jp TEXT NOT NULL DEFAULT '',
  name_en TEXT NOT NULL DEFAULT '',
  cost INTEGER NOT NULL DEFAULT 0,
  stack_flag INTEGER NOT NULL DEFAULT 0,
  max_duration_fps INTEGER NOT NULL DEFAULT 0,
  margin_fps INTEGER NOT NULL DEFAULT 0,
  flavor_text_jp TEXT NOT NULL DEFAULT '',
  flavor_text_en TEXT NOT NULL DEFAULT '',
  discovery_place_id INTEGER NOT NULL DEFAULT 0,
  order_id INTEGER NOT NULL UNIQUE
);

CREATE TABLE ooparts (
  id INTEGER PRIMARY KEY,
  file_name TEXT NOT NULL DEFAULT '',
  name_jp TEXT NOT NULL DEFAULT '',
  name_en TEXT NOT NULL DEFAULT '',
  flavor_text_jp TEXT NOT NULL DEFAULT '',
  flavor_text_en TEXT NOT NULL DEFAULT '',
  discovery_place_id INTEGER NOT NULL DEFAULT 0,
  rarity INTEGER NOT NULL DEFAULT 1,
  order_id INTEGER NOT NULL UNIQUE,
  flavor_text_jp_uni TEXT NOT NULL DEFAULT ''
);

CREATE TABLE monster (
  id INTEGER PRIMARY KEY,
  file_name TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  name_en TEXT NOT NULL DEFAULT '',
  flavor_text_jp TEXT NOT NULL DEFAULT '',
  flavor_text_en TEXT NOT NULL DEFAULT '',
  scale REAL NOT NULL DEFAULT 1.0,
  hp INTEGER NOT NULL DEFAULT 1,
  power INTEGER NOT NULL DEFAULT 1,
  defense INTEGER NOT NULL DEFAULT 0,
  hit_rate INTEGER NOT NULL DEFAULT 50,
  damage_min_rate INTEGER NOT NULL DEFAULT 90,
  damage_max_rate INTEGER NOT NULL DEFAULT 110,
  evade_rate INTEGER NOT NULL DEFAULT 0,
  exp INTEGER NOT NULL DEFAULT 0,
  money INTEGER NOT NULL DEFAULT 0,
  attack_type INTEGER NOT NULL DEFAULT 0,
  cooltime INTEGER NOT NULL DEFAULT 60,
  anchor_point_y REAL NOT NULL DEFAULT 0.0,
  discovery_place_id INTEGER NOT NULL DEFAULT 1,
  encounter_rate INTEGER NOT NULL DEFAULT 0,
  attribute INTEGER NOT NULL DEFAULT 0,
  rarity INTEGER NOT NULL DEFAULT 1,
  finisher_count INTEGER NOT NULL DEFAULT 1,
  finisher_power INTEGER NOT NULL DEFAULT 0,
  move_type INTEGER NOT NULL DEFAULT 0,
  move_point INTEGER NOT NULL DEFAULT 0,
  move_speed INTEGER NOT NULL DEFAULT 0,
  bullet_Type INTEGER NOT NULL DEFAULT 0,
  bullet_Interval INTEGER NOT NULL DEFAULT 0,
  bullet_Speed INTEGER NOT NULL DEFAULT 1,
  order_id INTEGER NOT NULL UNIQUE,
  flavor_text_jp_uni TEXT NOT NULL DEFAULT '',
  anime_frame INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE trap (
  id INTEGER PRIMARY KEY,
  add_hp INTEGER NOT NULL DEFAULT 0,
  max_invoke_fps INTEGER NOT NULL DEFAULT 30
);

-- One row per line of a talk; the lines are read back in insertion (rowid) order.
CREATE TABLE talk (
  id INTEGER NOT NULL DEFAULT 0,
  message_id INTEGER NOT NULL DEFAULT 0,
  talk_chara_id INTEGER NOT NULL DEFAULT 1,
  positioin_type INTEGER NOT NULL DEFAULT 0 CHECK (positioin_type IN (0, 1)),
  emote_type INTEGER NOT NULL DEFAULT 0,
  fade_in_type INTEGER NOT NULL DEFAULT 0,
  fade_out_type INTEGER NOT NULL DEFAULT 0 CHECK (fade_out_type IN (0, 1, 4)),
  message_in_type INTEGER NOT NULL DEFAULT 0,
  message_out_type INTEGER NOT NULL DEFAULT 0,
  message_text_jp TEXT NOT NULL DEFAULT '',
  message_text_en TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT ''
);
CREATE INDEX talk_id_index ON talk (id);

CREATE TABLE tutorial (
  id INTEGER PRIMARY KEY,
  message_jp TEXT NOT NULL DEFAULT '',
  message_en TEXT NOT NULL DEFAULT ''
);

CREATE TABLE board (
  id INTEGER PRIMARY KEY,
  message_jp TEXT NOT NULL DEFAULT '',
  message_en TEXT NOT NULL DEFAULT ''
);

CREATE TABLE staff (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT ''
);

CREATE TABLE ending (
  id INTEGER PRIMARY KEY,
  title_jp TEXT NOT NULL DEFAULT '',
  title_en TEXT NOT NULL DEFAULT '',
  position_type INTEGER NOT NULL DEFAULT 0,
  name_type TEXT NOT NULL DEFAULT ''
);
