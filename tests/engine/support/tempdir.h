#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object dies.

#include <cstdint>
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative.
    std::string file(const std::string& relative) const;
    // Writes content to relative, making its folders; fails the calling test when it cannot.
    // Returns the full path.
    std::string write(const std::string& relative, const std::string& content) const;
    // Sets the last-write time of relative to seconds since 1970.
    void setModified(const std::string& relative, int64_t seconds) const;
    void makeFolder(const std::string& relative) const;

private:
    std::string path_;
};
