/*
 * Turns asset names into paths on disk, reads whole files, picks the writable folder and replaces
 * files atomically. Reads go through fullPathForFilename, which tries the search folders and then
 * the asset root, and remembers hits in a cache shared by the lookups. Setters that alter the root
 * or the folders must drop that cache through searchChanged. The writable folder is worked out on
 * first use and kept until setWritablePath clears it. Writing takes a path as given, without the
 * asset lookup, and goes through a temporary file.
 */
#include "engine/core/FileUtils.h"

#include "engine/core/AppIdentity.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// An empty string becomes "/", the root folder, so callers that may hold an empty folder must
// check first, as joinPath does.
std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    // Without this case an empty folder would turn the relative "a.png" into the absolute
    // "/a.png".
    if (dir.empty()) {
        return name;
    }
    return withTrailingSlash(dir) + name;
}

// Folders fail this test, while a symbolic link to a file passes because stat follows links.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The system calls take C strings and stop at the first NUL, so a longer name would silently act
// on a shorter path.
bool hasNul(const std::string& name) {
    return name.find('\0') != std::string::npos;
}

// Gives a folder that can be opened in each case: "a/b.txt" yields "a", "b.txt" yields "." and
// "/b.txt" yields "/".
std::string parentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// write may accept only part of the data, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, the next call gets the last 6. A signal interruption is retried, and size 0
// succeeds without touching data.
bool writeAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Make the rename itself durable; a folder that cannot be synced is not an error worth failing on.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot<FileUtils>();
    if (!slot) {
        slot.reset(new FileUtils());
    }
    return slot.get();
}

// Empties the slot, so the next getInstance call builds a new object.
void FileUtils::destroyInstance() {
    instanceSlot<FileUtils>().reset();
}

// The counter is static and so outlives destroyInstance: a new instance goes on counting instead
// of repeating earlier numbers, short of unsigned wraparound.
unsigned FileUtils::nextSearchVersion() {
    static unsigned last = 0;
    return ++last;
}

// Needed after each change to the root or folders, because a cached hit is returned without
// looking at the disk and could point to a file the new order no longer picks.
void FileUtils::searchChanged() {
    fullPathCache_.clear();
    searchVersion_ = nextSearchVersion();
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = dir;
    searchChanged();
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
    searchChanged();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    searchChanged();
}

std::string FileUtils::resolveSearchFolder(const std::string& folder) const {
    if (isAbsolute(folder)) {
        return folder;
    }
    return joinPath(assetRoot_, folder);
}

// The first match wins, so a folder added earlier hides same-named files in later ones, and the
// asset root comes last. Relative folders are taken from the asset root.
std::string FileUtils::lookUp(const std::string& name) const {
    for (const std::string& folder : searchPaths_) {
        std::string candidate = joinPath(resolveSearchFolder(folder), name);
        if (isRegularFile(candidate)) {
            // Handed back to the lookup, a relative path would be searched for under the folders again.
            return absolutePath(candidate);
        }
    }
    std::string underRoot = joinPath(assetRoot_, name);
    if (isRegularFile(underRoot)) {
        return absolutePath(underRoot);
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (hasNul(name)) {
        ENGINE_LOG_WARN("files", "a file name with a NUL byte is refused");
        return "";
    }
    // Absolute names skip both the search and the cache, and are checked on disk at each call.
    if (isAbsolute(name)) {
        return isRegularFile(name) ? name : "";
    }
    auto cached = fullPathCache_.find(name);
    if (cached != fullPathCache_.end()) {
        return cached->second;
    }
    std::string found = lookUp(name);
    // Only hits are cached: a file written later (into a search folder) must still be found.
    if (!found.empty()) {
        fullPathCache_.emplace(name, found);
    }
    return found;
}

// Tries three places in order. For "tex/a.png" relative to "maps/one.map" found at
// "/data/maps/one.map", it checks "/data/maps/tex/a.png", then searches for "tex/a.png", then for
// plain "a.png".
std::string FileUtils::fullPathFromRelativeFile(const std::string& name,
                                                const std::string& relativeTo) const {
    if (name.empty() || hasNul(name) || hasNul(relativeTo)) {
        return fullPathForFilename(name);
    }
    if (isAbsolute(name)) {
        return fullPathForFilename(name);
    }
    if (!relativeTo.empty()) {
        std::string base = fullPathForFilename(relativeTo);
        // The referring file need not be found itself; its path as given still names a folder to
        // look in.
        if (base.empty()) {
            base = relativeTo;
        }
        std::string besideIt = joinPath(parentFolder(base), name);
        if (isRegularFile(besideIt)) {
            return besideIt;
        }
    }
    std::string found = fullPathForFilename(name);
    if (!found.empty()) {
        return found;
    }
    size_t slash = name.rfind('/');
    // A name ending in a slash has no file part left to search for.
    if (slash != std::string::npos && slash + 1 < name.size()) {
        return fullPathForFilename(name.substr(slash + 1));
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    return !fullPathForFilename(nameOrPath).empty();
}

void FileUtils::logMissingOnce(const std::string& name) const {
    // insert reports whether the name was new, so a file requested every frame is logged once per
    // name.
    if (loggedMissing_.insert(name).second) {
        ENGINE_LOG_WARN("files", "file not found or unreadable: %s",
                        hasNul(name) ? "(name with NUL)" : name.c_str());
    }
}

// An empty file gives an empty vector, while a missing file or a short read gives nullopt. The
// string and data getters below fold both cases into an empty result.
std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& nameOrPath) const {
    std::string path = fullPathForFilename(nameOrPath);
    if (path.empty()) {
        logMissingOnce(nameOrPath);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logMissingOnce(nameOrPath);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        // Fewer bytes than measured count as a failure, so callers never get a buffer with a
        // zero-filled tail.
        if (in.gcount() != size) {
            logMissingOnce(nameOrPath);
            return std::nullopt;
        }
    }
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& nameOrPath) const {
    auto bytes = readFile(nameOrPath);
    if (!bytes) {
        return "";
    }
    return std::string(bytes->begin(), bytes->end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& nameOrPath) const {
    auto bytes = readFile(nameOrPath);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>();
}

std::string FileUtils::lowerExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
    // "v1.2/Hero.PNG" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string extension = path.substr(dot);
    for (char& ch : extension) {
        // tolower is undefined for negative values other than EOF, which plain char can hold for
        // non-ASCII bytes, hence the cast.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return extension;
}

// The first usable source wins: DATA_DIR exactly as given, then XDG_DATA_HOME, then HOME, then
// /tmp. The last three get the application's folder name appended, so HOME "/home/u" and folder
// "demo" give "/home/u/.local/share/demo/". Relative XDG_DATA_HOME and HOME values are skipped.
std::string FileUtils::defaultWritablePath() {
    const AppIdentity& identity = AppIdentity::current();
    const std::string explicitDir = identity.environmentValue("DATA_DIR");
    if (!explicitDir.empty()) {
        return withTrailingSlash(explicitDir);
    }
    const std::string& folder = identity.dataFolderName;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) {
        return withTrailingSlash(joinPath(xdg, folder));
    }
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) {
        return withTrailingSlash(joinPath(joinPath(home, ".local/share"), folder));
    }
    return withTrailingSlash(joinPath("/tmp", folder));
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty() || hasNul(dir)) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // Success depends on the folder being there afterwards, not on having created it, so an
    // existing folder also returns true.
    if (std::filesystem::is_directory(dir, error)) {
        return true;
    }
    ENGINE_LOG_ERROR("files", "cannot create the folder %s", dir.c_str());
    return false;
}

std::string FileUtils::getWritablePath() const {
    if (resolvedWritablePath_.empty()) {
        resolvedWritablePath_ =
            writablePath_.empty() ? defaultWritablePath() : withTrailingSlash(writablePath_);
        // A failed creation is only logged; the path is still returned and kept, and later calls
        // don't retry.
        createDirectories(resolvedWritablePath_);
    }
    return resolvedWritablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir;
    // Forces the next getWritablePath to resolve and create the folder again; an empty dir brings
    // back the default.
    resolvedWritablePath_.clear();
}

std::string FileUtils::absolutePath(const std::string& path) {
    if (path.empty() || isAbsolute(path)) {
        return path;
    }
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // Normalizing works on the text alone: with "/work" as current folder, "res/../a.png" becomes
    // "/work/a.png". If the current folder can't be determined, the input comes back unchanged.
    return error ? path : full.lexically_normal().string();
}

// Staying in the target's folder keeps both names on one file system, which rename normally
// requires.
std::string FileUtils::temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

// Readers of path see either the old content or the complete new one, since the target changes
// only at the rename. The target's folder must already exist. Failure reasons go to error when it
// is given, otherwise to the log.
bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size,
                                    std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error != nullptr) {
            *error = reason;
        } else {
            ENGINE_LOG_ERROR("files", "%s", reason.c_str());
        }
        return false;
    };
    if (path.empty() || hasNul(path)) {
        return fail("atomic write refused: empty path or a NUL in it");
    }
    std::string temporary = temporaryPathFor(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("cannot write " + temporary + ": " + std::strerror(errno));
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno before the message is built.
    int savedErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const std::string reason =
            "cannot write " + temporary + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temporary.c_str());
        return fail(reason);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which could change errno.
        const std::string reason = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return fail(reason);
    }
    syncFolder(parentFolder(path));
    return true;
}

} // namespace engine
