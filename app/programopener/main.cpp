// programopener: starts an external program for Tarnelo, so that the window never runs one
// itself. Tarnelo starts it with eight arguments, in mode 1 followed by the files:
//
//   programopener <mode> <program> <template> <file> <line> <column> <flag> <flag 2> [files...]
//
//   mode 0  open the file in the program: the template's words (blanks separate, double quotes
//           group) with %FILE% and %LINE% filled in; a template without words passes the file
//           alone. With no program and <flag> "true": the file in its default program.
//   mode 1  run the checkout program once on the files after <flag 2>; a word holding %FILE%
//           stands once for each file, %LINE% is <line>. <file> is empty.
//   mode 2  show the file selected in its folder.
//
// <column> (the page of the line) and <flag 2> are not used. A file handed to the default
// program or the file manager is made absolute first, so that no name is taken for an option.
// Exits 0 when the program was started; otherwise 1 (2 for arguments it cannot use) with a
// line on stderr.
#include "argumenttemplate.h"
#include "desktopstart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kPlaces = 8;

enum OpenerMode { MODE_OPEN = 0, MODE_CHECKOUT = 1, MODE_SHOW_IN_FOLDER = 2 };

int refuse(const char *text)
{
    std::fprintf(stderr, "programopener: %s\n", text);
    return 2;
}

int startWithTemplate(const QString &program, const QString &argumentTemplate, const QStringList &files,
                      const QString &line)
{
    bool balanced = false;
    const QStringList words = templateWords(argumentTemplate, &balanced);
    if (!balanced)
        return refuse("the argument template has an unbalanced quote");
    return startProgram(program, templateArguments(words, files, line)) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < kPlaces)
        return refuse("expected: mode program template file line column flag flag");
    bool numeric = false;
    const int mode = arguments.at(0).toInt(&numeric);
    const QString program = arguments.at(1);
    const QString argumentTemplate = arguments.at(2);
    const QString file = arguments.at(3);
    const QString line = arguments.at(4);
    const bool flag = arguments.at(6) == QLatin1String("true");
    if (!numeric || mode < MODE_OPEN || mode > MODE_SHOW_IN_FOLDER)
        return refuse("unknown mode");
    if (mode != MODE_CHECKOUT && arguments.size() != kPlaces)
        return refuse("too many arguments");

    switch (mode) {
    case MODE_OPEN:
        if (!program.isEmpty())
            return startWithTemplate(program, argumentTemplate, {file}, line);
        if (!flag)
            return refuse("no program to start");
        if (file.isEmpty())
            return refuse("no file to open");
        return openWithDefaultProgram(QFileInfo(file).absoluteFilePath()) ? 0 : 1;
    case MODE_CHECKOUT:
        if (program.isEmpty())
            return refuse("no checkout program");
        if (arguments.size() == kPlaces)
            return refuse("no files to check out");
        return startWithTemplate(program, argumentTemplate, arguments.mid(kPlaces), line);
    default:
        if (file.isEmpty())
            return refuse("no file to show");
        return showInFolder(QFileInfo(file).absoluteFilePath()) ? 0 : 1;
    }
}
