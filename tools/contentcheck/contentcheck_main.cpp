// contentcheck: checks the built asset pack; one line per finding, exit status 1 on any finding.
#include "ContentChecker.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: contentcheck --assets DIR [--only SECTION]... [--verbose]\n"
                 "sections: names maps walk strings fonts sheets\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string assets;
    std::set<std::string> only;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option counts only when a value follows it; a trailing --assets or --only matches no
        // branch and ends in usage(). The ++i consumes the value, so the loop does not read it as
        // an option.
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only.insert(argv[++i]);
        } else if (arg == "--verbose") {
            verbose = true;
        } else {
            return usage();
        }
    }
    if (assets.empty()) {
        return usage();
    }
    // Names are checked before the run, so a misspelt section ends with status 2 before any check
    // starts; without --only the loop has nothing to reject.
    for (const std::string& s : only) {
        const auto& all = contentcheck::ContentChecker::sections();
        if (std::find(all.begin(), all.end(), s) == all.end()) {
            return usage();
        }
    }
    std::vector<std::string> notes;
    contentcheck::Findings findings =
        contentcheck::ContentChecker().run(assets, only, verbose ? &notes : nullptr);
    for (const std::string& n : notes) {
        std::cout << "note: " << n << "\n";
    }
    findings.print(std::cout);
    // Status 1 means findings and 2 a bad command line, so a script can tell them apart.
    if (!findings.empty()) {
        std::cout << findings.size() << " finding(s)\n";
        return 1;
    }
    std::cout << "contentcheck: the asset pack passes\n";
    return 0;
}
