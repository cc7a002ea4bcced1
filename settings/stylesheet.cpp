// The style sheet of the windows, filled from the current theme's template.
#include "settings/settings_style.h"

#include "settings/apppaths.h"
#include "settings/placeholdertint.h"
#include "settings/savefile.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

namespace {

// The placeholders are <01> to <07>, four bytes each, filled from the global lexer's colours
// QSS_01 to QSS_07.
constexpr int kPlaceholderCount = 7;
constexpr int kPlaceholderLength = 4;

QByteArray placeholderText(int index)
{
    // Index 0 gives <01> and index 6 gives <07>; the index must stay below kPlaceholderCount to
    // remain one digit.
    return QByteArray("<0") + char('1' + index) + '>';
}

QString templatePath(const QString &name)
{
    return appPath(APPPATH_CONFIG) + QLatin1String("/styles/qss/basestyle_") + name + QLatin1String(".qss");
}

QString outputPath(const QString &name)
{
    return appPath(APPPATH_CONFIG) + QLatin1String("/styles/qss/") + name + QLatin1String(".qss");
}

bool readAll(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // A read error after opening counts as failure, so a partly read template is never used.
    return file.error() == QFileDevice::NoError;
}

std::vector<Settings_Style::qssPlaceholder_t> findPlaceholders(const QByteArray &text)
{
    std::vector<Settings_Style::qssPlaceholder_t> found;
    for (int index = 0; index < kPlaceholderCount; ++index) {
        const QByteArray needle = placeholderText(index);
        // The search resumes past each match, so matches never overlap; the sort then orders the
        // records of all seven kinds by offset, which applyQss needs to copy forward in one pass.
        for (int at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + kPlaceholderLength))
            found.push_back({at, index});
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.offset < b.offset; });
    return found;
}

} // namespace

void Settings_Style::prepareQss()
{
    if (currentName.isEmpty())
        return;
    QByteArray text;
    if (!readAll(templatePath(currentName), text))
        return;
    qssPlaceholders = findPlaceholders(text);
}

void Settings_Style::applyQss()
{
    if (currentName.isEmpty())
        return;
    QByteArray text;
    if (!readAll(templatePath(currentName), text))
        return;

    // Records of another template (changed or switched since prepareQss) would overwrite
    // ordinary bytes or miss placeholders: the records always come from the bytes just read.
    qssPlaceholders = findPlaceholders(text);

    QByteArray colors[kPlaceholderCount];
    // Without a global lexer every colour stays empty, so the placeholders are simply removed.
    if (const Lexer_t *global = globalLexer(currentSet)) {
        for (int i = 0; i < kPlaceholderCount; ++i) {
            QString name;
            styleColorName(name, QStringLiteral("QSS_0%1").arg(i + 1), global);
            colors[i] = name.toUtf8();
        }
    }

    QByteArray sheet;
    sheet.reserve(text.size() + int(qssPlaceholders.size()) * 4);
    int copied = 0;
    for (const qssPlaceholder_t &record : qssPlaceholders) {
        // Copies the bytes from the end of the previous placeholder up to this one, then the
        // colour: "a<01>b" with #fff gives "a#fffb".
        sheet.append(text.constData() + copied, record.offset - copied);
        sheet.append(colors[record.index]);
        copied = record.offset + kPlaceholderLength;
    }
    sheet.append(text.constData() + copied, text.size() - copied);

    // The sheet is applied only once it has been saved; a failed save leaves the current style
    // sheet as it is.
    if (!saveFileBytes(outputPath(currentName), sheet))
        return;
    // Only a QApplication takes a style sheet; otherwise the file is still written.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        installPlaceholderTint(app);
        app->setStyleSheet(QString::fromUtf8(sheet));
    }
}
