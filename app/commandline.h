#pragma once

#include <QJsonObject>
#include <QString>

// What a start with options asks of the running instance.
struct CommandLine
{
    QJsonObject request;            // empty when no option was recognised
    bool printSearchReplies = false; // --search, --searchraw
    bool printGroupReplies = false;  // --getgroups
    bool help = false;               // --help: the options are listed, nothing is sent
    QString error;                   // what cannot be read; nothing is sent and no window starts
};

// Paths in --setupgroups and --addgroupdata are made absolute against the process's working
// folder, which is the script's, not the window's.
CommandLine parseCommandLine(int argc, const char *const *argv);
// The options, one to a line, as --help prints them.
QString commandLineOptions();
