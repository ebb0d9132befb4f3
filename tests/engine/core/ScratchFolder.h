/*
 * Gives a test its own directory under the system's temporary folder, with helpers to build paths
 * and to write and read files in it. The object owns the directory: construction makes it and
 * destruction deletes it, so returned paths are of use only while the object lives.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

/// A fresh temporary folder for one test, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
        // returns null on failure.
        std::string pattern = (std::filesystem::temp_directory_path() / "fennaru-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? std::string(made) : pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    /// Write `text` to `relative`, making its folders.
    std::string write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    static std::string read(const std::string& file) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};
