/*
 * Runs the status bar's progress bar, its progress label, its result line and its editor position.
 * Texts are kept as callables rather than strings, so a language change can recompute each one
 * that is still shown. startProgress and setProgress drive the bar. setMessage, setNotice and
 * showResults share the result line. While the bar is visible, showEditorPosition does nothing.
 */
#include "mainwindow/statuswidget.h"

#include "mainwindow/visualstyle.h"
#include "ui_statuswidget.h"

#include <QEvent>

statusWidget::statusWidget(QWidget *parent) : QWidget(parent), ui(new Ui::statusWidget)
{
    ui->setupUi(this);
}

statusWidget::~statusWidget()
{
    delete ui;
}

// A fixed string becomes a callable that always returns that string, so it cannot follow a change
// of language.
statusWidget::Text statusWidget::fixedText(const QString &text)
{
    return [text] { return text; };
}

void statusWidget::startProgress(const QString &text, int maximum)
{
    startProgress(fixedText(text), maximum);
}

void statusWidget::startProgress(const Text &text, int maximum)
{
    setMessage(text);
    // A maximum of -1 means busy with no known end; any other maximum of 0 or below hides the bar.
    busy = maximum == -1;
    if (busy) {
        // Without a theme a 0..0 range shows nothing moving, so setProgress crawls the bar instead.
        if (g_visualStyleThemed) {
            ui->progressBar->setRange(0, 0);
            ui->progressBar->setValue(-1);
        } else {
            ui->progressBar->setRange(0, 100);
            ui->progressBar->setValue(0);
        }
        ui->progressBar->show();
    } else if (maximum <= 0) {
        ui->progressBar->hide();
    } else {
        ui->progressBar->setRange(0, maximum);
        ui->progressBar->setValue(0);
        ui->progressBar->show();
    }
    // A new progress run forgets the old label text, so a language change cannot bring it back.
    progressText = nullptr;
    ui->progressLabel->clear();
}

void statusWidget::setProgress(const QString &text, int value)
{
    setProgress(fixedText(text), value);
}

void statusWidget::setProgress(const Text &text, int value)
{
    ui->editorInfo->hide();
    if (!busy)
        ui->progressBar->setValue(value);
    else if (!g_visualStyleThemed)
        ui->progressBar->setValue((ui->progressBar->value() + 2) % 101);
    progressText = text;
    ui->progressLabel->setText(text());
    ui->progressLabel->show();
}

void statusWidget::setMessage(const QString &text)
{
    setMessage(fixedText(text));
}

void statusWidget::setMessage(const Text &text)
{
    // A plain message ends both the result display and the notice; setNotice sets the notice again
    // right after this.
    resultsShown = false;
    notice = nullptr;
    message = text;
    ui->searchResults->setText(text());
}

void statusWidget::setNotice(const Text &text)
{
    setMessage(text);
    notice = text;
}

void statusWidget::showResults(int count, bool preview)
{
    // A negative count is ignored until results have been shown once; after that it leaves only
    // the notice, or an empty line.
    if (count < 0 && !resultsShown)
        return;
    resultCount = count;
    resultPreview = preview;
    resultsShown = true;
    writeResults();
}

void statusWidget::writeResults()
{
    QString text;
    if (resultCount >= 0) {
        text = tr("%n results", nullptr, resultCount);
        if (resultPreview)
            text += tr(" (press Enter to show all results)");
        else if (resultCount > 9999)
            text += tr(" (please narrow your search criteria)");
    }
    if (notice)
        text = text.isEmpty() ? notice() : text + QStringLiteral(" | ") + notice();
    ui->searchResults->setText(text);
}

void statusWidget::showEditorPosition(int first, int second, bool selection)
{
    // Returns before storing anything, so a position given while the bar shows is lost.
    if (!ui->progressBar->isHidden())
        return;
    positionFirst = first;
    positionSecond = second;
    positionSelection = selection;
    // A negative first value is kept, so a language change does not write the position again.
    if (first < 0) {
        ui->editorInfo->hide();
        return;
    }
    ui->progressLabel->hide();
    writeEditorPosition();
    ui->editorInfo->show();
}

void statusWidget::writeEditorPosition()
{
    const int first = positionFirst;
    const int second = positionSecond;
    const bool selection = positionSelection;
    // 64 bits, so a line at INT_MAX still shows one past it.
    const qint64 firstShown = qint64(first) + 1;
    if (!selection)
        ui->editorInfo->setText(tr("Line %1 Column %2").arg(firstShown).arg(qint64(second) + 1));
    else if (first < 1)
        ui->editorInfo->setText(tr("Characters %2").arg(second));
    else
        ui->editorInfo->setText(tr("Lines %1, Characters %2").arg(firstShown).arg(second));
}

void statusWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // A language change calls the stored callables again; a result display is rebuilt in place of
    // the message.
    if (resultsShown)
        writeResults();
    else if (message)
        ui->searchResults->setText(message());
    if (progressText)
        ui->progressLabel->setText(progressText());
    if (positionFirst >= 0)
        writeEditorPosition();
}
