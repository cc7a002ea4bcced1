#pragma once

#include <QLockFile>
#include <QString>

// A small made-up project for the pictures: one group over it and one external editor. Its
// folder has a fixed name, since the pictures show its paths.
class HelpFixture
{
public:
    HelpFixture();
    ~HelpFixture();
    HelpFixture(const HelpFixture &) = delete;
    HelpFixture &operator=(const HelpFixture &) = delete;

    bool valid() const { return m_valid; }
    QString project() const { return m_root + QStringLiteral("/orbit"); }
    QString editorProgram() const { return m_root + QStringLiteral("/bin/quill"); }

    // Fresh stores with the fixture's group and editor, the "default" theme and the language
    // of code, saved where the window reads them.
    void storeSettings(const QString &code) const;

private:
    // The folder's name is fixed, so one run at a time: a second run waits for the first.
    QLockFile m_lock;
    QString m_root;
    bool m_valid = false;
    bool m_owned = false; // the folder is ours to empty
};
