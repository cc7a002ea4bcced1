#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnelo-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    path_ = pattern;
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

void TempDir::write(const std::string& relative, const std::string& content) const
{
    std::string target = file(relative);
    FILE* out = std::fopen(target.c_str(), "wb");
    ASSERT_NE(out, nullptr) << target;
    ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), out), content.size());
    ASSERT_EQ(std::fclose(out), 0);
}

void TempDir::makeFolder(const std::string& relative) const
{
    std::string target = file(relative);
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0) << target;
}
