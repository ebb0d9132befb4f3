#pragma once

#include "Findings.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace contentcheck {

/// A frame of a sprite sheet: its rectangle on the sheet picture, in pixels.
struct SheetFrame {
    std::string sheet; // stem, e.g. "texture_stage_1"
    int x = 0, y = 0, width = 0, height = 0;
};

/// Picture size in pixels.
struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

/// The asset pack as the game sees it: files by bare name through the search folders, sprite
/// sheets by stem with their frames, picture sizes from the PNG headers.
///
/// The search folders are the 34 asset folders plus one language folder; a file elsewhere under the
/// root resolves nowhere. Loading reports files outside the search folders and file names found in
/// two folders (the first folder would hide the other) to the findings, section "names".
class AssetIndex {
public:
    /// The 34 asset folders, relative to the asset root, in lookup order.
    static const std::vector<std::string>& searchFolders();

    /// Scans the root. False (with a finding) when the root is no folder.
    bool load(const std::filesystem::path& root, Findings& findings);

    const std::filesystem::path& root() const { return root_; }
    /// Folder (relative to the root) where a bare file name resolves, when it does.
    std::optional<std::string> folderOf(const std::string& fileName) const;
    bool has(const std::string& fileName) const { return folderOf(fileName).has_value(); }
    /// Absolute path of a resolving file name, or empty.
    std::filesystem::path pathOf(const std::string& fileName) const;
    /// Every bare file name that resolves, with its folder.
    const std::map<std::string, std::string>& files() const { return files_; }

    /// Size of a picture named by bare file name (PNG header, CRC checked), or nullopt.
    std::optional<PictureSize> pictureSize(const std::string& fileName) const;
    /// Reads the IHDR of a PNG file; nullopt when it is no valid PNG.
    static std::optional<PictureSize> readPngSize(const std::filesystem::path& path);

    /// Sheets found ("<stem>.plist" with a frame table), by stem.
    const std::map<std::string, std::map<std::string, SheetFrame>>& sheets() const { return sheets_; }
    bool hasSheet(const std::string& stem) const { return sheets_.count(stem) != 0; }
    /// Frame of one sheet, or nullptr.
    const SheetFrame* frame(const std::string& sheet, const std::string& frameName) const;

private:
    void loadSheets(Findings& findings);

    std::filesystem::path root_;
    std::map<std::string, std::string> files_; // bare name -> folder
    std::map<std::string, std::map<std::string, SheetFrame>> sheets_;
};

} // namespace contentcheck
