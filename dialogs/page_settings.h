#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;

namespace Ui {
class page_settings;
}

// The "General Settings" page of the settings window. It shows the general options and writes
// them back only when the settings window calls save; a language choice is announced at once.
class page_settings : public QWidget
{
    Q_OBJECT
public:
    explicit page_settings(QWidget *parent = nullptr);
    ~page_settings() override;

    void load();
    void save();
    void retranslate();
    // Where save reads today's date (the rescan reminder's next date is counted from it).
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

    // The display name of a language file's code: English and Svenska by their own names, any
    // other language by the toolkit's name for it, else the code itself.
    static QString languageName(const QString &code);

signals:
    void requestChangeLang(const char *code);
    // Declared for the window's style handling; this page never emits it.
    void requestChangeStyle(const char *fileName);

public slots:
    void langIndexChanged(int index);
    void stateCacheBrowsePath();

private:
    struct BoolSetting {
        QCheckBox *box;
        int index;
    };

    void fillLanguages();
    void fillRescanIntervals();
    QString cacheFolder() const;

    std::unique_ptr<Ui::page_settings> ui;
    std::function<QDate()> m_today = &QDate::currentDate;
    // Every check box with its setting, in the order save writes them.
    QList<BoolSetting> m_boolSettings;
};
