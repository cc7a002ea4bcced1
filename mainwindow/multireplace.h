#pragma once

#include "mainwindow/replacefile.h"
#include "settings/settings_style.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class MultiResults;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SearchTextInput;
struct replaceModel_t;

// The focused replace: the hit list and its preview, the current hit's file before and after
// the change, and the steps that replace hits or clear their lines and write the files back.
class MultiReplace : public QDialog
{
    Q_OBJECT
public:
    enum ColorRow : int { COLOR_SEARCH, COLOR_SELECT, COLOR_STEPVIEW, COLOR_STEPSOURCE, COLOR_REPLACE, COLOR_REMOVE };
    enum View : int { VIEW_OVERVIEW, VIEW_STEP, VIEW_SHOW_SOURCE, VIEW_HIDE_SOURCE };

    struct multiColor_t {
        QString styleName;
        QColor background;
        QColor foreground;
    };

    explicit MultiReplace(QWidget *parent);
    ~MultiReplace() override;

    // Switches between replacing hits and clearing their lines, as a click on the mode message.
    static QKeySequence modeKey();

    void setModel(replaceModel_t *model);
    void applyColors(const Settings_Style::Lexer_t *lexer);
    void showHits();

    void buildHitsText();
    void selectHit(int index);
    void setViewMode(int view);
    bool step(bool skip, bool oneStep);
    // -1 when there is none; failed files are passed over.
    int nextHit(int step, int from, bool needHit) const;
    bool openFile(int fileIndex);
    // Writes the loaded file when it holds confirmed changes; false when nothing was written.
    bool writeFile();

    // Whether any file was written during the run (the index may now differ from the disk).
    bool wroteFiles() const { return m_wroteFiles; }
    int replacedCount = 0;
    int skippedCount = 0;
    int current = -1;
    int mode = 0;

public slots:
    void onLineReplaceChanged(const QString &text);
    void onLineSearchChanged(const QString &text);
    void onReplaceAllPressed();
    void onReplaceNextPressed();
    void onReplaceSkipPressed();
    void onMessageClicked();
    void onShowSourcePressed();
    void onEndStepReplace();
    void onStepPrev();
    void onStepNext();
    bool LineContainsHit(int index) const;
    void onHitsClicked(int line);
    void on_btnExit_clicked();
    void on_btnOk_clicked();
    void reject() override;

private:
    void buildForm();
    void setButtonIcon(QToolButton *button, const QString &theme, const QString &icon, const QString &text);
    void showModeMessage();
    void previewReplace();
    void stepMove(int direction);
    void showSource(bool shown);
    // The source panes and their file names are filled only while they are shown: a Replace all
    // never fills them.
    void fillSourcePanes();
    // The edited source: the loaded file with its replacements; in clear-line mode also without
    // every line Replace all would remove, so that the pane shows what would be written.
    void showEditedFile();
    // The source panes after the mode or the terms changed: what they preview changed with them.
    void refreshSource();
    // Whether Replace all would change the hit: it is undecided and its line still reads as the
    // search found it, term included.
    bool changesLine(int index) const;
    // The loaded file's lines that Replace all would remove in clear-line mode, in order.
    QVector<int> linesToClear() const;
    // The pane line of a hit in the loaded file; -1 when it lies outside it.
    int fileLine(int index) const;
    void previewHit(int index);
    void takeBackPreview();
    // The previewed hit is undecided again; its pane line is left to the caller.
    void forgetPreview();
    bool applyHit(int index);
    void markStep(int index);
    void dropUnwritten();
    // A file whose text cannot be changed stays out of the run: its hits count as skipped and
    // it is named once.
    void refuseFile(int fileIndex, const QString &path, const QString &reason);
    bool unloadable(int fileIndex) const { return m_failedFiles.contains(fileIndex) || m_refusedFiles.contains(fileIndex); }
    void passOverFile(int fileIndex);
    // A hit of a line, not a separator, a path hit or a grouped list's file header.
    bool isHitEntry(int index, bool grouped) const;
    // A grouped list's file header: it stands above its file's hits and is never a step.
    bool isHeading(int index, bool grouped) const;
    // The list line of an entry; a hit's line shows text.
    QString listLine(int index, bool grouped, const QString &text) const;
    // A hit still undecided becomes skipped; a decided one stays as it is.
    void skipHit(int index);
    // The counters, from what became of each hit.
    void recount();
    // The text a hit's list line shows: its line once replaced, else as the search found it.
    QString shownText(int index) const;
    void backToOverview();
    void showCounter();
    QString counterText();
    // The entry selected when the list is shown: its first hit; -1 when it holds none.
    int firstEntry() const;
    QString pathOf(int fileIndex) const;
    // Whether the loaded file's line still reads as the index had it when the hit was found.
    bool lineAsIndexed(int index, int line) const;
    // A file that was not changed as asked, and why. Inside a pass the notes wait for the
    // pass's end, so that many files give one box.
    void note(const QString &path, const QString &reason);
    // The files left alone in one box, with the counter when one is given; the counter alone
    // where no file was left alone.
    void showNotes(const QString &counter = QString());
    void beginPass() { ++m_passDepth; }
    // The end of a Replace all says the counter with the files left alone, and says it alone
    // where clearing lines then closes the dialog.
    void endPass(bool replaceAllRan = false);

    replaceModel_t *m_model = nullptr;
    int fileFlags = 0;
    bool sourceShown = false;
    multiColor_t m_colors[6];
    int loadedFile = -1;
    int lastFile = -1;
    QString currentPath;

    ReplaceFile m_file;
    int m_previewHit = -1;
    QVector<int> m_unwrittenHits;   // confirmed since the loaded file's last write
    QVector<int> m_unwrittenShifts; // hits moved up by those confirmed changes
    QSet<int> m_failedFiles;        // files that could not be loaded in this pass
    QSet<int> m_refusedFiles;       // files whose text cannot be changed, for the whole run
    QHash<int, int> m_bomRows;      // the mark each loaded file was read with
    bool m_wroteFiles = false;
    bool m_panesFilled = false;
    bool m_clearPreview = false;    // the edited source shows the lines clear-line mode removes as gone
    QString m_loadFailure;          // why the last load failed, when it told the user in a box
    bool m_replacingStepRan = false;
    int m_passDepth = 0;
    QStringList m_notes;

    MultiResults *pte_hits;
    MultiResults *pte_replace;
    MultiResults *pte_source_unedited;
    MultiResults *pte_source_edited;
    MultiResults *pte_fullview;
    QToolButton *srcButton;
    QToolButton *btnSkip;
    QToolButton *btnReplaceNext;
    QToolButton *btnAll;
    QToolButton *btnEnd;
    QLineEdit *lineEdit_searchwords;
    SearchTextInput *lineEdit_replacewords;
    QLineEdit *filename_hits;
    QLineEdit *filename_replace;
    QLabel *lblReplacedResults;
    QPushButton *btnOk;
    QPushButton *btnExit;
    QFrame *frame_views;
};
