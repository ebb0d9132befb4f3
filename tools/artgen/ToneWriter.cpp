/*
 * Makes sounds from short text recipes: parse reads the recipe lines, samples picks the tune or
 * the effect synthesiser, and wav puts a header in front of the result. Both synthesisers work
 * sample by sample from the index with the same square and triangle waves and the same scale.
 * Names are hashed into seeds for the melody and the noise, so a recipe gives the same bytes each
 * time. The sample format is chosen by the music flag in samples and again in wav, and the two
 * must agree.
 */
#include "ToneWriter.h"

#include "PictureRecipe.h"

#include <algorithm>
#include <sstream>

namespace artgen {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Lowest byte first, as RIFF wants: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A four-letter chunk name of the RIFF header. Byte by byte: GCC 12 warns (falsely) about an
// initializer-list insert into the still empty vector when optimising.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// Square wave of a frequency at a sample index, -1 or +1.
int square(long long index, int frequency, int rate) {
    if (frequency <= 0) {
        return 0;
    }
    // Counts the half periods passed so far; even ones are high, odd ones low. Multiplying before
    // dividing keeps the precision: 440 Hz at 22050 gives 22000 / 22050 = 0 at index 25 and 22880
    // / 22050 = 1 at index 26, where the wave flips.
    long long phase = (index * frequency * 2 / rate) % 2;
    return phase == 0 ? 1 : -1;
}

// Triangle wave in -256..256.
int triangle(long long index, int frequency, int rate) {
    if (frequency <= 0) {
        return 0;
    }
    // The finer unit keeps high notes in tune, where a period in whole samples would be too
    // coarse. The position climbs from -256 at 0 to 256 at 512 and falls back to -255 at 1023.
    long long period = rate * 1024LL / frequency;            // in 1/1024 samples
    long long pos = (index * 1024 % period) * 1024 / period; // 0..1023
    return static_cast<int>(pos < 512 ? pos - 256 : 768 - pos);
}

// Frequencies of a pentatonic scale over two octaves from a base, in Hz.
int scaleNote(int base, int step) {
    // Ratios to the base in thousandths. Step 7 from 440 is octave 1, note 2: 440 * 1250 / 1000 =
    // 550, doubled to 1100. Steps must not be negative.
    static const int kRatio[] = {1000, 1125, 1250, 1500, 1667};
    int octave = step / 5;
    return base * kRatio[step % 5] / 1000 * (1 << octave);
}

std::vector<std::uint8_t> music(const SoundRecipe& recipe) {
    int rate = ToneWriter::kMusicRate;
    long long total = static_cast<long long>(recipe.seconds * rate);
    // For music the kind has no effect beyond this hash: another kind gives another tempo and
    // melody.
    std::uint32_t seed = stableHash(recipe.name + recipe.kind);
    int beatSamples = rate * (16 + static_cast<int>(seed % 12)) / 100; // 0.16..0.27 s a note
    std::vector<int> melody(16);
    // The low bit is set because this xorshift generator would stay at zero for ever if it started
    // there.
    std::uint32_t s = seed | 1;
    for (int& n : melody) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Ten steps are the two octaves of the scale.
        n = static_cast<int>(s % 10);
    }
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(total));
    for (long long i = 0; i < total; ++i) {
        long long beat = i / beatSamples;
        int note = scaleNote(recipe.pitch, melody[static_cast<std::size_t>(beat % 16)]);
        // The bass starts two octaves lower and changes every fourth beat: beats 4 to 7 all use
        // melody entry 4. The final % 5 keeps it within one octave.
        int bass = scaleNote(recipe.pitch / 4, melody[static_cast<std::size_t>((beat / 4) * 4 % 16)] % 5);
        long long inBeat = i % beatSamples;
        int envelope = static_cast<int>(std::max(0LL, 64 - inBeat * 64 / beatSamples)); // 64 -> 0
        // The melody reaches at most 10 + 21 = 31 and the bass 256 / 12 = 21, so the sum stays
        // within 52 of the centre.
        int value = square(i, note, rate) * (10 + envelope / 3) + triangle(i, bass, rate) / 12;
        // Fade the last half second so a file that ends does not click.
        long long left = total - i;
        if (left < rate / 2) {
            value = static_cast<int>(value * left / (rate / 2));
        }
        // Eight-bit WAV samples are unsigned, with silence at 128.
        out.push_back(static_cast<std::uint8_t>(std::clamp(128 + value, 0, 255)));
    }
    return out;
}

std::vector<std::uint8_t> effect(const SoundRecipe& recipe) {
    int rate = ToneWriter::kEffectRate;
    // At least one sample, because total is a divisor below.
    long long total = std::max(1LL, static_cast<long long>(recipe.seconds * rate));
    std::vector<std::uint8_t> out;
    std::uint32_t noise = stableHash(recipe.name) | 1;
    for (long long i = 0; i < total; ++i) {
        long long remain = total - i;
        // The volume falls in a straight line from 9000 towards zero, so an effect ends quietly.
        int amp = static_cast<int>(9000 * remain / total);
        int value = 0;
        if (recipe.kind == "rise" || recipe.kind == "fall") {
            // Rise goes from the pitch towards twice the pitch, fall from twice the pitch down
            // towards it.
            long long f = recipe.kind == "rise" ? recipe.pitch + recipe.pitch * i / total
                                                : 2 * recipe.pitch - recipe.pitch * i / total;
            value = square(i, static_cast<int>(f), rate) * amp;
        } else if (recipe.kind == "noise") {
            // The generator state carries over from sample to sample; the value is brought into
            // -1000..1000 and then scaled by the volume.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            value = static_cast<int>(noise % 2001) - 1000;
            value = value * amp / 1000;
        } else if (recipe.kind == "chord") {
            // The three parts play scale steps 0 and 2, then 2 and 4, then 4 and 6. Two square
            // waves add up to at most 2, hence the division by 2.
            int part = static_cast<int>(i * 3 / total); // three rising notes
            value = (square(i, scaleNote(recipe.pitch, part * 2), rate) +
                     square(i, scaleNote(recipe.pitch, part * 2 + 2), rate)) *
                    amp / 2;
        } else { // blip
            // A kind that matches none of the names above also ends up here, since parse does not
            // check the kind.
            value = triangle(i, recipe.pitch, rate) * amp / 256;
        }
        // The cast to unsigned keeps the bit pattern of a negative sample, which put16 then splits
        // into bytes.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32000, 32000))));
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> ToneWriter::samples(const SoundRecipe& recipe) {
    return recipe.music ? music(recipe) : effect(recipe);
}

std::vector<std::uint8_t> ToneWriter::wav(const SoundRecipe& recipe) {
    std::vector<std::uint8_t> data = samples(recipe);
    int rate = recipe.music ? kMusicRate : kEffectRate;
    int bits = recipe.music ? 8 : 16;
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    put32(out, static_cast<std::uint32_t>(36 + data.size()));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample: an effect has 22050 * 16 / 8 = 44100 and 2, music
    // 11025 and 1.
    put32(out, static_cast<std::uint32_t>(rate * bits / 8));
    put16(out, static_cast<std::uint16_t>(bits / 8));
    put16(out, static_cast<std::uint16_t>(bits));
    putTag(out, "data");
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<SoundRecipe> ToneWriter::parse(const std::string& text, std::vector<std::string>& errors) {
    std::vector<SoundRecipe> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string head;
        // Blank lines and comments are skipped but still counted, so the reported number matches
        // the text.
        if (!(words >> head) || head[0] == '#') {
            continue;
        }
        SoundRecipe recipe;
        recipe.music = head == "bgm";
        // A bad line is reported and left out, and reading goes on, so one run shows all bad
        // lines. Words after the pitch are ignored. The name is a single file name, hence no
        // slash.
        if ((head != "bgm" && head != "se") ||
            !(words >> recipe.name >> recipe.seconds >> recipe.kind >> recipe.pitch) || recipe.seconds <= 0 ||
            recipe.seconds > 600 || recipe.pitch <= 0 || recipe.name.find('/') != std::string::npos) {
            errors.push_back("line " + std::to_string(number) +
                             ": expected 'bgm|se <name> <seconds> <kind> <pitch>'");
            continue;
        }
        out.push_back(recipe);
    }
    return out;
}

} // namespace artgen
