/*
 * Chooses an installed font file for a requested name by walking an ordered candidate list and
 * taking the first file that exists. The list joins the entries of a text map, read on the first
 * lookup, with candidates compiled in here, so a missing or partly bad map still leaves something
 * to try. Nothing about installed files is remembered: the disk is checked on each lookup, and
 * only the logging is limited to once per name.
 */
#include "engine/render/FontMap.h"

#include "engine/core/FileUtils.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace engine {

namespace {
constexpr const char* kTag = "font";

const char* const kDotGothic = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";
const char* const kMisaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
const char* const kUnifont = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";
const char* const kVlGothic = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
const char* const kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* const kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string trim(const std::string& s) {
    // Carriage returns count as blanks, so a map with Windows line ends parses the same way. A
    // string of blanks only gives "".
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a font file passes, while a folder or a missing
    // path does not.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The list is never empty, since the last three are added for any name. A path may appear twice,
// which is harmless because resolve() stops at the first that exists.
std::vector<FontFace> builtIn(const std::string& name) {
    std::vector<FontFace> list;
    if (name == "PixelMplus12-Bold.ttf") {
        list = {{kDotGothic, 0}, {kMisaki, 0}, {kUnifont, 0}};
    } else if (name == "font_1_kokumr_1.00_rls.ttf" || name == "Arial Rounded MT Bold") {
        list = {{kVlGothic, 0}, {kNotoCjk, 0}};
    }
    list.push_back({kDotGothic, 0});
    list.push_back({kIpaGothic, 0});
    list.push_back({kDejaVu, 0});
    return list;
}
} // namespace

FontMap* FontMap::getInstance() {
    auto& slot = instanceSlot<FontMap>();
    if (!slot) {
        slot.reset(new FontMap());
    }
    return slot.get();
}

void FontMap::destroyInstance() {
    instanceSlot<FontMap>().reset();
}

void FontMap::loadFromText(const std::string& text) {
    entries_.clear();
    // Marks the map as loaded even when the text came straight from a caller; otherwise the next
    // lookup would replace it with the file.
    loaded_ = true;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string trimmed = trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // Only the first '=' splits the line, so a path may itself contain one.
        size_t eq = trimmed.find('=');
        if (eq == std::string::npos || trim(trimmed.substr(0, eq)).empty()) {
            ENGINE_LOG_WARN(kTag, "font map line %d has no 'name = paths'; skipped", number);
            continue;
        }
        std::string name = trim(trimmed.substr(0, eq));
        // A name given on several lines collects the candidates of them all, in file order.
        std::vector<FontFace>& faces = entries_[name];
        std::istringstream rest(trimmed.substr(eq + 1));
        std::string candidate;
        while (std::getline(rest, candidate, '|')) {
            candidate = trim(candidate);
            if (candidate.empty()) {
                continue;
            }
            FontFace face{candidate, 0};
            // "/f/a.ttc#2" becomes path "/f/a.ttc" with face 2. In "/f/a#b.ttf" the text after '#'
            // is not a number, so the whole string stays the path with face 0. The size test
            // catches a bare trailing '#', which strtol would otherwise read as 0.
            size_t hash = candidate.find_last_of('#');
            if (hash != std::string::npos) {
                char* end = nullptr;
                long index = std::strtol(candidate.c_str() + hash + 1, &end, 10);
                if (end && *end == '\0' && index >= 0 && hash + 1 < candidate.size()) {
                    face = {trim(candidate.substr(0, hash)), int(index)};
                }
            }
            // Candidates are checked on disk directly, not through the search folders, so a
            // relative path would depend on the working directory.
            if (face.path.empty() || face.path[0] != '/') {
                ENGINE_LOG_WARN(kTag, "font map line %d: '%s' is not an absolute path; skipped", number,
                                candidate.c_str());
                continue;
            }
            faces.push_back(face);
        }
    }
}

void FontMap::loadIfNeeded() {
    if (loaded_) {
        return;
    }
    // Set before the search, so a missing or unreadable map is not looked for again until
    // reload().
    loaded_ = true;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename("Fonts/fontmap.txt");
    if (path.empty()) {
        path = files->fullPathForFilename("fontmap.txt");
    }
    if (path.empty()) {
        return; // built-in candidates only
    }
    std::optional<std::vector<uint8_t>> bytes = files->readFile(path);
    if (bytes) {
        loadFromText(std::string(bytes->begin(), bytes->end()));
    }
}

std::vector<FontFace> FontMap::candidates(const std::string& name) {
    loadIfNeeded();
    std::vector<FontFace> list;
    if (auto it = entries_.find(name); it != entries_.end()) {
        list = it->second;
    }
    for (const FontFace& face : builtIn(name)) {
        list.push_back(face);
    }
    return list;
}

std::optional<FontFace> FontMap::resolve(const std::string& name) {
    for (const FontFace& face : candidates(name)) {
        if (fileExists(face.path)) {
            // Success and failure share this set, so a name first logged as missing stays silent
            // if a font turns up later.
            if (logged_.insert(name).second) {
                ENGINE_LOG_INFO(kTag, "font '%s' -> %s#%d", name.c_str(), face.path.c_str(), face.face);
            }
            return face;
        }
    }
    if (logged_.insert(name).second) {
        ENGINE_LOG_WARN(kTag, "no installed font for '%s'", name.c_str());
    }
    return std::nullopt;
}

std::optional<FontFace> FontMap::fallbackFace(const FontFace& inUse) {
    for (const char* path : {kDotGothic, kIpaGothic, kNotoCjk, kVlGothic, kUnifont, kDejaVu}) {
        // Equality covers path and index, so a label using face 2 of a collection can still fall
        // back to face 0 of the same file.
        FontFace candidate{path, 0};
        // A fallback equal to the face in use would add nothing it lacks.
        if (!(candidate == inUse) && fileExists(path)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace engine
