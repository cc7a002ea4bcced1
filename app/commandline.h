#pragma once

#include <QJsonObject>

// What a start with options asks of the running instance.
struct CommandLine
{
    QJsonObject request;            // empty when no option was recognised
    bool printSearchReplies = false; // --search, --searchraw
    bool printGroupReplies = false;  // --getgroups
};

CommandLine parseCommandLine(int argc, const char *const *argv);
