#include "dialogs/tutorialdialog.h"
#include "ui_tutorialdialog.h"

#include "settings/settings_registry.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QPixmap>

// Outside any namespace: the macro declares the resource's own function.
static void initHelpPictures()
{
    // Resources of a static library are registered only when asked for.
    static const bool registered = [] {
        Q_INIT_RESOURCE(helppictures);
        return true;
    }();
    (void)registered;
}

namespace {

constexpr int kTutorialMode = 0;
constexpr int kHowToMode = 1;

const Settings_Application::helpPage_t *helpPage(int mode, int index)
{
    if (mode == kTutorialMode)
        return g_settings.tutorial(index);
    if (mode == kHowToMode)
        return g_settings.howto(index);
    return nullptr; // no pages of their own
}

QString picturePath(int mode, const QString &image)
{
    initHelpPictures();
    return (mode == kTutorialMode ? QStringLiteral(":/gui/tutorials/") : QStringLiteral(":/gui/howto/")) + image;
}

} // namespace

TutorialDialog::TutorialDialog(QWidget *parent) : QDialog(parent), ui(new Ui::TutorialDialog)
{
    ui->setupUi(this);
    // Every command opens a new one: closed ones must not pile up hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->btnPrev, &QPushButton::clicked, this, &TutorialDialog::onClickedPrev);
    connect(ui->btnNext, &QPushButton::clicked, this, &TutorialDialog::onClickedNext);
    connect(ui->btnClose, &QPushButton::clicked, this, &TutorialDialog::onClose);
}

TutorialDialog::~TutorialDialog() = default;

void TutorialDialog::setMode(int newMode)
{
    mode = newMode;
    if (mode == kTutorialMode) {
        pageCount = g_settings.tutorialCount();
        ui->btnClose->setText(tr("Exit tutorial"));
    } else if (mode == kHowToMode) {
        pageCount = g_settings.howtoCount();
        ui->btnClose->setText(tr("Close"));
    }
}

void TutorialDialog::enableSteps(int index)
{
    ui->btnPrev->setEnabled(index > 0);
    ui->btnNext->setEnabled(index < pageCount - 1);
}

void TutorialDialog::showPage(int index)
{
    const Settings_Application::helpPage_t *shown = helpPage(mode, index);
    if (!shown) {
        // The page shown stays, and so do the steps that lead away from it.
        enableSteps(page);
        return;
    }
    page = index;
    enableSteps(index);
    ui->lblTitle->setText(shown->title);
    ui->lblDescription->setText(shown->description);
    ui->lblCount->setText(QStringLiteral("%1/%2").arg(index + 1).arg(pageCount));

    // The page keeps its width when its picture is missing, so its text is not squeezed.
    ui->frame->setMinimumWidth(qMax(0, shown->width));
    const QPixmap picture(picturePath(mode, shown->image));
    if (picture.isNull() || shown->width <= 0 || shown->height <= 0) {
        ui->lblImage->clear();
        ui->lblImage->clearMask();
        ui->lblImage->hide();
    } else {
        ui->lblImage->setPixmap(picture);
        ui->lblImage->setMask(picture.mask());
        ui->lblImage->setFixedSize(shown->width, shown->height);
        ui->lblImage->show();
    }
    setFixedSize(sizeHint());
    adjustSize();
    placeOverParent();
}

void TutorialDialog::placeOverParent()
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QSize s = size();
    const QRect r = parent->rect();
    if (s.width() >= r.width() || s.height() >= r.height())
        return;
    const QPoint p = parent->mapToGlobal(QPoint(0, 0));
    move(p.x() + r.width() / 2 - s.width() / 2, p.y() + r.height() / 2 - s.height() / 2);
}

void TutorialDialog::onClickedNext()
{
    showPage(page + 1);
}

void TutorialDialog::onClickedPrev()
{
    showPage(page - 1);
}

void TutorialDialog::takeFocus()
{
    raise();
    activateWindow();
    // Return presses it too: the dialog's first button, Prev, is disabled on the first page.
    QPushButton *first = ui->btnNext->isEnabled() ? ui->btnNext : ui->btnClose;
    first->setDefault(true);
    first->setFocus(Qt::ActiveWindowFocusReason);
}

void TutorialDialog::endFirstRun()
{
    if (mode == kTutorialMode)
        g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, false);
}

void TutorialDialog::onClose()
{
    endFirstRun();
    close();
}

void TutorialDialog::closeEvent(QCloseEvent *event)
{
    endFirstRun();
    event->accept();
}

void TutorialDialog::done(int result)
{
    // Escape ends the dialog without a close event: a tutorial put away that way was seen too.
    endFirstRun();
    QDialog::done(result);
}
