#include "dialogs/locationitem.h"

#include "settings/settings_registry.h"

#include <QTreeWidgetItem>

#include <type_traits>

// The rows point into the registry's groups while groups are appended to and removed from the
// list: a group's location records must stay where they are when the list moves its groups.
static_assert(std::is_nothrow_move_constructible<Settings_User::group_t>::value,
              "group_t must move without copying its locations");

namespace {

// The path with the identifier's folder, as a whole leading component, replaced by its id;
// false when the folder does not lead the path.
bool throughIdentifier(const QString &path, const Settings_User::pathIdentifier_t &identifier, QString *shown)
{
    if (identifier.id.isEmpty() || identifier.path.isEmpty())
        return false;
    Settings_User::location_t probe;
    probe.path = path;
    // Left empty when the folder does not lead the path.
    applyIdentifierToLocation(&probe, &identifier);
    if (probe.uipath.isEmpty())
        return false;
    *shown = probe.uipath;
    return true;
}

void showPlain(QTreeWidgetItem *row, Settings_User::location_t *location)
{
    location->uipath = toConfiguredSeparators(location->path);
    // The id goes before the text: the page's change handler reads it when column 0 changes.
    row->setData(2, locationitem::Role, QString());
    row->setText(0, location->uipath);
}

void showThrough(QTreeWidgetItem *row, Settings_User::location_t *location, const QString &id, const QString &shown)
{
    row->setData(2, locationitem::Role, id);
    location->uipath = shown;
    row->setText(0, shown);
}

} // namespace

Settings_User::location_t *locationOf(const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    return row->data(0, locationitem::Role).value<Settings_User::location_t *>();
}

void setLocationOf(QTreeWidgetItem *row, Settings_User::location_t *location)
{
    row->setData(0, locationitem::Role, QVariant::fromValue(location));
}

QString fromConfiguredSeparators(const QString &shown)
{
    if (!g_settings.application.useWindowsSeparators())
        return shown;
    return QString(shown).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void applyIdentifierToLocationItem(QTreeWidgetItem *row, const Settings_User::pathIdentifier_t *identifier,
                                   bool relocate)
{
    Settings_User::location_t *location = locationOf(row);
    if (!location)
        return;
    if (!identifier || identifier->path.isEmpty()) {
        showPlain(row, location);
        return;
    }
    QString shown;
    if (throughIdentifier(location->path, *identifier, &shown)) {
        showThrough(row, location, identifier->id, shown);
        return;
    }
    QString moved;
    // Read backwards, the id is the folder to replace and the identifier's folder its stand-in.
    if (relocate && throughIdentifier(toConfiguredSeparators(location->uipath), {identifier->path, identifier->id},
                                      &moved)) {
        row->setData(2, locationitem::Role, identifier->id);
        location->path = fromConfiguredSeparators(moved);
        return;
    }
    showPlain(row, location);
}

void remapLocationItem(QTreeWidgetItem *row, const Settings_User::pathIdentifier_t &newIdentifier,
                       const Settings_User::pathIdentifier_t &oldIdentifier)
{
    Settings_User::location_t *location = locationOf(row);
    if (!location)
        return;
    if (newIdentifier.path.isEmpty() || oldIdentifier.path.isEmpty()) {
        showPlain(row, location);
        return;
    }
    QString shown;
    if (!throughIdentifier(location->path, {newIdentifier.id, oldIdentifier.path}, &shown))
        return;
    showThrough(row, location, newIdentifier.id, shown);
    QString moved;
    if (throughIdentifier(shown, {newIdentifier.path, newIdentifier.id}, &moved))
        location->path = fromConfiguredSeparators(moved);
}

void takeTypedPath(QTreeWidgetItem *row)
{
    Settings_User::location_t *location = locationOf(row);
    if (!location)
        return;
    const QString typed = row->text(0);
    // A text the program showed itself was set in the record first: its path is right already,
    // and an identifier-led shown text must never become the folder.
    if (typed == location->uipath)
        return;
    const QTreeWidgetItem *group = row->parent();
    const Settings_User::pathIdentifier_t identifier{group ? group->text(1) : QString(),
                                                     group ? group->data(1, locationitem::Role).toString() : QString()};
    QString moved;
    // Read backwards, the id is the folder to replace and the identifier's folder its stand-in.
    if (throughIdentifier(toConfiguredSeparators(typed), {identifier.path, identifier.id}, &moved)) {
        row->setData(2, locationitem::Role, identifier.id);
        location->uipath = typed;
        location->path = fromConfiguredSeparators(moved);
        return;
    }
    location->path = fromConfiguredSeparators(typed);
    applyIdentifierToLocationItem(row, &identifier, false);
}
