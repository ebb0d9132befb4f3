/*
 * Keeps the generator and the replacement source in function-local statics, created on first use.
 * next() prefers the replacement, so seed() has no visible effect while one is installed.
 */
#include "game/app/RandomSource.h"

#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

std::function<uint32_t()>& override() {
    static std::function<uint32_t()> source;
    return source;
}

} // namespace

uint32_t RandomSource::next() {
    if (override()) {
        return override()();
    }
    return static_cast<uint32_t>(generator()());
}

void RandomSource::seed(uint32_t value) {
    generator().seed(value);
}

void RandomSource::setSource(std::function<uint32_t()> source) {
    override() = std::move(source);
}
