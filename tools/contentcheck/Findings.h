#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace contentcheck {

/// One fault of the asset pack: the check that found it, the file or name it concerns and what is
/// wrong, printed as one line "<section>: <where>: <message>".
struct Finding {
    std::string section;
    std::string where;
    std::string message;
};

/// The findings of a run, in the order the checks report them.
class Findings {
public:
    void add(const std::string& section, const std::string& where, const std::string& message);
    const std::vector<Finding>& all() const { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    /// Findings of one section only.
    std::vector<Finding> of(const std::string& section) const;
    /// Writes one line per finding.
    void print(std::ostream& out) const;
    static std::string line(const Finding& f);

private:
    std::vector<Finding> items_;
};

} // namespace contentcheck
