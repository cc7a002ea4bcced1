#pragma once

#include "settings/settings_user.h"

#include <QMetaType>
#include <QString>

class QTreeWidgetItem;

Q_DECLARE_METATYPE(Settings_User::location_t *)

// Rows of the group tree. A group row is a top-level item, a location row its child.
// Group row: column 0 user role the active flag as loaded, column 1 user role the identifier's
// folder, column 2 user role the mask index (-1 for a group made in the tree).
// Location row: column 0 user role the location record, column 1 user role the active flag as
// loaded, column 2 user role the id of the identifier it is shown through.
namespace locationitem {
constexpr int Role = Qt::UserRole;
}

// The record a location row points to; null for a group row or a row without one.
Settings_User::location_t *locationOf(const QTreeWidgetItem *row);
void setLocationOf(QTreeWidgetItem *row, Settings_User::location_t *location);

// Inverse of toConfiguredSeparators: a shown path back in the "/" form that path records hold.
QString fromConfiguredSeparators(const QString &shown);

// Shows the location of the row through the identifier when the identifier's folder is the
// whole leading component of its path. Otherwise, with relocate, a shown path that starts with
// the id moves the location into the identifier's folder; else it is shown by its real folder.
void applyIdentifierToLocationItem(QTreeWidgetItem *row, const Settings_User::pathIdentifier_t *identifier,
                                   bool relocate);
// Takes the row's typed column-0 text into its location record. In a group bound to an
// identifier, a text leading with its id names a folder inside the identifier's folder; any
// other text is the folder itself, shown through the identifier when it lies inside its folder.
// The record's path is always a folder, never a text that leads with an id.
void takeTypedPath(QTreeWidgetItem *row);
// Moves the row's location from the folder of oldIdentifier to that of newIdentifier and shows
// it through the new id; a location outside the old folder is left alone.
void remapLocationItem(QTreeWidgetItem *row, const Settings_User::pathIdentifier_t &newIdentifier,
                       const Settings_User::pathIdentifier_t &oldIdentifier);
