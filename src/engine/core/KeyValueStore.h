#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// The game's small settings store: typed values by key, kept in one text file in the writable
/// folder ("settings.kv"), loaded at first use.
///
/// - Types: int, 64-bit int, float, bool, string. A get with the wrong type returns the default
///   (logged), except that a stored int reads as a 64-bit int (older saves kept 32-bit values).
///   A set replaces the value and its type.
/// - Numbers are written in the C locale in their shortest exact form, so 0.3f reads back as 0.3f.
/// - set... changes memory only; flush() writes the file when something changed since the last
///   write, through a temporary file, fsync and rename, so a crash leaves the old file or the new one.
///   A failed flush returns false (logged) and keeps the values in memory for the next try.
/// - A missing file is an empty store. A file that cannot be parsed gives an empty store and is kept
///   beside it as "settings.kv.broken" (never overwritten by a later flush).
/// - Empty keys, keys or strings with a NUL byte and non-finite floats are refused (logged).
/// Main thread only.
class KeyValueStore {
public:
    static KeyValueStore* getInstance();
    /// Forget the instance; the next getInstance() loads the file again (tests start clean with this).
    static void destroyInstance();

    static constexpr const char* kFileName = "settings.kv";

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0);
    void setInt64ForKey(const std::string& key, int64_t value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    void setFloatForKey(const std::string& key, float value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    /// Write the file if anything changed since it was last written or read. True when the file now
    /// holds every value (also when there was nothing to write).
    bool flush();

    /// Test hook: drop what is in memory (flushed or not) and read the file again.
    void reloadFromDisk();

    /// The file the store reads and writes: the writable folder's settings.kv unless set.
    std::string filePath() const;
    /// Use another file (tests); the store is reloaded from it at the next access.
    void setFilePath(const std::string& path);

    /// How many times flush() has written the file (benchmarks check that idle flushes write nothing).
    long writeCount() const { return writeCount_; }

private:
    using Value = std::variant<int32_t, int64_t, float, bool, std::string>;

    KeyValueStore() = default;

    void ensureLoaded();
    void load();
    bool acceptKey(const std::string& key) const;
    void put(const std::string& key, Value value);
    const Value* find(const std::string& key);
    void logWrongType(const std::string& key, const char* wanted) const;

    std::string serialize() const;
    bool parse(const std::string& text, std::map<std::string, Value>& into) const;
    void keepBrokenFile(const std::string& path) const;

    std::map<std::string, Value> values_;
    std::string filePath_;
    bool loaded_ = false;
    bool dirty_ = false;
    long writeCount_ = 0;
};

} // namespace engine
