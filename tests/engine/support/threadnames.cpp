/*
 * Lists each thread of the process under /proc/self/task and reads the first line of each thread's
 * comm file; threads sharing a name count once, and the set is empty when the folder cannot be
 * opened.
 */
#include "threadnames.h"

#include <dirent.h>
#include <fstream>

std::set<std::string> processThreadNames()
{
    std::set<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return names;
    while (dirent* entry = readdir(tasks)) {
        // Skips "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        // A thread that exits before its comm file is read gives no line and is left out.
        if (std::getline(comm, name))
            names.insert(name);
    }
    closedir(tasks);
    return names;
}
