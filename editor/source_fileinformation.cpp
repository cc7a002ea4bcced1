/*
 * Builds the strip above the source view. It shows the current file's path in a read-only line
 * edit, flanked by read-only, save, reload and edit buttons. setState takes a bit mask describing
 * the file and shows only the buttons that fit it. shownState remembers the last mask so repeats
 * cost nothing, and setPath resets it because an empty path changes the outcome. A context menu on
 * the path, with shortcuts from the key-binding settings, copies or selects it, opens its folder,
 * or starts a search for the selected text; the folder and search requests are passed on as
 * signals.
 */
#include "editor/source_fileinformation.h"

#include "settings/actions.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

Source_FileInformation::Source_FileInformation(QWidget *parent)
    : QWidget(parent)
{
    setupForm();
    // The filter turns a double-click on the path into selecting all of it.
    form->lineSourceFile->installEventFilter(this);
    connect(form->btnReload, &QPushButton::clicked, this, &Source_FileInformation::onReloadClicked);
    connect(form->btnSave, &QPushButton::clicked, this, &Source_FileInformation::onSaveClicked);
    connect(form->btnEdit, &QPushButton::clicked, this, &Source_FileInformation::onEditClicked);
    // Replaces the line edit's own menu with the one fillPathMenu builds.
    form->lineSourceFile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->lineSourceFile, &QWidget::customContextMenuRequested, this, &Source_FileInformation::showContextMenu);

    const auto make = [this](const char *text, const char *slot, int binding) {
        QAction *a = createAction(this, text, slot, g_settings.keySequence(binding), nullptr);
        // Limits each shortcut to times when the focus is inside the action's parent widget.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return a;
    };
    actionCopy = make(QT_TRANSLATE_NOOP("QWidget", "Copy"), SLOT(OnCopy()), KB_SELECTION_COPY);
    actionSelectAll = make(QT_TRANSLATE_NOOP("QWidget", "Select All"), SLOT(OnSelectAll()), KB_SELECT_ALL);
    actionOpenFolder = make(QT_TRANSLATE_NOOP("QWidget", "Goto file location..."), SLOT(OnOpenFolder()), KB_OPEN_LOCATION);
    actionFindCurrent = make(QT_TRANSLATE_NOOP("QWidget", "Search For"), SLOT(OnFindCurrent()), KB_SEARCH_FOR_CURRENT_TAB);
    actionFindNewTab = make(QT_TRANSLATE_NOOP("QWidget", "Search For In New Tab"), SLOT(OnFindNewTab()), KB_SEARCH_FOR_NEW_TAB);
    addAction(actionOpenFolder);
    addAction(actionFindCurrent);
    addAction(actionFindNewTab);

    // -1 matches no mask, so setState(1) below is applied and starts with every button hidden.
    shownState = -1;
    setState(1);
    // Reload stays disabled until setReloadEnabled turns it on.
    form->btnReload->setEnabled(false);
    form->btnReadonly->setToolTip(tr("File is readonly"));
    form->btnSave->setToolTip(tr("Save file"));
    form->btnReload->setToolTip(tr("Reload file"));
    form->btnEdit->setToolTip(tr("Edit file"));
}

Source_FileInformation::~Source_FileInformation()
{
    delete form;
}

void Source_FileInformation::setupForm()
{
    form = new form_t;
    setObjectName(QStringLiteral("Source_FileInformation"));
    setWindowTitle(QStringLiteral("Form"));
    resize(825, 41);
    setAutoFillBackground(false);
    form->horizontalLayout_2 = new QHBoxLayout(this);
    form->horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    form->horizontalLayout_2->setSpacing(0);
    form->horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    form->groupBox_fileinfo = new QGroupBox(this);
    form->groupBox_fileinfo->setObjectName(QStringLiteral("groupBox_fileinfo"));
    form->groupBox_fileinfo->setFlat(true);
    form->horizontalLayout_2->addWidget(form->groupBox_fileinfo);
    form->horizontalLayout = new QHBoxLayout(form->groupBox_fileinfo);
    form->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    form->horizontalLayout->setSpacing(0);
    form->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    const auto button = [this](const char *name, bool iconSized) {
        auto *b = new QPushButton(form->groupBox_fileinfo);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        // Only the reload and edit buttons get a fixed 16x16 icon size.
        if (iconSized)
            b->setIconSize(QSize(16, 16));
        form->horizontalLayout->addWidget(b);
        return b;
    };
    form->btnReadonly = button("btnReadonly", false);
    // The padlock button is only an indicator and takes no clicks.
    form->btnReadonly->setEnabled(false);
    form->btnSave = button("btnSave", false);
    form->lineSourceFile = new QLineEdit(form->groupBox_fileinfo);
    form->lineSourceFile->setObjectName(QStringLiteral("lineSourceFile"));
    form->lineSourceFile->setReadOnly(true);
    form->lineSourceFile->setMinimumSize(0, 24);
    form->horizontalLayout->addWidget(form->lineSourceFile);
    form->btnReload = button("btnReload", true);
    form->btnEdit = button("btnEdit", true);
    // The icons need the buttons, so they are set last.
    showStandardIcons();
}

void Source_FileInformation::showStandardIcons()
{
    // No theme ships images for these buttons, and they carry no text: without an icon they would
    // show blank. A theme's style sheet may still draw its own image over them.
    const auto set = [this](QPushButton *b, QStyle::StandardPixmap pixmap) {
        b->setIcon(style()->standardIcon(pixmap, nullptr, b));
    };
    form->btnReadonly->setIcon(readOnlyIcon());
    set(form->btnSave, QStyle::SP_DialogSaveButton);
    set(form->btnReload, QStyle::SP_BrowserReload);
    // The style has no pen; a desktop icon theme may have one.
    form->btnEdit->setIcon(QIcon::fromTheme(QStringLiteral("document-edit"),
                                            style()->standardIcon(QStyle::SP_FileDialogDetailedView, nullptr, form->btnEdit)));
}

QIcon Source_FileInformation::readOnlyIcon() const
{
    // Drawn at the screen's pixel ratio so the 16x16 padlock stays sharp on high-density screens.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The padlock uses the window text colour, so it suits both light and dark palettes.
    const QColor ink = palette().color(QPalette::Active, QPalette::WindowText);
    painter.setPen(QPen(ink, 1.6));
    painter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16); // shackle
    painter.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
    painter.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5); // body
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // Using the same pixmap for the disabled mode keeps the disabled button from greying out its
    // padlock.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

void Source_FileInformation::changeEvent(QEvent *event)
{
    // A theme switch changes the text colour the padlock is drawn in.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        form->btnReadonly->setIcon(readOnlyIcon());
    QWidget::changeEvent(event);
}

void Source_FileInformation::setPath(const QByteArray &utf8)
{
    form->lineSourceFile->setText(QString::fromUtf8(utf8));
    // Forces the next setState to apply even an unchanged mask, because the empty-path check
    // depends on the text.
    shownState = -1;
}

void Source_FileInformation::setState(int s)
{
    if (s == shownState)
        return;
    // The mask is remembered as given, before the empty-path bit is added.
    shownState = s;
    if (form->lineSourceFile->text().isEmpty())
        s |= 1;
    bool readOnly = false, reload = false, edit = false, save = false;
    // Bit 1 hides every button, and bit 32 leaves only reload. Otherwise, e.g., a mask of 4|16 =
    // 20 shows the padlock, save, reload and edit, and adding 8 hides edit.
    if (s & 1) {
        // no file: nothing to act on
    } else if (s & 32) {
        reload = true;
    } else {
        edit = !(s & 8);
        save = (s & 16) != 0;
        reload = true;
        readOnly = (s & 4) != 0;
    }
    form->btnReadonly->setVisible(readOnly);
    form->btnReload->setVisible(reload);
    form->btnEdit->setVisible(edit);
    form->btnSave->setVisible(save);
}

void Source_FileInformation::setReloadEnabled(bool enabled)
{
    form->btnReload->setEnabled(enabled);
}

bool Source_FileInformation::isEditHidden() const
{
    // isHidden reflects what setState chose, not whether the bar itself is on screen.
    return form->btnEdit->isHidden();
}

void Source_FileInformation::fillPathMenu()
{
    // Rebuilt on each opening so the search entries appear only while part of the path is
    // selected.
    pathMenu.clear();
    pathMenu.addAction(actionCopy);
    pathMenu.addAction(actionSelectAll);
    pathMenu.addAction(actionOpenFolder);
    if (form->lineSourceFile->hasSelectedText()) {
        pathMenu.addSeparator();
        pathMenu.addAction(actionFindCurrent);
        pathMenu.addAction(actionFindNewTab);
    }
}

void Source_FileInformation::showContextMenu(const QPoint &point)
{
    // No menu for an empty path.
    if (form->lineSourceFile->text().isEmpty())
        return;
    fillPathMenu();
    // The point arrives in line edit coordinates, so it is mapped to the screen.
    pathMenu.exec(form->lineSourceFile->mapToGlobal(point));
}

void Source_FileInformation::OnCopy()
{
    form->lineSourceFile->copy();
}

void Source_FileInformation::OnSelectAll()
{
    form->lineSourceFile->selectAll();
}

void Source_FileInformation::OnOpenFolder()
{
    emit onShowFileInExplorer();
}

void Source_FileInformation::OnFindNewTab()
{
    // A shortcut can trigger this without a selection; then nothing is emitted.
    if (form->lineSourceFile->hasSelectedText())
        emit onFindInNewTab(form->lineSourceFile->selectedText());
}

void Source_FileInformation::OnFindCurrent()
{
    // As in OnFindNewTab, it emits only when text is selected.
    if (form->lineSourceFile->hasSelectedText())
        emit onFindInCurrentTab(form->lineSourceFile->selectedText());
}

bool Source_FileInformation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form->lineSourceFile && event->type() == QEvent::MouseButtonDblClick) {
        form->lineSourceFile->selectAll();
        // Consumed, so the line edit does not select a single word instead.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Source_FileInformation::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click on the bar outside the path selects the whole path as well.
    form->lineSourceFile->selectAll();
    QWidget::mouseDoubleClickEvent(event);
}
