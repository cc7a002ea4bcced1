#pragma once
#include <QString>

// One positive term of a query, marked in the source view wherever it stands as a whole word.
struct searchTerm_t {
    QString text;
    bool caseSensitive = false;
};
