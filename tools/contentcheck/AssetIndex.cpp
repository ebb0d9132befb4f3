/*
 * Builds a lookup of the asset pack by bare file name, then reads the sprite sheet tables and PNG
 * headers through it. load() walks the root, gathers the folders of each name and keeps the first
 * one in search order in files_. Only then can loadSheets() run, because it takes the tables from
 * files_ and finds each picture through pictureSize(), pathOf() and folderOf(). Faults in single
 * files go to the findings and the scan carries on; a root that is no folder makes load() return
 * false. The queries answer from the last load().
 */
#include "AssetIndex.h"

#include "game/app/AssetFolders.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <zlib.h>

namespace fs = std::filesystem;

namespace contentcheck {

namespace {

const char* const kSection = "names";

// Files the game opens by their path under the asset root rather than by bare name.
const std::set<std::string> kReadByPath = {"config/deployment.json"};

// Particle files share the property-list format but hold no frame table.
bool isParticleFile(const pugi::xml_node& dict) {
    // One top-level "frames" key is enough to make the file a sheet. A null node has no keys, so a
    // file without the plist and dict elements counts as a particle file and is passed over.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == "frames") {
            return false;
        }
    }
    return true;
}

// "{{2,4},{32,48}}" gives x 2, y 4, width 32 and height 48. The pattern allows no space before the
// inner brace: "{{2,4}, {32,48}}" stops after two numbers and is refused. A refused text may leave
// f partly filled.
bool parseRect(const std::string& text, SheetFrame& f) {
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.width, &f.height) == 4;
}

// The bytes 00 00 01 00 give 256. Each byte is widened before its shift, so that a high first byte
// does not run into the sign bit of an int.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

// Copied from kAssetFolders on the first call. The order is a priority: load() settles duplicate
// names by it.
const std::vector<std::string>& AssetIndex::searchFolders() {
    static const std::vector<std::string> folders(kAssetFolders.begin(), kAssetFolders.end());
    return folders;
}

bool AssetIndex::load(const fs::path& root, Findings& findings) {
    root_ = root;
    files_.clear();
    sheets_.clear();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        findings.add(kSection, root.string(), "the asset root is no folder");
        return false;
    }
    const std::vector<std::string>& folders = searchFolders();
    std::set<std::string> known(folders.begin(), folders.end());
    // Language folders are known, so their files are not reported as lying outside, but they are
    // not in the search list and get no entry in files_.
    for (const char* lang : {"Text/ja.lproj", "Text/en.lproj"}) {
        known.insert(lang);
    }
    std::map<std::string, std::vector<std::string>> byName; // asset folders only
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        // For the root "pack", "pack/MapChip/Stage1/a.tmx" gives the folder "MapChip/Stage1". A
        // file directly under the root gets ".".
        std::string folder = it->path().parent_path().lexically_relative(root).generic_string();
        std::string name = it->path().filename().string();
        std::string relative = (fs::path(folder) / name).generic_string();
        if (kReadByPath.count(relative) != 0) {
            continue;
        }
        if (known.count(folder) == 0) {
            findings.add(kSection, (fs::path(folder) / name).generic_string(),
                         "lies outside the search folders, so nothing finds it");
            continue;
        }
        if (folder.rfind("Text/", 0) == 0) {
            continue; // each language folder is searched alone; they share their file names
        }
        byName[name].push_back(folder);
    }
    for (auto& [name, where] : byName) {
        // The directory walk has no fixed order, so the folders are sorted by their place in the
        // search list before the front one is taken as the winner.
        std::sort(where.begin(), where.end(), [&](const std::string& a, const std::string& b) {
            return std::find(folders.begin(), folders.end(), a) <
                   std::find(folders.begin(), folders.end(), b);
        });
        files_[name] = where.front();
        if (where.size() > 1) {
            std::string list;
            for (const std::string& f : where) {
                list += (list.empty() ? "" : ", ") + f;
            }
            findings.add(kSection, name,
                         "the file name lies in " + std::to_string(where.size()) + " folders (" + list +
                             "); the first hides the others");
        }
    }
    // Needs the complete files_, since a sheet and its picture may be met in either order during
    // the walk.
    loadSheets(findings);
    return true;
}

std::optional<std::string> AssetIndex::folderOf(const std::string& fileName) const {
    auto it = files_.find(fileName);
    if (it == files_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The empty path stands for "not found"; pictureSize() tests for it before opening anything.
fs::path AssetIndex::pathOf(const std::string& fileName) const {
    auto folder = folderOf(fileName);
    return folder ? root_ / *folder / fileName : fs::path();
}

// The 33 bytes are the signature (8), the chunk length (4), the type (4), the IHDR data (13) and
// the CRC (4). A shorter file is refused, and the picture data behind the header is not looked at.
std::optional<PictureSize> AssetIndex::readPngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[33] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return std::nullopt;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, head) || bigEndian(head + 8) != 13 ||
        std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    // The type and data take 4 + 13 = 17 bytes from offset 12, which puts the stored CRC at offset
    // 29.
    uLong crc = crc32(0L, head + 12, 17); // chunk type and data
    if (crc != bigEndian(head + 29)) {
        return std::nullopt;
    }
    // A stored size above the int range turns negative here and is refused by the next check along
    // with zero.
    PictureSize size{int(bigEndian(head + 16)), int(bigEndian(head + 20))};
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return size;
}

std::optional<PictureSize> AssetIndex::pictureSize(const std::string& fileName) const {
    fs::path p = pathOf(fileName);
    if (p.empty()) {
        return std::nullopt;
    }
    return readPngSize(p);
}

// The pointer leads into sheets_ and is void after the next load(), which clears that map.
const SheetFrame* AssetIndex::frame(const std::string& sheet, const std::string& frameName) const {
    auto s = sheets_.find(sheet);
    if (s == sheets_.end()) {
        return nullptr;
    }
    auto f = s->second.find(frameName);
    return f == s->second.end() ? nullptr : &f->second;
}

void AssetIndex::loadSheets(Findings& findings) {
    for (const auto& [name, folder] : files_) {
        // Seven characters are the shortest name with a stem before ".plist". The length test must
        // come first, or the subtraction would wrap for short names.
        if (name.size() < 7 || name.compare(name.size() - 6, 6, ".plist") != 0) {
            continue;
        }
        std::string stem = name.substr(0, name.size() - 6);
        pugi::xml_document doc;
        fs::path path = root_ / folder / name;
        if (!doc.load_file(path.c_str())) {
            findings.add("sheets", name, "is no readable property list");
            continue;
        }
        pugi::xml_node top = doc.child("plist").child("dict");
        if (isParticleFile(top)) {
            continue;
        }
        // The entry is made before any frame is read, so hasSheet() is true even for a sheet whose
        // frames are all refused.
        std::map<std::string, SheetFrame>& frames = sheets_[stem];
        std::string texture;
        // In a property list dict each key is followed by its value as the next sibling, so the
        // loop steps from key to key and takes the value from beside it.
        for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
            std::string key = k.text().get();
            pugi::xml_node value = k.next_sibling();
            if (key == "frames") {
                for (pugi::xml_node f = value.child("key"); f; f = f.next_sibling("key")) {
                    SheetFrame frame;
                    frame.sheet = stem;
                    std::string rect;
                    for (pugi::xml_node p = f.next_sibling("dict").child("key"); p;
                         p = p.next_sibling("key")) {
                        if (std::string(p.text().get()) == "frame") {
                            rect = p.next_sibling("string").text().get();
                        }
                    }
                    // A frame without a dict or a "frame" entry arrives with an empty rect and is
                    // refused here as well.
                    if (!parseRect(rect, frame) || frame.width <= 0 || frame.height <= 0) {
                        findings.add("sheets", name,
                                     std::string("frame ") + f.text().get() + " has no usable rectangle '" +
                                         rect + "'");
                        continue;
                    }
                    // emplace() keeps the first rectangle when a frame name comes twice.
                    if (!frames.emplace(f.text().get(), frame).second) {
                        findings.add("sheets", name,
                                     std::string("frame ") + f.text().get() + " listed twice");
                    }
                }
            } else if (key == "metadata") {
                for (pugi::xml_node m = value.child("key"); m; m = m.next_sibling("key")) {
                    if (std::string(m.text().get()) == "textureFileName") {
                        texture = m.next_sibling("string").text().get();
                    }
                }
            }
        }
        // The engine loads "<stem>.png" beside the table; the frames must lie inside it.
        std::string picture = stem + ".png";
        // A table that names no texture is accepted. On a mismatch the check goes on with the
        // stem's picture.
        if (!texture.empty() && texture != picture) {
            findings.add("sheets", name, "names texture " + texture + " but the sheet picture is " + picture);
        }
        std::optional<PictureSize> size = pictureSize(picture);
        if (!size) {
            findings.add("sheets", name, "its picture " + picture + " is missing or no valid PNG");
            continue;
        }
        for (const auto& [frameName, f] : frames) {
            // A frame may touch the edge: x 224 with width 32 fits a picture 256 wide, x 225 does
            // not.
            if (f.x < 0 || f.y < 0 || f.x + f.width > size->width || f.y + f.height > size->height) {
                findings.add("sheets", name, "frame " + frameName + " reaches outside the sheet picture");
            }
        }
    }
}

} // namespace contentcheck
