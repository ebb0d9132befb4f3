#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

/// One sound to make: music (a looping tune of a given length) or a short effect.
struct SoundRecipe {
    std::string name;     // file name, e.g. "title.mp3"
    bool music = false;   // BGM folder and the tune synthesiser, else SE and an effect
    double seconds = 1.0; // length
    std::string kind;     // effect: blip, rise, fall, noise, chord; music: the tune's mood seed
    int pitch = 440;      // base frequency in Hz
};

/// Synthesises placeholder audio as PCM WAV data. The files keep the ".mp3" names the game asks
/// for: the mixer recognises the RIFF header whatever the extension, so no encoder is needed.
/// Integer phase arithmetic only, so every build writes the same bytes.
class ToneWriter {
public:
    static constexpr int kMusicRate = 11025;  // mono, 8-bit: a few minutes of tunes stay small
    static constexpr int kEffectRate = 22050; // mono, 16-bit

    /// The samples of a sound, in the rate and width of its kind (8-bit unsigned or 16-bit signed, little
    /// endian).
    static std::vector<std::uint8_t> samples(const SoundRecipe& recipe);
    /// A complete RIFF/WAVE file for the sound.
    static std::vector<std::uint8_t> wav(const SoundRecipe& recipe);
    /// Reads "bgm|se <name> <seconds> <kind> <pitch>" lines ("#" comments); errors name the line.
    static std::vector<SoundRecipe> parse(const std::string& text, std::vector<std::string>& errors);
};

} // namespace artgen
