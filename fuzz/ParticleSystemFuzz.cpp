// Writes the input as a particle file, makes a particle system of it and runs and draws two seconds.
#include "engine/core/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzing::writeScratchFile("fuzz_particles.plist", data, size);
    engine::ParticleSystem* system = engine::ParticleSystem::create(path);
    if (!system) {
        return 0;
    }
    system->retain();
    system->setSeed(1);
    engine::NullRenderer renderer;
    constexpr int kFrames = 120;
    for (int frame = 0; frame < kFrames; ++frame) {
        system->update(1.0f / 60.0f);
        system->visit(renderer, engine::AffineTransform::identity());
    }
    system->release();
    engine::AutoreleasePool::instance().drain(); // as the end of a frame would
    return 0;
}
