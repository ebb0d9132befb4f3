/*
 * Finds the font that the labels would use on this machine and reports the characters that neither
 * it nor the fallback face can draw. resolve() reads the font map and hands its text to
 * resolveFromText(), which sets face_, faceIndex_ and fallback_. check() works from these three,
 * so it must come after a successful resolve; with no face it does nothing. Texts are decoded from
 * UTF-8 to code points for the glyph lookup, and encode() turns a code point back into text for
 * the finding.
 */
#include "FontCoverage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <map>
#include <set>
#include <sstream>

namespace contentcheck {

namespace {

const char* const kSection = "fonts";

// The label code's own candidates after the map file's, and its last-resort list.
const std::vector<std::string> kBuiltIn = {"/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf",
                                           "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf",
                                           "/usr/share/fonts/opentype/unifont/unifont_jp.otf"};
// The order decides which face becomes the fallback. Some paths are in kBuiltIn too, which is why
// the choice must leave out the label's own face.
const std::vector<std::string> kLastResort = {"/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf",
                                              "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                              "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                              "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
                                              "/usr/share/fonts/opentype/unifont/unifont_jp.otf",
                                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// A text of blanks only gives the empty string. The carriage return is in the set so that font
// maps with Windows line ends read the same.
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// With the error code, a path that cannot be examined counts as not installed instead of throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Four digits are the minimum, not the limit: U+0041, U+3042, U+1F600.
std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

// The reverse of decode(): U+3042 becomes the bytes E3 81 82, with the top 4 bits in the first
// byte and 6 bits in each of the others.
std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

// The lead byte tells how many bytes follow and gives the top bits; each following byte adds 6. E3
// 81 82 runs through 3, 0xC1 and 0x3042. Characters are appended to out, and on failure those read
// before the fault stay in it.
bool FontCoverage::decode(const std::string& text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, cannot start a character.
            return false;
        }
        // i + extra is the index of the character's last byte, so a text cut off in the middle is
        // refused before the loop reads past its end.
        if (extra > 0 && i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (n & 0x3F);
        }
        out.push_back(c);
        i += extra + 1;
    }
    return true;
}

// A font map that cannot be read is a finding but no stop: the empty text leads on to the built-in
// paths.
bool FontCoverage::resolve(const std::filesystem::path& assetRoot, Findings& findings) {
    std::ifstream in(assetRoot / "Fonts" / "fontmap.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in) {
        findings.add(kSection, "Fonts/fontmap.txt", "is missing; only the built-in fonts remain");
    }
    return resolveFromText(s.str(), findings);
}

// Candidates from the map come before the built-in ones, in the order they are written, and the
// first installed one becomes the label face.
bool FontCoverage::resolveFromText(const std::string& fontMap, Findings& findings) {
    std::vector<std::pair<std::string, int>> candidates;
    std::istringstream in(fontMap);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        std::size_t eq = line.find('=');
        // Only lines for the label font count. If there are several, their candidates join one
        // list in file order.
        if (line.empty() || line[0] == '#' || eq == std::string::npos ||
            trim(line.substr(0, eq)) != kLabelFont) {
            continue;
        }
        // "/a/x.ttc#2 | /b/y.ttf" gives face 2 of the first file, then face 0 of the second.
        std::istringstream rest(line.substr(eq + 1));
        std::string candidate;
        while (std::getline(rest, candidate, '|')) {
            candidate = trim(candidate);
            int index = 0;
            // The last '#' splits off the face index, so an earlier one may belong to the path.
            // Text that is no number gives index 0.
            std::size_t hash = candidate.find_last_of('#');
            if (hash != std::string::npos) {
                index = std::atoi(candidate.c_str() + hash + 1);
                candidate = trim(candidate.substr(0, hash));
            }
            // Only absolute paths are taken; other names in the map are passed over without a
            // finding.
            if (!candidate.empty() && candidate[0] == '/') {
                candidates.push_back({candidate, index});
            }
        }
    }
    for (const std::string& path : kBuiltIn) {
        candidates.push_back({path, 0});
    }
    face_.clear();
    for (const auto& [path, index] : candidates) {
        if (exists(path)) {
            face_ = path;
            faceIndex_ = index;
            break;
        }
    }
    fallback_.clear();
    // As the engine's labels do: the first installed last-resort face other than the label's own.
    for (const std::string& path : kLastResort) {
        // The fallback is opened at face 0, so a file is the label's own face only if that index
        // is 0 too. A label on face 1 of a collection may fall back on face 0 of the same file.
        if (exists(path) && !(path == face_ && faceIndex_ == 0)) {
            fallback_ = path;
            break;
        }
    }
    if (face_.empty()) {
        findings.add(kSection, kLabelFont, "no installed font answers the font map or the built-in names");
        return false;
    }
    return true;
}

std::vector<CoveredText> FontCoverage::fixedTexts() {
    std::string ascii, wide, kana;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        ascii += encode(c);
    }
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
        wide += encode(c);
    }
    // The kana ranges hold 83 hiragana and 86 katakana. The long vowel mark lies outside both and
    // is added by hand below.
    for (char32_t c = 0x3041; c <= 0x3093; ++c) {
        kana += encode(c);
    }
    for (char32_t c = 0x30A1; c <= 0x30F6; ++c) {
        kana += encode(c);
    }
    return {{"ASCII", ascii},
            {"full-width ASCII", wide},
            {"kana", kana + "ー"},
            {"marks", "▼★☆▶→／【】「」※\u3000%0123456789"},
            {"screen texts", "Now Loading Miss The End"}};
}

// Looks up each distinct character once, however many texts use it. The findings come out in code
// point order, each naming the first text that needs the character.
void FontCoverage::check(const std::vector<CoveredText>& texts, Findings& findings) const {
    if (face_.empty()) {
        return;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        findings.add(kSection, face_, "the font engine does not start");
        return;
    }
    FT_Face face = nullptr, fallback = nullptr;
    if (FT_New_Face(library, face_.c_str(), faceIndex_, &face) != 0) {
        findings.add(kSection, face_, "cannot be opened as a font");
        FT_Done_FreeType(library);
        return;
    }
    // A fallback that does not open gives no finding; the null pointer just leaves it out of the
    // lookup.
    if (!fallback_.empty()) {
        FT_New_Face(library, fallback_.c_str(), 0, &fallback);
    }
    std::map<char32_t, std::string> missing; // character -> first text needing it
    std::set<char32_t> covered;
    for (const CoveredText& t : texts) {
        std::vector<char32_t> chars;
        if (!decode(t.text, chars)) {
            findings.add(kSection, t.source, "is not valid UTF-8");
            // A text with broken UTF-8 is dropped whole, including the characters decoded before
            // the fault.
            continue;
        }
        for (char32_t c : chars) {
            // Control characters such as line breaks are never drawn and need no glyph.
            if (c < 0x20 || c == 0x7F || covered.count(c) != 0 || missing.count(c) != 0) {
                continue;
            }
            // FreeType returns index 0 for a character the face does not map. One of the two faces
            // is enough.
            bool ok = FT_Get_Char_Index(face, c) != 0 ||
                      (fallback != nullptr && FT_Get_Char_Index(fallback, c) != 0);
            if (ok) {
                covered.insert(c);
            } else {
                missing[c] = t.source;
            }
        }
    }
    for (const auto& [c, source] : missing) {
        findings.add(kSection, hex(c) + " '" + encode(c) + "'",
                     "has no glyph in " + face_ + (fallback_.empty() ? "" : " or " + fallback_) +
                         " (first in " + source + ")");
    }
    // The faces are released before the library, since closing the library would destroy them and
    // leave these pointers dangling.
    if (fallback != nullptr) {
        FT_Done_Face(fallback);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

} // namespace contentcheck
