#pragma once
// Saving the whole file table to the state cache file full.tsc and reading it back.

#include <cstdint>
#include <memory>
#include <vector>

class StateCacheThreadPool;
class TextIndexInternal;
struct TextIndexFile;

// Writes files[0, fileCount) to dir/full.tsc through a temporary file that replaces it only
// when every write succeeded, so a failed save keeps the previous file. False when the file
// could not be created or written, when memory ran out or when the job was stopped. Runs the
// batches on job's pool; nobody may change the records meanwhile.
bool saveState(StateCacheThreadPool& job, const char* dir, TextIndexFile* const* files, int32_t fileCount);

// Reads dir/full.tsc into records, in table order. The file is untrusted: anything that does not
// add up makes it corrupt (job status kJobStateFileCorrupt). On any failure records is left empty
// and false is returned.
bool loadState(StateCacheThreadPool& job, const char* dir, std::vector<std::unique_ptr<TextIndexFile>>& records);

// The same for the engine's table, on its "State_Cache" pool. loadState empties the table first
// and fills it and its path map in file order; on failure (a path that occurs twice also makes
// the file corrupt) the table is left empty.
bool saveState(TextIndexInternal& index, const char* dir);
bool loadState(TextIndexInternal& index, const char* dir);
