// soundgen: writes the placeholder music (BGM/) and effects (SE/) listed in a sound list.
//
//   soundgen --out <asset dir> [--stamp <file>] <sound list>

#include "ToneWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

// Returns 2 for a bad call, 1 when a recipe or an output file raised an error and 0 otherwise.
int main(int argc, char** argv) {
    std::string outDir, stamp, list;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--out" || arg == "--stamp") && i + 1 < argc) {
            (arg == "--out" ? outDir : stamp) = argv[++i];
        } else {
            // There is one list per run; with several bare arguments the last wins.
            list = arg;
        }
    }
    // Without a list argument the path is empty and does not open, so that case ends in the usage
    // text too.
    std::ifstream in(list, std::ios::binary);
    if (outDir.empty() || !in) {
        std::cerr << "usage: soundgen --out <asset dir> [--stamp <file>] <sound list>\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    // Parse errors do not stop the run: the recipes that came through are still written, and the
    // errors decide the exit code afterwards.
    std::vector<artgen::SoundRecipe> sounds = artgen::ToneWriter::parse(text.str(), errors);
    for (const artgen::SoundRecipe& s : sounds) {
        fs::path dir = fs::path(outDir) / (s.music ? "BGM" : "SE");
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::vector<std::uint8_t> bytes = artgen::ToneWriter::wav(s);
        std::ofstream out(dir / s.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A folder that could not be created shows up here as well, because the file in it does
        // not open.
        if (!out) {
            errors.push_back("cannot write " + (dir / s.name).string());
        }
    }
    for (const std::string& e : errors) {
        std::cerr << "soundgen: " << list << ": " << e << "\n";
    }
    if (!errors.empty()) {
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream(stamp) << sounds.size() << " sounds\n";
    }
    return 0;
}
