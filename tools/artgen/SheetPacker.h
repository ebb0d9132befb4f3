#pragma once

#include "ArtBook.h"
#include "Canvas.h"

#include <string>
#include <vector>

namespace artgen {

/// Where one frame landed on the sheet picture (pixels, origin top-left).
struct PackedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

/// Packs the frames of a sheet onto one picture in shelves (tallest first, then by name, so the
/// layout depends on the frames only) with a one-pixel gap against filtering bleed, and writes
/// the frame table as an XML property list: "frames" (name -> frame, offset, rotated,
/// sourceSize) and "metadata" (format 2, size, textureFileName). No rotation, no trimming.
class SheetPacker {
public:
    static constexpr int kGap = 1;

    /// Frame rectangles for the given sizes and the sheet size they need.
    static std::vector<PackedFrame> pack(const std::vector<PictureRecipe>& frames, int& sheetWidth,
                                         int& sheetHeight);
    /// The property-list text for packed frames.
    static std::string plist(const std::vector<PackedFrame>& frames, const std::string& textureFileName,
                             int sheetWidth, int sheetHeight);
    /// Paints, packs and writes "<dir>/<stem>.png" and "<dir>/<stem>.plist". False on a write error.
    static bool write(const SheetRecipe& sheet, const std::string& dir, std::vector<std::string>& errors);
};

} // namespace artgen
