/*
 * Maps the stored case-sensitivity setting to a CaseMode.
 */
#include "settings/casemode.h"

#include "settings/settings_registry.h"

int caseModeFromText(const QString &text)
{
    bool ok = false;
    const int mode = text.toInt(&ok);
    // "1" gives 1, while "true" (not a number) and "5" (out of range) both give 0.
    return ok && mode >= CASE_AUTO && mode <= CASE_OFF ? mode : CASE_AUTO;
}

int caseMode()
{
    return caseModeFromText(g_settings.appString(APP_CHECK_CASESENS));
}
