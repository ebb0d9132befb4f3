/*
 * Keeps a process-wide list of named writers and runs them in order to fill one JSON object.
 * Lookup is a linear search by name, which keeps names unique and preserves the order of first
 * registration. writeAll works on a copy of the list and writes each key itself before calling the
 * section's writer.
 */
#include "engine/core/DumpSections.h"

#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Section {
    std::string name;
    DumpSections::Writer writer;
};

// A function-local static is built on first use, so sections can be added even during static
// initialisation of other files.
std::vector<Section>& sections() {
    static std::vector<Section> all;
    return all;
}

auto findSection(const std::string& name) {
    return std::find_if(sections().begin(), sections().end(),
                        [&](const Section& s) { return s.name == name; });
}

} // namespace

void DumpSections::add(const std::string& name, Writer writer) {
    if (name.empty() || !writer) {
        ENGINE_LOG_WARN("dump", "a dump section needs a name and a writer");
        return;
    }
    auto it = findSection(name);
    if (it != sections().end()) {
        it->writer = std::move(writer);
        return;
    }
    sections().push_back(Section{name, std::move(writer)});
}

void DumpSections::remove(const std::string& name) {
    auto it = findSection(name);
    if (it != sections().end()) {
        sections().erase(it);
    }
}

void DumpSections::clear() {
    sections().clear();
}

bool DumpSections::has(const std::string& name) {
    return findSection(name) != sections().end();
}

void DumpSections::writeAll(JsonWriter& writer) {
    // Copy: a writer may add or remove sections.
    std::vector<Section> snapshot = sections();
    for (const Section& section : snapshot) {
        writer.key(section.name);
        // A writer that throws a std::exception is logged, and the loop goes on with the next
        // section.
        try {
            section.writer(writer);
        } catch (const std::exception& e) {
            ENGINE_LOG_ERROR("dump", "dump section %s failed: %s", section.name.c_str(), e.what());
        }
    }
}

} // namespace engine
