#pragma once

#include "engine/core/StringFormat.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// Writes small stage maps for tests: CSV tile layers drawn as text, one embedded tileset of 32 px
/// tiles with a few property tiles, and object groups in TMX pixels (y down from the top).
///
/// Layer characters: '.' none, '#' plain tile (gid 1), 'L' "type" 0 (gid 2), 'R' "type" 1 (gid 3),
/// 'F' "waterfall_flag" true (gid 4), 'P' a property tile without "waterfall_flag" (gid 5).
class StageMapFixture {
public:
    static constexpr int kTile = 32;

    /// `rows` text rows of equal length; every layer has this size.
    StageMapFixture(int columns, int rows) : columns_(columns), rows_(rows) {}

    /// Adds a layer; rows shorter than the map are padded with '.', missing rows are empty.
    StageMapFixture& layer(const std::string& name, const std::vector<std::string>& rows,
                           bool visible = true) {
        layers_.push_back({name, rows, visible});
        return *this;
    }
    /// An object in TMX pixels; `properties` as name/value text pairs.
    StageMapFixture& object(const std::string& group, float x, float y, float w, float h,
                            const std::vector<std::pair<std::string, std::string>>& properties,
                            const std::string& name = "") {
        groups_[group].push_back({name, x, y, w, h, properties});
        if (std::find(groupOrder_.begin(), groupOrder_.end(), group) == groupOrder_.end()) {
            groupOrder_.push_back(group);
        }
        return *this;
    }
    /// An empty group (required groups may hold no objects).
    StageMapFixture& group(const std::string& name) {
        groups_[name];
        if (std::find(groupOrder_.begin(), groupOrder_.end(), name) == groupOrder_.end()) {
            groupOrder_.push_back(name);
        }
        return *this;
    }
    /// The heroine's start at tile (column, row): her bottom edge on the top of that row.
    StageMapFixture& player(float x, float yPixelsFromTop, bool flipX = false) {
        return object("Player", x, yPixelsFromTop, 0, 0, {{"flipX", flipX ? "1" : "0"}}, "Player");
    }
    /// The four groups every stage needs, empty unless filled already.
    StageMapFixture& requiredGroups() {
        for (const char* name : {"Player", "set_Box", "set_Monster", "set_Board"}) {
            group(name);
        }
        return *this;
    }

    std::string text() const {
        std::string out = engine::formatString(
            R"(<?xml version="1.0"?><map version="1.0" orientation="orthogonal" width="%d" height="%d" tilewidth="%d" tileheight="%d">)",
            columns_, rows_, kTile, kTile);
        out +=
            R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="8" columns="4">)"
            R"(<image source="fixture_tiles.png" width="128" height="64"/>)"
            R"(<tile id="1"><properties><property name="type" value="0"/></properties></tile>)"
            R"(<tile id="2"><properties><property name="type" value="1"/></properties></tile>)"
            R"(<tile id="3"><properties><property name="waterfall_flag" value="true"/></properties></tile>)"
            R"(<tile id="4"><properties><property name="note" value="plain"/></properties></tile>)"
            R"(</tileset>)";
        for (const Layer& layer : layers_) {
            out += engine::formatString(R"(<layer name="%s" width="%d" height="%d"%s><data encoding="csv">)",
                                        layer.name.c_str(), columns_, rows_,
                                        layer.visible ? "" : R"( visible="0")");
            for (int r = 0; r < rows_; ++r) {
                for (int c = 0; c < columns_; ++c) {
                    char ch =
                        r < static_cast<int>(layer.rows.size()) && c < static_cast<int>(layer.rows[r].size())
                            ? layer.rows[r][c]
                            : '.';
                    out += std::to_string(gidOf(ch));
                    out += (r == rows_ - 1 && c == columns_ - 1) ? "" : ",";
                }
            }
            out += "</data></layer>";
        }
        int id = 1;
        for (const std::string& name : groupOrder_) {
            out += R"(<objectgroup name=")" + name + R"(">)";
            for (const Object& o : groups_.at(name)) {
                out +=
                    engine::formatString(R"(<object id="%d" name="%s" x="%g" y="%g" width="%g" height="%g">)",
                                         id++, o.name.c_str(), o.x, o.y, o.w, o.h);
                out += "<properties>";
                for (const auto& [key, value] : o.properties) {
                    out += R"(<property name=")" + key + R"(" value=")" + value + R"("/>)";
                }
                out += "</properties></object>";
            }
            out += "</objectgroup>";
        }
        return out + "</map>";
    }

    void write(const std::filesystem::path& file) const { std::ofstream(file) << text(); }

private:
    static int gidOf(char ch) {
        switch (ch) {
        case '#':
            return 1;
        case 'L':
            return 2;
        case 'R':
            return 3;
        case 'F':
            return 4;
        case 'P':
            return 5;
        default:
            return 0;
        }
    }

    struct Layer {
        std::string name;
        std::vector<std::string> rows;
        bool visible;
    };
    struct Object {
        std::string name;
        float x, y, w, h;
        std::vector<std::pair<std::string, std::string>> properties;
    };

    int columns_;
    int rows_;
    std::vector<Layer> layers_;
    std::map<std::string, std::vector<Object>> groups_;
    std::vector<std::string> groupOrder_;
};
