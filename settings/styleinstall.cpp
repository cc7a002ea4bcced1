/*
 * Copies the style files embedded as Qt resources under :/stylefiles into the style root when its
 * styles folder is missing: everything below styles is staged in a temporary folder and renamed
 * into place in one step, then the other resources are copied beside it only where no file of that
 * name exists. When the styles folder exists, only basestyle templates that isEarlierStyleTemplate
 * recognises are overwritten. folderCannotBeMade tells a caller why a folder cannot be created.
 */
#include "settings/styleinstall.h"

#include "settings/apppaths.h"
#include "settings/earlierstyletemplates.h"
#include "settings/savefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

static void initStyleResources()
{
    // The function-local static runs Q_INIT_RESOURCE only on the first call, however often
    // installation is tried.
    static const bool done = [] {
        Q_INIT_RESOURCE(settings_style);
        return true;
    }();
    (void)done;
}

namespace {

const QString kResourceRoot = QStringLiteral(":/stylefiles");
const QString kStylesFolder = QStringLiteral("styles");

bool copyResource(const QString &resource, const QString &target)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // The target's parent folders are made first, so a resource in a subfolder can go to a fresh
    // path.
    return QDir().mkpath(QFileInfo(target).absolutePath()) && saveFileBytes(target, source.readAll());
}

// Templates are copied once, so fixes to them would never reach a styles folder made by an
// earlier version; one the user never edited is replaced, an edited one is left alone.
void renewUneditedTemplates(const QString &stylesFolder)
{
    const QString resourceFolder = kResourceRoot + QLatin1Char('/') + kStylesFolder + QStringLiteral("/qss");
    QDirIterator it(resourceFolder, {QStringLiteral("basestyle_*.qss")}, QDir::Files);
    while (it.hasNext()) {
        const QString resource = it.next();
        const QString target = stylesFolder + QStringLiteral("/qss/") + it.fileName();
        QFile installed(target);
        // A template absent from the installed folder is not added here; only existing files are
        // compared.
        if (!installed.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = installed.readAll();
        installed.close();
        if (isEarlierStyleTemplate(text) && !copyResource(resource, target))
            qWarning("Styles: cannot renew %s", qPrintable(target));
    }
}

} // namespace

bool installStyleFiles()
{
    initStyleResources();
    const QString root = appPath(APPPATH_STYLES);
    if (root.isEmpty())
        return false;
    const QString stylesFolder = root + QLatin1Char('/') + kStylesFolder;
    // An existing styles folder is never rebuilt, so edits in it stay; the result is true even
    // when a renewal fails.
    if (QFileInfo::exists(stylesFolder)) {
        renewUneditedTemplates(stylesFolder);
        return true;
    }
    if (!QDir().mkpath(root)) {
        qWarning("Styles: cannot create %s", qPrintable(root));
        return false;
    }

    // Built beside its final place and renamed, so a failure leaves no half-filled folder.
    QTemporaryDir staging(root + QStringLiteral("/styles-install-XXXXXX"));
    if (!staging.isValid()) {
        qWarning("Styles: cannot create a folder in %s", qPrintable(root));
        return false;
    }
    QStringList outsideFiles;
    QDirIterator it(kResourceRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString resource = it.next();
        // For example :/stylefiles/styles/qss/x.qss gives styles/qss/x.qss, which is staged as
        // <staging>/qss/x.qss once the styles prefix is cut.
        const QString relative = resource.mid(kResourceRoot.size() + 1);
        if (!relative.startsWith(kStylesFolder + QLatin1Char('/'))) {
            outsideFiles << relative;
            continue;
        }
        // One failed copy ends the install before the rename, so the styles folder does not
        // appear.
        if (!copyResource(resource, staging.path() + relative.mid(kStylesFolder.size()))) {
            qWarning("Styles: cannot install %s", qPrintable(relative));
            return false;
        }
    }
    if (!QDir().rename(staging.path(), stylesFolder)) {
        qWarning("Styles: cannot create %s", qPrintable(stylesFolder));
        return false;
    }
    staging.setAutoRemove(false);

    bool ok = true;
    for (const QString &relative : outsideFiles) {
        const QString target = root + QLatin1Char('/') + relative;
        // A failure here is reported and makes the result false, but the styles folder already
        // renamed into place stays.
        if (!QFileInfo::exists(target) && !copyResource(kResourceRoot + QLatin1Char('/') + relative, target)) {
            qWarning("Styles: cannot install %s", qPrintable(target));
            ok = false;
        }
    }
    return ok;
}

bool folderCannotBeMade(const QString &folder, QString *blocking, QString *reason)
{
    QFileInfo entry(QDir::cleanPath(QDir(folder).absolutePath()));
    // Walks up to the nearest existing entry: for /a/b/c with only /a present it stops at /a,
    // which must be a folder that can be written and searched.
    while (!entry.exists() && !entry.isRoot())
        entry.setFile(entry.absolutePath());
    int error = 0;
    if (!entry.isDir())
        error = ENOTDIR;
    else if (::access(QFile::encodeName(entry.absoluteFilePath()).constData(), W_OK | X_OK) != 0)
        error = errno;
    // The outputs are written only when something blocks.
    if (error == 0)
        return false;
    *blocking = QDir::toNativeSeparators(entry.absoluteFilePath());
    *reason = QString::fromLocal8Bit(std::strerror(error));
    return true;
}
