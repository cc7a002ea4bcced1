#pragma once

#include <cstdint>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The full path of name inside the folder.
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to name (creating folders on the way); returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Sets the last-write time of name to seconds since 1970.
    void setModified(const std::string& name, int64_t seconds) const;

private:
    std::string m_path;
};
