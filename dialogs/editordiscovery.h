#pragma once

#include "dialogs/applocation.h"

#include <QStringList>

#include <vector>

// Where installed programs are found. Each platform supplies its own implementation file;
// none of them runs a program it finds.

// Resolves records through the platform's program shortcuts, matched by their file names.
void findShortcutLinks(std::vector<application_t> &apps);
// Resolves records the shortcuts left unresolved by the platform's other records of installed
// programs.
void findUnresolvedPrograms(std::vector<application_t> &apps);
// Where discovery looks: the folders of the program shortcuts, and the folders searched for
// programs by name, as they are shown to the user.
QStringList shortcutFolders();
QStringList programFolders();
// Records of the installations an installer locator reports.
std::vector<application_t> findLocatorInstallations();
