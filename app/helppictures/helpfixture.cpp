/*
 * Builds a small sample project in a fixed folder under the temp directory and points the global
 * settings at it. The constructor takes a lock file and refuses a folder that is a symlink or
 * belongs to another user. It then rewrites the folder from kFiles, giving every file one fixed
 * time. The destructor removes the folder only when this object emptied it. storeSettings replaces
 * the tabs, bookmarks, groups and editors with one group and one editor, saves, then loads the
 * help pages of the given language.
 */
#include "app/helppictures/helpfixture.h"

#include "settings/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// path is relative to the fixture folder; text is written without its terminating NUL.
struct FixtureFile {
    const char *path;
    const char *text;
};

const FixtureFile kFiles[] = {
    {"orbit/include/loader.h",
     "#pragma once\n\n#include <stddef.h>\n\nstruct orbit_file;\n\n"
     "/* Opens a data file of the catalogue; NULL when it cannot be read. */\n"
     "struct orbit_file *loader_open_file(const char *name);\n"
     "size_t loader_read(struct orbit_file *file, char *buffer, size_t size);\n"
     "void loader_close(struct orbit_file *file);\n"},
    {"orbit/src/loader.c",
     "#include \"loader.h\"\n\n#include <stdio.h>\n#include <stdlib.h>\n\n"
     "struct orbit_file {\n    FILE *stream;\n    size_t offset;\n};\n\n"
     "/* open file for reading; the catalogue keeps its records in plain text */\n"
     "struct orbit_file *loader_open_file(const char *name)\n{\n"
     "    FILE *stream = fopen(name, \"rb\");\n    if (!stream)\n        return NULL;\n"
     "    struct orbit_file *file = calloc(1, sizeof *file);\n    file->stream = stream;\n"
     "    return file;\n}\n\n"
     "size_t loader_read(struct orbit_file *file, char *buffer, size_t size)\n{\n"
     "    size_t got = fread(buffer, 1, size, file->stream);\n    file->offset += got;\n"
     "    return got;\n}\n\n"
     "void loader_close(struct orbit_file *file)\n{\n    fclose(file->stream);\n    free(file);\n}\n"},
    {"orbit/src/render.c",
     "#include \"loader.h\"\n\n#include <stdio.h>\n\n"
     "/* Draws the orbit of each body named in the catalogue. */\n"
     "int render_catalogue(const char *name)\n{\n"
     "    /* open file of bodies, one per line */\n"
     "    struct orbit_file *file = loader_open_file(name);\n    if (!file)\n        return -1;\n"
     "    char line[256];\n    while (loader_read(file, line, sizeof line) > 0)\n"
     "        printf(\"%s\", line);\n    loader_close(file);\n    return 0;\n}\n"},
    {"orbit/tests/loader_test.c",
     "#include \"loader.h\"\n\n#include <assert.h>\n\n"
     "/* test: open file that is missing */\n"
     "int main(void)\n{\n    assert(loader_open_file(\"missing.txt\") == NULL);\n    return 0;\n}\n"},
    {"orbit/README.txt",
     "Orbit draws the orbits of the bodies in a catalogue.\n"
     "The loader opens the catalogue file and reads it line by line.\n"},
    {"bin/quill", "#!/bin/sh\nexit 0\n"},
};

// A fixed time for every file, so that nothing shown depends on when the pictures were taken.
constexpr time_t kFileTime = 1767225600; // 2026-01-01 00:00 UTC

} // namespace

HelpFixture::HelpFixture()
    : m_lock(QDir::tempPath() + QStringLiteral("/tarnelo-help.lock")), m_root(QDir::tempPath() + QStringLiteral("/tarnelo-help"))
{
    // The lock is held for the object's whole life, so two fixtures never rewrite the folder at
    // once. When it cannot be taken, the folder is not touched.
    m_lock.setStaleLockTime(0);
    if (!m_lock.lock())
        return;
    // A fixed name in a shared folder: never follow or empty what another user put there.
    const QFileInfo existing(m_root);
    if (existing.isSymLink() || (existing.exists() && existing.ownerId() != ::getuid()))
        return;
    // Set before emptying, so the destructor removes whatever gets written, even when a file
    // fails.
    m_owned = true;
    QDir(m_root).removeRecursively();
    m_valid = true;
    for (const FixtureFile &f : kFiles) {
        const QString path = m_root + QLatin1Char('/') + QLatin1String(f.path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Once one file fails, && skips opening the rest, so m_valid tells whether every file was
        // written in full.
        m_valid = m_valid && file.open(QIODevice::WriteOnly) && file.write(f.text) == qint64(qstrlen(f.text));
        file.close();
        const QByteArray name = QFile::encodeName(path);
        // Access and modification times both become kFileTime, whether the write succeeded or not.
        const utimbuf times{kFileTime, kFileTime};
        ::utime(name.constData(), &times);
    }
    ::chmod(QFile::encodeName(editorProgram()).constData(), 0755);
}

HelpFixture::~HelpFixture()
{
    if (m_owned)
        QDir(m_root).removeRecursively();
}

void HelpFixture::storeSettings(const QString &code) const
{
    // Tabs and bookmarks are emptied before loading and again after it, so none kept in memory or
    // brought back by the load remain.
    g_settings.user.tabs.clear();
    g_settings.user.bookmarks.clear();
    g_settings.loadAll(true);
    g_settings.user.tabs.clear();
    g_settings.user.bookmarks.clear();
    g_settings.groups().clear();
    g_settings.user.editors.clear();
    const int group = g_settings.addGroup(QStringLiteral("Orbit"), -1, true, nullptr);
    // The pattern matches the .h, .c and README.txt files of kFiles; bin/quill matches none of its
    // parts.
    g_settings.addLocationFields(group, project(), QStringLiteral("*.h;*.c;*.txt;"), QString(), true, true, false,
                                 false, 0);
    g_settings.addEditor(editorProgram(), {QStringLiteral("%FILE% +%LINE%")}, QString(), 0, 0);
    g_settings.setAppString(APP_SELECTED_LANG, code);
    g_settings.setAppString(APP_STYLE_SET, QStringLiteral("default.xml"));
    g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, false);
    g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
    g_settings.saveAll();
    g_settings.application.loadHelpPages(code);
}
