#pragma once

#include "PictureRecipe.h"

#include <string>
#include <vector>

namespace artgen {

/// A picture written as a file of its own under an asset folder.
struct PictureFile {
    std::string folder;
    PictureRecipe recipe;
};

/// A sprite sheet: frames packed into "<stem>.png" with their table in "<stem>.plist".
struct SheetRecipe {
    std::string stem;
    std::string folder;
    std::vector<PictureRecipe> frames;
};

/// Everything one or more description files ask for.
///
/// Description grammar, one statement a line ("#" starts a comment line):
///   folder <Folder>                          folder of the following "pic" lines
///   pic <name> <w> <h> <shape> [key=value]   one picture file
///   sheet <stem> <Folder>                    opens a sheet; "frame" lines follow, "end" closes it
///   frame <name> <w> <h> <shape> [key=value]
/// A value may be quoted ("label=\"GO GO\"") to hold blanks. A line holding "{a..b}" is repeated
/// for n = a..b, with "{a..b}" and every "{n}" replaced by n and "{n*K}" by n times K.
class ArtBook {
public:
    /// Adds the statements of one description text; returns false and appends messages
    /// ("<source>:<line>: why") to errors for every line it cannot read.
    bool parse(const std::string& text, const std::string& source, std::vector<std::string>& errors);

    const std::vector<PictureFile>& pictures() const { return pictures_; }
    const std::vector<SheetRecipe>& sheets() const { return sheets_; }

    /// Names given twice: a file name used by two pictures or sheets, or a frame name in two
    /// sheets (lookup is by bare name, so either would hide the other).
    std::vector<std::string> duplicateNames() const;

    /// Splits one line into words, keeping quoted values together (quotes removed).
    static std::vector<std::string> words(const std::string& line);
    /// The lines a ranged line stands for (the line itself when it holds no range).
    static std::vector<std::string> expandRange(const std::string& line);

private:
    bool parseLine(const std::string& line, const std::string& where, std::vector<std::string>& errors);

    std::vector<PictureFile> pictures_;
    std::vector<SheetRecipe> sheets_;
    std::string folder_;
    bool inSheet_ = false;
};

} // namespace artgen
