#pragma once

struct TextIndexFile;

// The order of records in the file table: paths compared with ASCII and Latin-1 capitals
// folded and "\" taken as "/", folded bytes compared as signed values (0x80-0xFF first);
// paths that fold alike are ordered by their raw bytes. Returns -1, 0 or 1; 0 only for
// identical paths. Needs initCharTables to have run.
int comparePaths(const TextIndexFile* a, const TextIndexFile* b);
