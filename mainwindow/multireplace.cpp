/*
 * Shows the hits of a replaceModel_t in a modal dialog and lets the user replace them at once or
 * step through them. setModel hands the model to every pane and must come before showHits, which
 * fills the lists and selects the first entry. In the overview the hits list and its preview sit
 * side by side. In step view one full list takes their place and the source panes follow the
 * current hit. selectHit moves the selection: it calls writeFile when the file changes, then
 * opens, previews and marks. Mode 0 replaces terms, mode 1 clears lines.
 */
#include "mainwindow/multireplace.h"

#include "mainwindow/multiresults.h"
#include "mainwindow/replacemodel.h"
#include "mainwindow/searchtextinput.h"
#include "settings/actions.h"
#include "settings/colors.h"
#include "settings/settings_application.h"
#include "settings/settings_keybinds.h"
#include "settings/settings_registry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each name's position is the m_colors slot applyColors fills from its style, read back through
// the COLOR_ indices.
const char *const kColorNames[6] = {"MULTI_SEARCH",     "MULTI_SELECT",  "MULTI_STEPVIEW",
                                    "MULTI_STEPSOURCE", "MULTI_REPLACE", "MULTI_REMOVE"};

// Linked both ways; the echo stops because setValue with an unchanged value emits no valueChanged.
void linkScrollBars(QScrollBar *a, QScrollBar *b)
{
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

void linkPanes(MultiResults *a, MultiResults *b)
{
    linkScrollBars(a->horizontalScrollBar(), b->horizontalScrollBar());
    linkScrollBars(a->verticalScrollBar(), b->verticalScrollBar());
}

MultiResults *makePane(QWidget *parent, const char *name)
{
    auto *pane = new MultiResults(parent);
    pane->setObjectName(QLatin1String(name));
    return pane;
}

QToolButton *makeToolButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(32, 32);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    return button;
}

// Unpolish then polish makes the style apply afresh to state set just before, here the fields'
// read-only flag in setViewMode.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

MultiReplace::MultiReplace(QWidget *parent)
    : QDialog(parent)
{
    // buildForm creates every widget the rest of the constructor uses, so it runs first.
    buildForm();
    const QString theme = g_settings.style.currentName;
    setButtonIcon(srcButton, theme, QStringLiteral("source"), tr("Source"));
    setButtonIcon(btnSkip, theme, QStringLiteral("next"), tr("Skip"));
    setButtonIcon(btnReplaceNext, theme, QStringLiteral("replacenext"), tr("Replace"));
    setButtonIcon(btnAll, theme, QStringLiteral("replaceall"), tr("All"));
    setButtonIcon(btnEnd, theme, QStringLiteral("abort"), tr("Abort"));
    srcButton->setToolTip(tr("Show source"));
    btnSkip->setToolTip(tr("Skip and go to next"));
    btnReplaceNext->setToolTip(tr("Replace and go to next"));
    btnAll->setToolTip(tr("Replace all"));
    btnEnd->setToolTip(tr("End current step replace"));
    // End stays disabled outside step view; VIEW_STEP enables it.
    btnEnd->setEnabled(false);

    connect(btnAll, &QToolButton::clicked, this, &MultiReplace::onReplaceAllPressed);
    connect(btnReplaceNext, &QToolButton::clicked, this, &MultiReplace::onReplaceNextPressed);
    connect(btnSkip, &QToolButton::clicked, this, &MultiReplace::onReplaceSkipPressed);
    connect(lineEdit_replacewords, &SearchTextInput::messageClicked, this, &MultiReplace::onMessageClicked);
    connect(srcButton, &QToolButton::clicked, this, &MultiReplace::onShowSourcePressed);
    connect(btnEnd, &QToolButton::clicked, this, &MultiReplace::onEndStepReplace);
    connect(lineEdit_replacewords, &QLineEdit::textChanged, this, &MultiReplace::onLineReplaceChanged);
    connect(lineEdit_searchwords, &QLineEdit::textChanged, this, &MultiReplace::onLineSearchChanged);
    for (MultiResults *pane : {pte_hits, pte_fullview, pte_replace})
        connect(pane, &MultiResults::lineDblClicked, this, &MultiReplace::onHitsClicked);
    connect(btnOk, &QPushButton::clicked, this, &MultiReplace::on_btnOk_clicked);
    connect(btnExit, &QPushButton::clicked, this, &MultiReplace::on_btnExit_clicked);

    // The step keys come from the key binding settings and call onStepNext and onStepPrev, which
    // both go through stepMove.
    createAction(this, "step next", SLOT(onStepNext()), g_settings.keySequence(KB_NEXT_RESULT), this);
    createAction(this, "step previous", SLOT(onStepPrev()), g_settings.keySequence(KB_PREV_RESULT), this);
    // The mode message is a label inside the replace field: the key reaches it without a mouse.
    createAction(this, "switch mode", SLOT(onMessageClicked()), modeKey(), this);
    // The rows of the hits list and its preview, and those of the two source panes, stay level
    // while scrolling.
    linkPanes(pte_hits, pte_replace);
    linkPanes(pte_source_unedited, pte_source_edited);
    btnOk->hide();
    lblReplacedResults->hide();
    showModeMessage();
}

MultiReplace::~MultiReplace() = default;

// Stacks, top to bottom, the tool buttons, the field labels, the search and replace fields, the
// hidden full list, the two-sided splitter and the OK and Exit row. The full list and the splitter
// take the spare height.
void MultiReplace::buildForm()
{
    setObjectName(QStringLiteral("MultiReplace"));
    setWindowTitle(tr("Focused Replace"));
    resize(1130, 749);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setModal(true);
    setFocusPolicy(Qt::NoFocus);

    auto *verticalLayout = new QVBoxLayout(this);
    auto *topLayout = new QHBoxLayout;
    srcButton = makeToolButton(this, "srcButton");
    btnSkip = makeToolButton(this, "btnSkip");
    btnReplaceNext = makeToolButton(this, "btnReplaceNext");
    btnAll = makeToolButton(this, "btnAll");
    btnEnd = makeToolButton(this, "btnEnd");
    for (QToolButton *button : {srcButton, btnSkip, btnReplaceNext, btnAll, btnEnd})
        topLayout->addWidget(button);
    topLayout->addStretch();
    verticalLayout->addLayout(topLayout);

    auto *frameLabels = new QFrame(this);
    frameLabels->setObjectName(QStringLiteral("frame_labels"));
    auto *labels = new QHBoxLayout(frameLabels);
    labels->setContentsMargins(0, 0, 0, 0);
    labels->addWidget(new QLabel(tr("Search"), frameLabels));
    labels->addWidget(new QLabel(tr("Replace"), frameLabels));
    verticalLayout->addWidget(frameLabels);

    auto *frameWords = new QFrame(this);
    frameWords->setObjectName(QStringLiteral("frame_words"));
    auto *words = new QHBoxLayout(frameWords);
    words->setContentsMargins(0, 0, 0, 0);
    lineEdit_searchwords = new QLineEdit(frameWords);
    lineEdit_searchwords->setObjectName(QStringLiteral("lineEdit_searchwords"));
    lineEdit_replacewords = new SearchTextInput(frameWords);
    lineEdit_replacewords->setObjectName(QStringLiteral("lineEdit_replacewords"));
    lineEdit_replacewords->setProperty("allowInputHint", false);
    lineEdit_replacewords->showHintHelp(false);
    words->addWidget(lineEdit_searchwords);
    words->addWidget(lineEdit_replacewords);
    verticalLayout->addWidget(frameWords);

    pte_fullview = makePane(this, "pte_fullview");
    pte_fullview->hide();
    verticalLayout->addWidget(pte_fullview, 1);

    frame_views = new QFrame(this);
    frame_views->setObjectName(QStringLiteral("frame_views"));
    auto *viewsLayout = new QVBoxLayout(frame_views);
    viewsLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, frame_views);
    splitter->setObjectName(QStringLiteral("splitterMulti"));
    // The members are bound by reference, so each call assigns the list, file name line and source
    // pane it creates. List and source share the side's height equally.
    auto addSide = [splitter](const char *name, MultiResults *&list, QLineEdit *&fileName, MultiResults *&source,
                              const char *listName, const char *fileNameName, const char *sourceName) {
        auto *side = new QWidget(splitter);
        side->setObjectName(QLatin1String(name));
        auto *layout = new QVBoxLayout(side);
        layout->setContentsMargins(0, 0, 0, 0);
        list = makePane(side, listName);
        fileName = new QLineEdit(side);
        fileName->setObjectName(QLatin1String(fileNameName));
        fileName->setReadOnly(true);
        source = makePane(side, sourceName);
        layout->addWidget(list, 1);
        layout->addWidget(fileName);
        layout->addWidget(source, 1);
        splitter->addWidget(side);
    };
    addSide("verticalLayoutWidget", pte_hits, filename_hits, pte_source_unedited, "pte_hits", "filename_hits",
            "pte_source_unedited");
    addSide("verticalLayoutWidget_2", pte_replace, filename_replace, pte_source_edited, "pte_replace",
            "filename_replace", "pte_source_edited");
    viewsLayout->addWidget(splitter);
    verticalLayout->addWidget(frame_views, 1);
    // File names and source panes stay hidden until showSource(true).
    for (QWidget *widget : {static_cast<QWidget *>(filename_hits), static_cast<QWidget *>(filename_replace),
                            static_cast<QWidget *>(pte_source_unedited), static_cast<QWidget *>(pte_source_edited)})
        widget->hide();

    auto *buttons = new QHBoxLayout;
    lblReplacedResults = new QLabel(this);
    lblReplacedResults->setObjectName(QStringLiteral("lblReplacedResults"));
    btnOk = new QPushButton(tr("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnExit = new QPushButton(tr("Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    buttons->addStretch();
    buttons->addWidget(lblReplacedResults);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    verticalLayout->addLayout(buttons);
}

// Icon files are named from theme and icon: for theme T and icon next, the normal one is
// :/gui/multi-24/multi_T_next_normal.svg. The hover file serves both Selected and Active.
void MultiReplace::setButtonIcon(QToolButton *button, const QString &theme, const QString &icon, const QString &text)
{
    const QString base = QStringLiteral(":/gui/multi-24/multi_%1_%2").arg(theme, icon);
    QIcon result;
    result.addFile(base + QStringLiteral("_normal.svg"), QSize(24, 24), QIcon::Normal, QIcon::Off);
    result.addFile(base + QStringLiteral("_invalid.svg"), QSize(24, 24), QIcon::Disabled, QIcon::Off);
    result.addFile(base + QStringLiteral("_hover.svg"), QSize(24, 24), QIcon::Selected, QIcon::Off);
    result.addFile(base + QStringLiteral("_hover.svg"), QSize(24, 24), QIcon::Active, QIcon::Off);
    button->setIcon(result);
    button->setText(text);
}

// All five panes share the one pointer. The edit handlers return early while it is null, but
// selectHit and VIEW_STEP index it without a check.
void MultiReplace::setModel(replaceModel_t *model)
{
    m_model = model;
    for (MultiResults *pane : {pte_hits, pte_replace, pte_source_unedited, pte_source_edited, pte_fullview})
        pane->model = model;
}

void MultiReplace::applyColors(const Settings_Style::Lexer_t *lexer)
{
    // A name the lexer has no style for leaves that slot as it was. Every pane then takes the
    // search colours as its base.
    for (int row = 0; row < 6; ++row) {
        const QString name = QLatin1String(kColorNames[row]);
        const Settings_Style::Lexer_t::Style_t *style = Settings_Style::findWordsStyle(lexer, name);
        if (!style)
            continue;
        m_colors[row] = {name, colorFromBgr(style->bgColor), colorFromBgr(style->fgColor)};
    }
    for (MultiResults *pane : {pte_hits, pte_replace, pte_source_unedited, pte_source_edited, pte_fullview})
        pane->setColors(m_colors[COLOR_SEARCH].background, m_colors[COLOR_SEARCH].foreground);
}

void MultiReplace::showHits()
{
    if (!m_model)
        return;
    buildHitsText();
    m_model->highlightTexts = m_model->terms.toList();
    const QString first = m_model->terms.value(0);
    // Setting a field emits textChanged when its text differs, which runs the handlers. The search
    // one rebuilds the terms from the first term unless it is blank, and both redraw the preview.
    lineEdit_searchwords->setText(first);
    lineEdit_replacewords->setText(first);
    pte_hits->setPlainText(m_model->hitsText);
    pte_hits->showModelWords();
    setViewMode(VIEW_OVERVIEW);
    selectHit(firstEntry());
    showModeMessage();
}

int MultiReplace::firstEntry() const
{
    // Starting from -1 makes index 0 the first candidate. With needHit false, it returns the first
    // hit entry of a loadable file, decided or not.
    return nextHit(1, -1, false);
}

QString MultiReplace::listLine(int index, bool grouped, const QString &text) const
{
    // The tab's list line: a separator shows as an empty line, a header and a path hit as the
    // path, a hit on a file's first line like any other.
    const replaceHit_t &hit = m_model->hits[index];
    if (hit.fileIndex < 0)
        return QString();
    return resultLineText(grouped, g_settings.appBool(APP_HITS_REMOVE_TABS), toConfiguredSeparators(hit.path),
                          isHitEntry(index, grouped) ? hit.line : -1, text);
}

// One line per hit, so row i of every list is hit i; onHitsClicked and showLine rely on that.
void MultiReplace::buildHitsText()
{
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    QStringList out;
    for (int i = 0; i < m_model->hits.size(); ++i)
        out.append(listLine(i, grouped, shownText(i)));
    m_model->hitsText = out.join(QLatin1Char('\n'));
    pte_hits->setPlainText(m_model->hitsText);
    pte_replace->setPlainText(m_model->hitsText);
}

QString MultiReplace::shownText(int index) const
{
    const replaceHit_t &hit = m_model->hits[index];
    // A replaced hit shows its pending text as the index would store it, using m_bomRows' entry
    // for its file.
    if (hit.state != HIT_REPLACED)
        return hit.lineText;
    // As the index would hold the line now.
    return indexLineText(indexLineBytes(hit.pendingText, m_bomRows.value(hit.fileIndex)));
}

void MultiReplace::previewReplace()
{
    // Only the lines of hits still undecided change, and only those that hold a term: neither
    // paths nor headers are written by a replace, and a replaced or skipped hit stays so.
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    const QString replacement = lineEdit_replacewords->text();
    QStringList lines;
    QVector<int> changed;
    for (int i = 0; i < m_model->hits.size(); ++i) {
        const QString text = shownText(i);
        // A row changes only when it is a hit entry, undecided, and its line still holds a term.
        // In mode 0 such rows show the replaced text and the replacement is highlighted. In mode 1
        // they keep their text and get the remove colours, with no words highlighted.
        const bool changes = isHitEntry(i, grouped) && !m_model->hits[i].decided() && LineContainsHit(i);
        if (changes)
            changed.append(i);
        lines.append(listLine(i, grouped,
                              changes && mode == 0 ? replaceTerms(text, m_model->terms, replacement, m_model->termCase)
                                                   : text));
    }
    pte_replace->setPlainText(lines.join(QLatin1Char('\n')));
    m_model->highlightTexts.clear();
    if (mode == 0) {
        m_model->highlightTexts.append(replacement);
        pte_replace->showModelWords();
    } else {
        pte_replace->markHitLines(changed, m_colors[COLOR_REMOVE].background, m_colors[COLOR_REMOVE].foreground);
    }
}

void MultiReplace::onLineReplaceChanged(const QString &text)
{
    if (!m_model)
        return;
    // The preview list is redrawn before the replacement is stored. The source panes then show the
    // same hit again with the new text, its index read before takeBackPreview runs.
    previewReplace();
    // The previewed hit in the source panes shows what the field now holds.
    m_model->replacement = text;
    const int previewed = m_previewHit;
    if (previewed >= 0) {
        takeBackPreview();
        previewHit(previewed);
        markStep(previewed);
    }
}

void MultiReplace::onLineSearchChanged(const QString &text)
{
    if (!m_model)
        return;
    const QString trimmed = text.trimmed();
    // A blank field leaves the terms as they were; the preview shows what they would write.
    if (!trimmed.isEmpty()) {
        // makeSearchTermVariants rebuilds the terms from the trimmed text before the hits and
        // source are redrawn.
        m_model->makeSearchTermVariants(trimmed);
        m_model->highlightTexts = m_model->terms.toList();
        pte_hits->showModelWords();
        refreshSource();
    }
    previewReplace();
}

void MultiReplace::onMessageClicked()
{
    // While the fields are read-only, as in step view, the mode cannot change. Mode 1 disables
    // Skip and Replace next; mode 0 enables them again.
    if (lineEdit_replacewords->isReadOnly())
        return;
    mode = mode == 0 ? 1 : 0;
    const bool replaceHit = mode == 0;
    btnSkip->setEnabled(replaceHit);
    btnReplaceNext->setEnabled(replaceHit);
    btnSkip->setToolTip(replaceHit ? tr("Skip and go to next") : tr("Operation not supported"));
    btnReplaceNext->setToolTip(replaceHit ? tr("Replace and go to next") : tr("Operation not supported"));
    if (m_model) {
        previewReplace();
        refreshSource();
    }
    showModeMessage();
}

void MultiReplace::refreshSource()
{
    // Filled afresh when next shown, and at once when shown now.
    if (m_panesFilled) {
        forgetPreview();
        m_panesFilled = false;
    }
    if (sourceShown && current >= 0)
        selectHit(current);
}

// One key serves the action and the text showModeMessage puts in the tool tip, so the two agree.
QKeySequence MultiReplace::modeKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_L);
}

void MultiReplace::showModeMessage()
{
    const QString key = modeKey().toString(QKeySequence::NativeText);
    // The message names the mode that is on; its tool tip names what a click switches to.
    lineEdit_replacewords->showMessage(mode == 0 ? tr("Replace hit") : tr("Clear line"));
    lineEdit_replacewords->setMessageToolTip(mode == 0 ? tr("Clear the lines of the hits instead (%1)").arg(key)
                                                       : tr("Replace the hits instead of clearing their lines (%1)").arg(key));
}

void MultiReplace::showSource(bool shown)
{
    // The flag is read by selectHit, refreshSource and onShowSourcePressed; showing also fills the
    // panes.
    sourceShown = shown;
    for (QWidget *widget : {static_cast<QWidget *>(filename_hits), static_cast<QWidget *>(filename_replace),
                            static_cast<QWidget *>(pte_source_unedited), static_cast<QWidget *>(pte_source_edited)})
        widget->setVisible(shown);
    if (shown)
        fillSourcePanes();
}

void MultiReplace::setViewMode(int view)
{
    switch (view) {
    // The overview unlocks both fields and the Source button, calls takeBackPreview and hides the
    // source.
    case VIEW_OVERVIEW:
        btnEnd->setEnabled(false);
        btnEnd->setToolTip(QString());
        lineEdit_searchwords->setReadOnly(false);
        lineEdit_replacewords->setReadOnly(false);
        srcButton->setEnabled(true);
        pte_fullview->hide();
        pte_hits->show();
        pte_replace->show();
        takeBackPreview();
        showSource(false);
        break;
    case VIEW_STEP:
        btnEnd->setEnabled(true);
        btnEnd->setToolTip(tr("End step replace"));
        // Stepping needs the source. If it is hidden, it is shown through VIEW_SHOW_SOURCE and the
        // Source button stays locked until the overview enables it again.
        if (!sourceShown) {
            setViewMode(VIEW_SHOW_SOURCE);
            srcButton->setEnabled(false);
        }
        // The replacement is fixed from the field for the whole step run. The fields turn
        // read-only, which also blocks mode switches.
        m_model->replacement = lineEdit_replacewords->text();
        pte_hits->hide();
        pte_replace->hide();
        lineEdit_searchwords->setReadOnly(true);
        lineEdit_replacewords->setReadOnly(true);
        // The full list gets the same one-line-per-hit text, so hit indices select its rows too.
        pte_fullview->setPlainText(m_model->hitsText);
        pte_fullview->show();
        break;
    case VIEW_SHOW_SOURCE:
        showSource(true);
        // The current line is marked only when its hit lies in the loaded file and within its
        // lines.
        if (fileLine(current) >= 0) {
            pte_source_unedited->showLine(fileLine(current), m_colors[COLOR_STEPSOURCE].background,
                                          m_colors[COLOR_STEPSOURCE].foreground);
            pte_source_edited->showLine(fileLine(current), m_colors[COLOR_REPLACE].background,
                                        m_colors[COLOR_REPLACE].foreground);
        }
        break;
    case VIEW_HIDE_SOURCE:
        takeBackPreview();
        showSource(false);
        break;
    }
    repolish(lineEdit_searchwords);
    repolish(lineEdit_replacewords);
}

void MultiReplace::onShowSourcePressed()
{
    setViewMode(sourceShown ? VIEW_HIDE_SOURCE : VIEW_SHOW_SOURCE);
    // Showing the source reselects the current hit so its preview and marks are drawn.
    if (sourceShown && current >= 0)
        selectHit(current);
}

int MultiReplace::fileLine(int index) const
{
    if (!m_model || index < 0 || index >= m_model->hits.size())
        return -1;
    const replaceHit_t &hit = m_model->hits[index];
    if (hit.fileIndex != loadedFile || hit.line < 0)
        return -1;
    const int line = hit.line - hit.lineShift;
    return line >= 0 && line < m_file.lineCount() ? line : -1;
}

void MultiReplace::selectHit(int index)
{
    if (current >= 0 && current < m_model->hits.size())
        m_model->hits[current].modeAtReplace = mode;
    takeBackPreview();
    // A header, a path entry or a separator is never a step: it stands for the hit after it.
    if (index >= 0 && index < m_model->hits.size() && !isHitEntry(index, g_settings.appBool(APP_GROUP_RESULTS)))
        index = nextHit(1, index, false);
    // current is set even when no hit entry follows, so a -1 here leaves nothing selected.
    current = index;
    if (index < 0 || index >= m_model->hits.size())
        return;
    const replaceHit_t &hit = m_model->hits[index];
    if (hit.fileIndex < 0)
        return;
    if (hit.fileIndex != loadedFile) {
        // Confirmed changes are written before another file takes the panes.
        writeFile();
        if (pte_fullview->isVisible())
            lastFile = -1;
    }
    // If the file cannot be opened, the selection stays on this hit but nothing is marked.
    if (!openFile(hit.fileIndex))
        return;
    const multiColor_t &select = m_colors[COLOR_SELECT];
    // In full view only that list is marked; otherwise the hits list is, and in mode 0 the preview
    // as well.
    if (pte_fullview->isVisible()) {
        pte_fullview->showLine(index, select.background, select.foreground);
    } else {
        pte_hits->showLine(index, select.background, select.foreground);
        // In clear-line mode the preview keeps the bars of every line Replace all removes.
        if (mode == 0)
            pte_replace->showLine(index, select.background, select.foreground);
    }
    // With the source shown, the hit's mode is stored before previewHit and markStep draw it.
    if (sourceShown) {
        fillSourcePanes();
        if (hit.line >= 0) {
            m_model->hits[index].modeAtReplace = mode;
            previewHit(index);
            markStep(index);
        }
    }
}

void MultiReplace::markStep(int index)
{
    // Nothing is marked when the hit is not a line of the loaded file.
    const int line = fileLine(index);
    if (line < 0)
        return;
    const multiColor_t &source = m_colors[COLOR_STEPSOURCE];
    const multiColor_t &replace = m_colors[COLOR_REPLACE];
    if (mode == 1) {
        // Every line of the file that Replace all removes is barred where it stands; the edited
        // source shows the file without them.
        const multiColor_t &remove = m_colors[COLOR_REMOVE];
        pte_source_unedited->showLine(line, source.background, source.foreground);
        pte_source_unedited->markHitLines(linesToClear(), remove.background, remove.foreground);
        pte_source_edited->markHitLines({}, replace.background, replace.foreground);
    } else {
        pte_source_unedited->showWordsInLine(line, m_model->terms.toList(), source.background, source.foreground);
        pte_source_edited->showWordInLine(line, m_model->replacement, replace.background, replace.foreground);
    }
}

void MultiReplace::stepMove(int direction)
{
    // In full view only undecided hits that still hold a term are stops. When none is found, the
    // selection stays where it is.
    const int next = nextHit(direction, current, pte_fullview->isVisible());
    if (next >= 0)
        selectHit(next);
}

void MultiReplace::onStepNext()
{
    stepMove(1);
}

void MultiReplace::onStepPrev()
{
    stepMove(-1);
}

void MultiReplace::onHitsClicked(int line)
{
    // The clicked row is the hit index, since each list holds one line per hit.
    selectHit(line);
}

void MultiReplace::backToOverview()
{
    // The view changes first. The lists are then rebuilt so replaced hits show their new text, the
    // preview is redone and the first entry selected.
    setViewMode(VIEW_OVERVIEW);
    buildHitsText();
    previewReplace();
    selectHit(firstEntry());
}

void MultiReplace::onEndStepReplace()
{
    writeFile();
    backToOverview();
}

void MultiReplace::on_btnOk_clicked()
{
    // OK and Exit both call writeFile and then accept.
    writeFile();
    accept();
}

void MultiReplace::on_btnExit_clicked()
{
    writeFile();
    accept();
}

bool MultiReplace::LineContainsHit(int index) const
{
    return m_model->hitHoldsTerm(m_model->hits[index]);
}

int MultiReplace::nextHit(int step, int from, bool needHit) const
{
    // Walks from from in steps of step, wrapping at both ends, for at most count + 1 candidates;
    // reaching from again gives -1. Example: count 5, from 3, step 1 tries 4, 0, 1, 2, then stops
    // at 3. From -1 it tries 0 to 4, then 0 again, and gives up.
    const int count = m_model ? m_model->hits.size() : 0;
    if (count == 0)
        return -1;
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    int candidate = from;
    for (int guard = 0; guard <= count; ++guard) {
        candidate += step;
        if (candidate >= count)
            candidate = 0;
        else if (candidate < 0)
            candidate = count - 1;
        if (candidate == from)
            return -1;
        const replaceHit_t &hit = m_model->hits[candidate];
        // Entries that are not hits, and those of files unloadable reports, are passed over.
        if (!isHitEntry(candidate, grouped) || unloadable(hit.fileIndex))
            continue;
        // A step goes to hits still undecided; the overview selects any.
        if (!needHit || (!hit.decided() && LineContainsHit(candidate)))
            return candidate;
    }
    return -1;
}
