#pragma once

#include <QString>

// Replaces every %NAME% whose variable is set with its value, in one pass (values are not
// expanded again). Unknown names, empty names ("%%") and a "%" without a partner stay as written.
QString expandEnvironmentStrings(const QString &text);
