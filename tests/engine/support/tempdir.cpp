#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>

// The name's unique part is made of digits only: the engine matches query terms against whole
// paths, root included, so letters drawn at random would now and then spell a test's term (one
// run in a few thousand put "txt" in the root and every file matched it). mkdir, like mkdtemp,
// fails on any existing name, so a name taken meanwhile is just drawn again.
TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    const std::string prefix = std::string(base && *base ? base : "/tmp") + "/tarnelo-test-";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + std::to_string((uint64_t(random()) << 32) | random());
        if (mkdir(candidate.c_str(), 0700) == 0) {
            path_ = candidate;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    ADD_FAILURE() << "cannot create a temporary folder in " << prefix << ": " << std::strerror(errno);
    path_ = prefix + "unavailable";
}

TempDir::~TempDir()
{
    std::error_code error;
    // Folders a test made unreadable must become readable again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            chmod(it->path().c_str(), 0700);
    }
    chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, error);
}

std::string TempDir::file(const std::string& relative) const
{
    return path_ + "/" + relative;
}

std::string TempDir::write(const std::string& relative, const std::string& content) const
{
    std::string target = file(relative);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    FILE* out = std::fopen(target.c_str(), "wb");
    if (out == nullptr) {
        ADD_FAILURE() << "cannot create " << target;
        return target;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    if (std::fclose(out) != 0 || !written)
        ADD_FAILURE() << "cannot write " << target;
    return target;
}

void TempDir::setModified(const std::string& relative, int64_t seconds) const
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (utimensat(AT_FDCWD, file(relative).c_str(), times, 0) != 0)
        ADD_FAILURE() << "cannot set the time of " << relative;
}

void TempDir::makeFolder(const std::string& relative) const
{
    std::string target = file(relative);
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0) << target;
}
