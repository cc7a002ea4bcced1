/*
 * Builds a folder with a unique name under the system temporary folder and removes it on
 * destruction. Unlike TempDir it reports failures by throwing std::runtime_error rather than
 * failing the test.
 */
#include "engine/support/tempfolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnelo-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX part in place and creates the folder with owner-only access.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Errors during removal are ignored so the destructor never throws.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const
{
    const std::string full = path(name);
    // This overload of create_directories throws on failure.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // The state is checked after close, so a failed flush also counts as a failed write.
    if (!out)
        throw std::runtime_error("cannot write " + full);
    return full;
}

void TempFolder::setModified(const std::string& name, int64_t seconds) const
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // Access time and modification time are both set; flag 0 follows a symlink to its target.
    if (utimensat(AT_FDCWD, path(name).c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + name);
}
