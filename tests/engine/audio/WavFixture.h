#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {

/// Writes a mono 16-bit PCM WAV file holding a quiet 440 Hz tone of `seconds` at `sampleRate`
/// samples per second, so audio tests and benchmarks have a decodable file of a known length
/// without shipping binaries. Returns false when the file cannot be written.
inline bool writeToneWav(const std::string& path, double seconds, int sampleRate = 44100) {
    const auto frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
        }
    };
    auto tag = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };

    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);                                    // format chunk size
    put(1, 2);                                     // PCM
    put(1, 2);                                     // mono
    put(static_cast<uint32_t>(sampleRate), 4);     // sample rate
    put(static_cast<uint32_t>(sampleRate) * 2, 4); // byte rate
    put(2, 2);                                     // block align
    put(16, 2);                                    // bits per sample
    tag("data");
    put(dataBytes, 4);
    constexpr double kTwoPi = 6.283185307179586;
    for (uint32_t i = 0; i < frames; ++i) {
        double sample = 0.2 * std::sin(kTwoPi * 440.0 * i / sampleRate);
        auto pcm = static_cast<int16_t>(std::lround(sample * 32767.0));
        put(static_cast<uint16_t>(pcm), 2);
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace engine::test
