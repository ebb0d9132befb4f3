/*
 * Reads the audio engine through its const getters and streams the answers as one JSON object,
 * with the two effect lists as nested arrays. The overload without an engine makes the shared
 * instance if none exists yet, so it then reports a silent recording backend.
 */
#include "engine/audio/AudioDump.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/JsonWriter.h"

namespace engine {

void writeAudioDump(const AudioEngine& audio, JsonWriter& writer) {
    writer.beginObject();
    writer.field("backend", audio.backend() ? audio.backend()->name() : "none");
    writer.field("musicFile", audio.musicFile());
    writer.field("looping", audio.isMusicLooping());
    writer.field("playing", audio.isBackgroundMusicPlaying());
    writer.field("paused", audio.isMusicPaused());
    writer.field("musicVolume", audio.getBackgroundMusicVolume());
    writer.field("effectsVolume", audio.getEffectsVolume());
    writer.key("effectsPlayed");
    writer.beginArray();
    for (const std::string& file : audio.effectsPlayed()) {
        writer.value(file);
    }
    writer.endArray();
    writer.key("effectFrames");
    writer.beginArray();
    for (uint64_t frame : audio.effectFrames()) {
        // The cast gives the writer one fixed integer type, since uint64_t is unsigned long on
        // some platforms and unsigned long long on others.
        writer.value(static_cast<unsigned long long>(frame));
    }
    writer.endArray();
    writer.endObject();
}

void writeAudioDump(JsonWriter& writer) {
    writeAudioDump(*AudioEngine::getInstance(), writer);
}

} // namespace engine
