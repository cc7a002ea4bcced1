/*
 * Handles the restart that only shows a crash message. The arguments are checked before anything
 * is built, and an application object that already exists is reused.
 */
#include "app/crashmessage.h"

#include <QApplication>
#include <QMessageBox>

#include <cstring>
#include <memory>

const char kCrashMessageOption[] = "--show-crash-message";

bool runCrashMessageMode(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], kCrashMessageOption) != 0)
        return false;
    // Only the program name reaches QApplication. applicationArgc is declared before application,
    // so it outlives the object that keeps a reference to it.
    int applicationArgc = 1;
    std::unique_ptr<QApplication> application;
    if (QCoreApplication::instance() == nullptr)
        application = std::make_unique<QApplication>(applicationArgc, argv);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarnelo Crashed"), QString::fromLocal8Bit(argv[2]),
                    QMessageBox::Ok);
    box.exec();
    return true;
}
