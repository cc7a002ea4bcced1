#pragma once

#include <QString>

// A location's include list as the scan reads it: patterns separated by ";" that match whole
// names. An element written as a bare extension (".cpp") stands for every name ending in it,
// as the script road's list does; every other element stays as it was typed.
QString includeWithWildcards(const QString &include);
