/*
 * Builds zip fixtures with libzip and can patch their raw bytes afterwards. forgeZipEntrySize
 * reads a finished archive whole, finds every local and central header naming one entry, writes a
 * new uncompressed size into each and writes the file back. Sizes and name lengths are read and
 * written little-endian.
 */
#include "engine/support/zipfixture.h"

#include <zip.h>

#include <cstring>
#include <fstream>
#include <iterator>

bool writeZipFixture(const std::string& path, const ZipEntries& entries)
{
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even when the file already exists.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        return false;
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer at zip_close, so it must stay alive: the entries outlive us.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // After a failed add the source is freed here and the archive is discarded, leaving no
            // partial archive written.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

namespace {

uint16_t read16(const std::string& s, size_t at)
{
    return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}

void write32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

bool forgeZipEntrySize(const std::string& path, const std::string& entryName, uint32_t size)
{
    std::string bytes = readWholeFile(path);
    bool forged = false;
    // Local headers: signature PK\3\4, name length at 26, name at 30, size at 22.
    // Central directory: signature PK\1\2, name length at 28, name at 46, size at 24.
    struct Layout {
        const char* signature;
        size_t nameLength, name, sizeField;
    };
    for (const Layout& l : {Layout{"PK\3\4", 26, 30, 22}, Layout{"PK\1\2", 28, 46, 24}}) {
        // The search resumes four bytes past each match, so every occurrence of the signature is
        // tried, not only the first.
        for (size_t at = bytes.find(l.signature); at != std::string::npos; at = bytes.find(l.signature, at + 4)) {
            // Stops when a header found this close to the end has no room left for its fixed
            // fields.
            if (at + l.name > bytes.size())
                break;
            const size_t n = read16(bytes, at + l.nameLength);
            // Both the bytes and the length must match, so a longer name that starts with
            // entryName is not patched.
            if (bytes.compare(at + l.name, n, entryName) == 0 && n == entryName.size()) {
                write32(bytes, at + l.sizeField, size);
                forged = true;
            }
        }
    }
    // Nothing is written back unless at least one header was patched.
    return forged && writeWholeFile(path, bytes);
}
