/*
 * Turns the text of a recipe book into lists of single pictures and sheets of frames, and reports
 * names that clash. The text is cut into lines, sheet blocks with a range in their stem are copied
 * out once per number, ranges within a line are expanded, and each resulting line is then read by
 * its first word. The current folder and the open sheet carry over from line to line, so the order
 * of lines matters. Errors are collected with source and line number while reading goes on. The
 * clash check looks at everything gathered so far, so it belongs after the last parse.
 */
#include "ArtBook.h"

#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// The whole string must be a number in the range of int: "-3" passes, while "", "+3", " 3" and
// "12a" fail. On failure `out` may already have changed, as "12a" leaves 12 in it.
bool toInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Puts n in place of "{v}" and n times K in place of "{v*K}", where v is `var`: with n = 4,
// "{n*3}" becomes 12.
std::string substituteVar(std::string line, char var, int n) {
    const std::string open = std::string("{") + var;
    for (std::size_t pos = line.find(open); pos != std::string::npos; pos = line.find(open, pos)) {
        std::size_t close = line.find('}', pos);
        if (close == std::string::npos) {
            break;
        }
        std::string inner = line.substr(pos + 2, close - pos - 2);
        int value = n;
        int factor = 0;
        if (!inner.empty() && inner[0] == '*' && toInt(inner.substr(1), factor)) {
            value = n * factor;
        } else if (!inner.empty()) {
            // Some other braces that merely start with the same letter, such as "{name}" for 'n',
            // or a factor that is no number. They stay as they are, and the search goes on behind
            // them.
            pos = close;
            continue;
        }
        std::string replacement = std::to_string(value);
        line.replace(pos, close - pos + 1, replacement);
        pos += replacement.size();
    }
    return line;
}

} // namespace

// Splits at spaces and tabs outside quotes. Quotes are dropped and may open in mid-word, so
// text="a b" is the single word text=a b. An unclosed quote runs to the end of the line.
std::vector<std::string> ArtBook::words(const std::string& line) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a word as begun even without characters, so "" gives an empty word while
            // repeated spaces give none.
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) {
                out.push_back(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) {
        out.push_back(current);
    }
    return out;
}

// Expands the first "{a..b}" into one line per number and calls itself for the ranges behind it,
// so two ranges give all their combinations. "x{1..2} {n*10}" becomes "x1 10" and "x2 20". The
// first range fills in each {n} before the second is looked at.
std::vector<std::string> ArtBook::expandRange(const std::string& line) {
    std::size_t open = line.find('{');
    while (open != std::string::npos) {
        std::size_t close = line.find('}', open);
        std::size_t dots = line.find("..", open);
        if (close == std::string::npos) {
            break;
        }
        int from = 0, to = 0;
        // The ".." may belong to later braces, as in "{d} {1..3}", so it counts only when it
        // stands before this closing brace.
        if (dots != std::string::npos && dots < close &&
            toInt(line.substr(open + 1, dots - open - 1), from) &&
            toInt(line.substr(dots + 2, close - dots - 2), to)) {
            std::vector<std::string> out;
            // Both ends are included; when a is greater than b, no line comes out at all.
            for (int n = from; n <= to; ++n) {
                std::string one = line;
                one.replace(open, close - open + 1, std::to_string(n));
                for (const std::string& inner : expandRange(substituteVar(one, 'n', n))) {
                    out.push_back(inner);
                }
            }
            return out;
        }
        open = line.find('{', close);
    }
    return {line};
}

bool ArtBook::parse(const std::string& text, const std::string& source, std::vector<std::string>& errors) {
    std::istringstream in(text);
    std::string readLine;
    int number = 0;
    bool ok = true;
    std::vector<std::string> lines;
    while (std::getline(in, readLine)) {
        if (!readLine.empty() && readLine.back() == '\r') {
            readLine.pop_back();
        }
        lines.push_back(readLine);
    }
    // A sheet whose stem holds "{a..b}" repeats its whole block for d = a..b, with "{d}" and
    // "{d*K}" in the block replaced first (the per-line ranges still work inside).
    std::vector<std::pair<std::string, int>> flat;
    // Each line in `flat` keeps its number in the source text, so an error in a repeated block
    // still points at the line the writer sees.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> w = words(lines[i]);
        int from = 0, to = 0;
        std::size_t open = lines[i].find('{'), dots = lines[i].find(".."), close = lines[i].find('}');
        if (w.size() == 3 && w[0] == "sheet" && open != std::string::npos && dots != std::string::npos &&
            close != std::string::npos && dots < close &&
            toInt(lines[i].substr(open + 1, dots - open - 1), from) &&
            toInt(lines[i].substr(dots + 2, close - dots - 2), to)) {
            std::size_t end = i + 1;
            // Without an "end" line the block reaches the end of the text, which is why the copy
            // loop below also checks lines.size().
            while (end < lines.size() && words(lines[end]) != std::vector<std::string>{"end"}) {
                ++end;
            }
            for (int d = from; d <= to; ++d) {
                std::string head = lines[i];
                head.replace(open, close - open + 1, std::to_string(d));
                flat.push_back({substituteVar(head, 'd', d), static_cast<int>(i + 1)});
                for (std::size_t k = i + 1; k <= end && k < lines.size(); ++k) {
                    flat.push_back({substituteVar(lines[k], 'd', d), static_cast<int>(k + 1)});
                }
            }
            // Stands on the "end" line already copied; the loop's own step then moves past it.
            i = end;
            continue;
        }
        flat.push_back({lines[i], static_cast<int>(i + 1)});
    }
    for (const auto& [raw, lineNumber] : flat) {
        number = lineNumber;
        std::size_t first = raw.find_first_not_of(" \t");
        // Blank lines must not reach parseLine, which takes the first word without checking that
        // there is one.
        if (first == std::string::npos || raw[first] == '#') {
            continue;
        }
        for (const std::string& line : expandRange(raw)) {
            // The call stands before `&& ok` so that it still runs after an earlier failure and
            // later lines report their errors too.
            ok = parseLine(line, source + ":" + std::to_string(number), errors) && ok;
        }
    }
    if (inSheet_) {
        errors.push_back(source + ": sheet '" + sheets_.back().stem + "' has no 'end'");
        // Closes the sheet so that a following parse does not begin inside it.
        inSheet_ = false;
        ok = false;
    }
    return ok;
}

// A known verb in the wrong place or with a wrong word count, such as "frame" outside a sheet or
// "sheet" inside one, matches no branch and ends in the error at the bottom.
bool ArtBook::parseLine(const std::string& line, const std::string& where, std::vector<std::string>& errors) {
    std::vector<std::string> w = words(line);
    const std::string& verb = w[0];
    if (verb == "folder" && w.size() == 2) {
        folder_ = w[1];
        return true;
    }
    if (verb == "sheet" && w.size() == 3 && !inSheet_) {
        sheets_.push_back(SheetRecipe{w[1], w[2], {}});
        inSheet_ = true;
        return true;
    }
    if (verb == "end" && inSheet_) {
        inSheet_ = false;
        return true;
    }
    if ((verb == "pic" && !inSheet_) || (verb == "frame" && inSheet_)) {
        PictureRecipe recipe;
        // The word count is tested first because the sizes are read from w[2] and w[3]. Both sides
        // must lie between 1 and 4096.
        if (w.size() < 5 || !toInt(w[2], recipe.width) || !toInt(w[3], recipe.height) || recipe.width <= 0 ||
            recipe.height <= 0 || recipe.width > 4096 || recipe.height > 4096) {
            errors.push_back(where + ": expected '" + verb + " <name> <w> <h> <shape> [key=value...]'");
            return false;
        }
        recipe.name = w[1];
        recipe.shape = w[4];
        for (std::size_t i = 5; i < w.size(); ++i) {
            std::size_t eq = w[i].find('=');
            // An empty key is refused, but an empty value is allowed. The split is at the first
            // '=', so a value may contain more of them, and a repeated key keeps its last value.
            if (eq == std::string::npos || eq == 0) {
                errors.push_back(where + ": parameter '" + w[i] + "' is not key=value");
                return false;
            }
            recipe.params[w[i].substr(0, eq)] = w[i].substr(eq + 1);
        }
        if (verb == "frame") {
            sheets_.back().frames.push_back(recipe);
        } else if (folder_.empty() && recipe.params.count("folder") == 0) {
            errors.push_back(where + ": 'pic' before any 'folder'");
            return false;
        } else {
            // A "folder" parameter overrides the current folder for this picture only.
            auto folder = recipe.params.find("folder");
            pictures_.push_back(
                PictureFile{folder == recipe.params.end() ? folder_ : folder->second, recipe});
        }
        return true;
    }
    errors.push_back(where + ": cannot read '" + line + "'");
    return false;
}

// Folders play no part here: two pictures with the same name clash even in different folders. The
// maps are sorted, so the report comes in the same order each time.
std::vector<std::string> ArtBook::duplicateNames() const {
    std::map<std::string, int> files;
    // Frame names may repeat across the numbered sheets of one family (texture_stage_1..7): those
    // are loaded one at a time, each dungeon drawing its own version of the same names.
    std::map<std::string, std::set<std::string>> families;
    std::map<std::string, int> perSheet;
    for (const PictureFile& p : pictures_) {
        ++files[p.recipe.name];
    }
    for (const SheetRecipe& s : sheets_) {
        // A sheet takes two file names, while a picture's name is counted as written, extension
        // included.
        ++files[s.stem + ".png"];
        ++files[s.stem + ".plist"];
        std::string family = s.stem;
        // Cutting the trailing digits makes texture_stage_1 and texture_stage_7 one family,
        // "texture_stage_". The cast is needed because isdigit is undefined for negative char
        // values.
        while (!family.empty() && std::isdigit(static_cast<unsigned char>(family.back()))) {
            family.pop_back();
        }
        for (const PictureRecipe& f : s.frames) {
            families[f.name].insert(family);
            ++perSheet[s.stem + "/" + f.name];
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, count] : files) {
        if (count > 1) {
            out.push_back("file " + name);
        }
        if (families.count(name) != 0) {
            out.push_back("frame " + name + " is also a file name");
        }
    }
    for (const auto& [name, set] : families) {
        // A frame name in ui_1 and ui_2 has one family and passes; in ui_1 and shop_1 it has two
        // and is reported.
        if (set.size() > 1) {
            out.push_back("frame " + name + " (in sheets of different families)");
        }
    }
    for (const auto& [key, count] : perSheet) {
        if (count > 1) {
            out.push_back("frame " + key + " twice in one sheet");
        }
    }
    return out;
}

} // namespace artgen
