#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object dies.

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
    // Writes content to relative (folders must exist); fails the calling test when it cannot.
    void write(const std::string& relative, const std::string& content) const;
    void makeFolder(const std::string& relative) const;

private:
    std::string path_;
};
