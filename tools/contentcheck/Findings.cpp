/*
 * Keeps the findings in the order they were added and filters or prints them without changing that
 * order.
 */
#include "Findings.h"

namespace contentcheck {

void Findings::add(const std::string& section, const std::string& where, const std::string& message) {
    items_.push_back(Finding{section, where, message});
}

// Returns copies, so the caller may add to another Findings, or this one, while looping over them.
std::vector<Finding> Findings::of(const std::string& section) const {
    std::vector<Finding> out;
    for (const Finding& f : items_) {
        if (f.section == section) {
            out.push_back(f);
        }
    }
    return out;
}

std::string Findings::line(const Finding& f) {
    return f.section + ": " + f.where + ": " + f.message;
}

void Findings::print(std::ostream& out) const {
    for (const Finding& f : items_) {
        out << line(f) << "\n";
    }
}

} // namespace contentcheck
