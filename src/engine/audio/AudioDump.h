#pragma once

namespace engine {

class AudioEngine;
class JsonWriter;

/// Writes the audio state as one JSON object value: music file, looping, playing, paused, both
/// volumes, the backend's name and every effect played so far, in order. The caller writes the key
/// ("audio") first. The instance form uses AudioEngine::getInstance().
void writeAudioDump(const AudioEngine& audio, JsonWriter& writer);
void writeAudioDump(JsonWriter& writer);

} // namespace engine
