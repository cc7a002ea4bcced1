#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Starts external programs through `programopener`, our small program beside this one, which
// then starts them on its own; the window never waits for them. The opener gets an argument
// list (never a command line or a shell):
//   <mode> <program> <template> <file> <line> <column> <flag> <flag 2> [files...]
// The program path has its %NAME% references expanded; the template goes as written, its
// %FILE% and %LINE% are filled in by the opener. Each call returns whether the opener started
// and shows nothing; with a watch, the opener's failure and that of what it starts are handed
// to the watch once the opener ended (it waits a moment to see whether the program fails).

struct LaunchWatch
{
    QObject *context = nullptr; // the failure is handed on only while it lives
    std::function<void(const QString &reason)> failed;
};

// The opener beside the running program.
QString programOpenerPath();

// Mode 0: the program with the template on the file. line and column (the page of the line)
// go as decimal numbers. With an empty program and flag true the opener opens the file in its
// default program instead. developerMode: the developer-mode setting.
bool launchProgramOpener(const QString &program, const QString &argumentTemplate, const QString &file, int line,
                         int column, bool flag, bool developerMode, const QString &opener = programOpenerPath(),
                         const LaunchWatch &watch = {});

// Mode 1: the checkout program once on the files, each its own argument after place 8; place
// 4 is empty, line and column 0, the first flag false, the second the caller's flag.
bool launchProgramOpenerCheckout(const QString &program, const QString &argumentTemplate, const QStringList &files,
                                 bool flag, const QString &opener = programOpenerPath(),
                                 const LaunchWatch &watch = {});

// Mode 2: the file shown selected in its folder by the desktop's file manager.
bool launchProgramOpenerShowInFolder(const QString &file, bool developerMode,
                                     const QString &opener = programOpenerPath(), const LaunchWatch &watch = {});
