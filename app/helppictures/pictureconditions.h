#pragma once

#include <QString>
#include <QTemporaryDir>

// The fixed conditions the help pictures are taken under, so that two runs give the same bytes:
// one scale and font resolution, only the DejaVu and Carlito fonts, UTC, no desktop theme, and
// per-user folders in a temporary home. Made before the application object, which reads them.
class PictureConditions
{
public:
    PictureConditions();
    bool valid() const { return m_home.isValid(); }
    QString home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};
