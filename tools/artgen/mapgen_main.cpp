// mapgen: compiles stage map sources (text grids plus object lists) into TMX files.
//
//   mapgen --out <asset dir> [--stamp <file>] <sources...>
// Each "stage<D>_<S>[...].map" becomes "MapChip/Stage<D>/stage<D>_<S>[...].tmx".

#include "MapSource.h"
#include "TmxWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

// Returns 2 when no --out value is given, 1 when a source fails to compile and 0 otherwise. A
// failing source is reported and skipped, so the others still compile.
int main(int argc, char** argv) {
    std::string outDir, stamp;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option counts only with a value behind it; a trailing "--out" would be taken as a
        // source path.
        if ((arg == "--out" || arg == "--stamp") && i + 1 < argc) {
            (arg == "--out" ? outDir : stamp) = argv[++i];
        } else {
            sources.push_back(arg);
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: mapgen --out <asset dir> [--stamp <file>] <sources...>\n";
        return 2;
    }
    int failures = 0;
    for (const std::string& path : sources) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        artgen::MapSource map;
        std::vector<std::string> errors;
        // The stream is tested first, so a source that did not open is never parsed.
        if (!in || !map.parse(text.str(), errors)) {
            errors.push_back("cannot compile");
        }
        // Asked even after a failed parse, so that one run lists everything known about the
        // source.
        for (const std::string& p : map.problems()) {
            errors.push_back(p);
        }
        if (!errors.empty()) {
            for (const std::string& e : errors) {
                std::cerr << "mapgen: " << path << ": " << e << "\n";
            }
            ++failures;
            continue;
        }
        fs::path dir = fs::path(outDir) / "MapChip" / ("Stage" + std::to_string(map.dungeon()));
        std::error_code ec;
        fs::create_directories(dir, ec);
        // "stage1_2.map" becomes "stage1_2.tmx"; the folder number comes from the parsed map, not
        // from this name.
        fs::path target = dir / (fs::path(path).stem().string() + ".tmx");
        std::ofstream(target, std::ios::binary) << artgen::TmxWriter::write(map);
    }
    // A failure leaves the stamp untouched, so a build rule keyed to it stays out of date.
    if (failures == 0 && !stamp.empty()) {
        std::ofstream(stamp) << sources.size() << " maps\n";
    }
    return failures == 0 ? 0 : 1;
}
