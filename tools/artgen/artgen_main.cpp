// artgen: draws the placeholder pictures and sprite sheets of the asset pack from text
// descriptions, optionally adding the pictures named by the master seed database.
//
//   artgen --out <asset dir> [--seed <master.sqlite>] [--stamp <file>] <description files...>

#include "ArtBook.h"
#include "Painter.h"
#include "SeedArtList.h"
#include "SheetPacker.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool readFile(const std::string& path, std::string& text) {
    // Binary mode hands the bytes on unchanged. An empty file counts as read and gives an empty
    // text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

} // namespace

// Exit codes: 0 when everything was drawn, 1 after any recorded error, 2 when no output folder was
// given.
int main(int argc, char** argv) {
    std::string outDir, seedPath, stampPath;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--out" || arg == "--seed" || arg == "--stamp") && i + 1 < argc) {
            // If an option is repeated, the last value wins.
            std::string& target = arg == "--out" ? outDir : (arg == "--seed" ? seedPath : stampPath);
            target = argv[++i];
        } else {
            inputs.push_back(arg);
        }
    }
    if (outDir.empty()) {
        std::cerr << "usage: artgen --out <asset dir> [--seed <master.sqlite>] [--stamp <file>] <files...>\n";
        return 2;
    }
    artgen::ArtBook book;
    std::vector<std::string> errors;
    for (const std::string& path : inputs) {
        std::string text;
        // An unreadable input does not stop the loop, so one run reports the problems of all
        // inputs together.
        if (!readFile(path, text)) {
            errors.push_back("cannot read " + path);
            continue;
        }
        book.parse(text, path, errors);
    }
    // The seed pictures go into the same book as the description files, so the duplicate check
    // below also finds a name used by both.
    if (!seedPath.empty()) {
        std::string text = artgen::SeedArtList::describe(seedPath, errors);
        book.parse(text, seedPath, errors);
    }
    for (const std::string& dup : book.duplicateNames()) {
        errors.push_back("name given twice: " + dup);
    }
    // Leaves before anything is drawn: a faulty description does not touch the output folder.
    if (!errors.empty()) {
        for (const std::string& e : errors) {
            std::cerr << "artgen: " << e << "\n";
        }
        return 1;
    }
    // Passing an error code keeps create_directories from throwing. The code is not read, because
    // a folder that could not be made shows up as a failed write.
    std::error_code ec;
    for (const artgen::PictureFile& p : book.pictures()) {
        fs::path dir = fs::path(outDir) / p.folder;
        fs::create_directories(dir, ec);
        bool known = true;
        artgen::Canvas canvas = artgen::Painter::paint(p.recipe, &known);
        // The picture is still written, but the recorded error makes the run end with 1.
        if (!known) {
            errors.push_back(p.recipe.name + ": unknown shape '" + p.recipe.shape + "'");
        }
        if (!canvas.writePng((dir / p.recipe.name).string())) {
            errors.push_back("cannot write " + (dir / p.recipe.name).string());
        }
    }
    for (const artgen::SheetRecipe& s : book.sheets()) {
        fs::path dir = fs::path(outDir) / s.folder;
        fs::create_directories(dir, ec);
        // The result can be ignored because write adds its own messages to errors.
        artgen::SheetPacker::write(s, dir.string(), errors);
    }
    // The list was empty before drawing began, so only drawing and writing errors are printed
    // here.
    for (const std::string& e : errors) {
        std::cerr << "artgen: " << e << "\n";
    }
    if (!errors.empty()) {
        return 1;
    }
    // Reached only without errors, so a failed run leaves an earlier stamp as it was and a build
    // step that depends on it does not take the pictures for finished.
    if (!stampPath.empty()) {
        std::ofstream(stampPath) << book.pictures().size() << " pictures, " << book.sheets().size()
                                 << " sheets\n";
    }
    return 0;
}
