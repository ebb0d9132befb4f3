/*
 * Lays the frames of a sheet out on one picture, paints them there and writes the picture with its
 * frame table. The write step asks pack for the rectangles and sheet size, makes a canvas of that
 * size, blits each painted frame into its rectangle and passes the same rectangles to plist.
 * Picture and table agree because both come from that single packing result.
 */
#include "SheetPacker.h"

#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

namespace artgen {

std::vector<PackedFrame> SheetPacker::pack(const std::vector<PictureRecipe>& frames, int& sheetWidth,
                                           int& sheetHeight) {
    // Sorts indexes instead of the frames, so that placed[i] still belongs to frames[i]; write
    // pairs the two lists by index.
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (frames[a].height != frames[b].height) {
            return frames[a].height > frames[b].height;
        }
        return frames[a].name < frames[b].name;
    });
    // Each frame counts with its gap on both axes, and the sum is 64-bit so that many large frames
    // do not overflow it.
    long long area = 0;
    int widest = 1;
    for (const PictureRecipe& f : frames) {
        area += static_cast<long long>(f.width + kGap) * (f.height + kGap);
        widest = std::max(widest, f.width + kGap);
    }
    // Aims at a roughly square sheet with a tenth to spare, but never narrower than the widest
    // frame. Four 32 x 32 frames: 4 * 33 * 33 = 4356, root 66, times 1.1 and rounded up is 73. Two
    // fit on a shelf (33 + 32 = 65), a third would reach 98, so the sheet becomes 65 x 65.
    int limit = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.1)));
    std::vector<PackedFrame> placed(frames.size());
    int x = 0, y = 0, shelf = 0;
    sheetWidth = 1;
    for (std::size_t index : order) {
        const PictureRecipe& f = frames[index];
        // The x > 0 test lets an empty shelf take its first frame whatever the limit, so no shelf
        // is left empty.
        if (x > 0 && x + f.width > limit) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        placed[index] = PackedFrame{f.name, x, y, f.width, f.height};
        sheetWidth = std::max(sheetWidth, x + f.width);
        shelf = std::max(shelf, f.height);
        x += f.width + kGap;
    }
    // With no frames the sheet is 1 x 1, so the canvas never gets a zero size.
    sheetHeight = std::max(1, y + shelf);
    return placed;
}

std::string SheetPacker::plist(const std::vector<PackedFrame>& frames, const std::string& textureFileName,
                               int sheetWidth, int sheetHeight) {
    // Sorted in a copy by name, so the text does not follow the order of the descriptions.
    std::vector<PackedFrame> sorted = frames;
    std::sort(sorted.begin(), sorted.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    out += "  <key>frames</key>\n  <dict>\n";
    for (const PackedFrame& f : sorted) {
        std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        out += "    <key>" + f.name + "</key>\n    <dict>\n";
        out += "      <key>frame</key><string>{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "}," +
               size + "}</string>\n";
        // Frames are neither trimmed nor turned, hence the zero offset, the false flag and a
        // source size equal to the frame size.
        out += "      <key>offset</key><string>{0,0}</string>\n";
        out += "      <key>rotated</key><false/>\n";
        out += "      <key>sourceSize</key><string>" + size + "</string>\n";
        out += "    </dict>\n";
    }
    out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    out += "    <key>format</key><integer>2</integer>\n";
    out += "    <key>size</key><string>{" + std::to_string(sheetWidth) + "," + std::to_string(sheetHeight) +
           "}</string>\n";
    out += "    <key>textureFileName</key><string>" + textureFileName + "</string>\n";
    out += "  </dict>\n</dict>\n</plist>\n";
    return out;
}

bool SheetPacker::write(const SheetRecipe& sheet, const std::string& dir, std::vector<std::string>& errors) {
    int w = 0, h = 0;
    std::vector<PackedFrame> placed = pack(sheet.frames, w, h);
    Canvas canvas(w, h);
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        bool known = true;
        // An unknown shape is recorded, yet its canvas is still placed and the sheet still
        // written. The return value covers write failures only, so a caller has to look at errors
        // as well.
        Canvas frame = Painter::paint(sheet.frames[i], &known);
        if (!known) {
            errors.push_back("sheet " + sheet.stem + ": frame " + sheet.frames[i].name +
                             " has unknown shape '" + sheet.frames[i].shape + "'");
        }
        canvas.blit(frame, placed[i].x, placed[i].y);
    }
    std::string png = sheet.stem + ".png";
    if (!canvas.writePng(dir + "/" + png)) {
        errors.push_back("cannot write " + dir + "/" + png);
        return false;
    }
    std::ofstream out(dir + "/" + sheet.stem + ".plist", std::ios::binary);
    out << plist(placed, png, w, h);
    if (!out) {
        errors.push_back("cannot write " + dir + "/" + sheet.stem + ".plist");
        return false;
    }
    return true;
}

} // namespace artgen
