#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// Finds and reads the game's files and owns the writable folder.
///
/// Lookup: a name is tried under each search path in order (relative paths are under the asset root),
/// then under the asset root itself; the first existing file wins; "" when none. A found path is always
/// absolute (made so against the working folder when the root is relative), and an existing absolute
/// path is returned as it is, so a path the lookup gave back is never looked up under a folder again.
/// Results are cached until the search paths change. Main thread only.
class FileUtils {
public:
    static FileUtils* getInstance();
    /// Forget the instance and every setting (tests start clean with this).
    static void destroyInstance();

    void setAssetRoot(const std::string& dir);
    const std::string& assetRoot() const { return assetRoot_; }

    /// Append a folder to the search paths; a folder that does not exist is added all the same.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    /// A number that changes whenever the asset root or the search paths change, also across a
    /// destroyInstance(): what was resolved under an earlier number may resolve otherwise now.
    unsigned searchVersion() const { return searchVersion_; }

    /// Full path of a file found through the search paths, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    /// Resolve `name` next to the file `relativeTo` first, then through the search paths by bare name.
    std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeTo) const;
    bool isFileExist(const std::string& nameOrPath) const;

    /// The file's text, "" when missing (logged once per name).
    std::string getStringFromFile(const std::string& nameOrPath) const;
    /// The file's bytes, empty when missing.
    std::vector<uint8_t> getDataFromFile(const std::string& nameOrPath) const;
    /// The file's bytes, or nullopt when it is missing or unreadable (tells missing from empty).
    std::optional<std::vector<uint8_t>> readFile(const std::string& nameOrPath) const;

    /// The lower-case extension with its dot (".plist"), "" when none.
    static std::string lowerExtension(const std::string& path);

    /// The writable folder; always ends in '/', created when missing. Unless set, it is
    /// $PREFIX_DATA_DIR, else $XDG_DATA_HOME/<data folder>, else ~/.local/share/<data folder>, with
    /// the prefix and the folder's name from AppIdentity::current().
    std::string getWritablePath() const;
    /// Use `dir` as the writable folder (the runner's --data; tests pass a temporary folder).
    void setWritablePath(const std::string& dir);
    /// The default writable folder named by the environment (see getWritablePath), with a final '/'.
    static std::string defaultWritablePath();

    /// `path` made absolute against the current working folder and lexically normalised; an empty or
    /// already absolute path is returned as it is.
    static std::string absolutePath(const std::string& path);

    /// Make a folder and its missing parents. True when it exists afterwards.
    static bool createDirectories(const std::string& dir);

    /// Write through a temporary file in the same folder, flush, fsync and rename over `path`.
    /// The old file stays intact if anything fails. Returns false on failure: the reason (the file and
    /// the system's message) goes to `error` when one is given, for the caller to report, else to the log.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    std::string* error = nullptr);
    static bool writeFileAtomically(const std::string& path, const std::string& text) {
        return writeFileAtomically(path, text.data(), text.size());
    }
    /// The temporary file writeFileAtomically uses for `path` (a leftover one is harmless).
    static std::string temporaryPathFor(const std::string& path);

private:
    FileUtils() : searchVersion_(nextSearchVersion()) {}
    static unsigned nextSearchVersion();
    void searchChanged();

    std::string resolveSearchFolder(const std::string& folder) const;
    std::string lookUp(const std::string& name) const;
    void logMissingOnce(const std::string& name) const;

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::string resolvedWritablePath_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    mutable std::unordered_set<std::string> loggedMissing_;
    unsigned searchVersion_ = 0;
};

} // namespace engine
