// contentcheck: checks the built asset pack; one line per finding, exit status 1 on any finding.
#include "ContentChecker.h"
#include "TmxMap.h"
#include "WalkSimulator.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: contentcheck --assets DIR [--only SECTION]... [--verbose]\n"
                 "       contentcheck --trace MAP.tmx   (prints the simulated walk frame by frame)\n"
                 "sections: names maps walk strings fonts sheets\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string assets, trace;
    std::set<std::string> only;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only.insert(argv[++i]);
        } else if (arg == "--trace" && i + 1 < argc) {
            trace = argv[++i];
        } else if (arg == "--verbose") {
            verbose = true;
        } else {
            return usage();
        }
    }
    if (!trace.empty()) {
        contentcheck::TmxMap map;
        if (!map.load(trace)) {
            std::cerr << trace << ": " << (map.errors().empty() ? "unreadable" : map.errors().front())
                      << "\n";
            return 1;
        }
        std::vector<std::string> lines;
        contentcheck::WalkResult r = contentcheck::WalkSimulator().run(map, &lines);
        for (const std::string& l : lines) {
            std::cout << l << "\n";
        }
        std::cout << (r.reachedExit ? "Exit reached" : r.problem) << " after " << r.frames << " frames\n";
        return r.reachedExit ? 0 : 1;
    }
    if (assets.empty()) {
        return usage();
    }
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
    if (!findings.empty()) {
        std::cout << findings.size() << " finding(s)\n";
        return 1;
    }
    std::cout << "contentcheck: the asset pack passes\n";
    return 0;
}
