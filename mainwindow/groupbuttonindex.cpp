/*
 * Reads the button's "group_index" property, parses it through a string, and checks it against the
 * current number of groups. For example, "2" gives 2 while there are three groups, but -1 when
 * there are only two.
 */
#include "mainwindow/groupbuttonindex.h"

#include "settings/settings_registry.h"

#include <QObject>
#include <QVariant>

int groupIndexOfButton(const QObject *button)
{
    if (!button)
        return -1;
    const QVariant value = button->property("group_index");
    if (!value.isValid())
        return -1;
    bool ok = false;
    const int index = value.toString().toInt(&ok);
    if (!ok || index < 0 || static_cast<size_t>(index) >= g_settings.groups().size())
        return -1;
    return index;
}
