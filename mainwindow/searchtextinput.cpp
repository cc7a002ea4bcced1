#include "mainwindow/searchtextinput.h"

#include "mainwindow/clickablelabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {
// Characters of the query that a shortened notice leaves visible.
constexpr int kQueryRoomChars = 16;
} // namespace

SearchTextInput::SearchTextInput(QWidget *parent) : QLineEdit(parent)
{
    setMouseTracking(true);

    message = new ClickableLabel(this);
    message->setObjectName(QStringLiteral("searchinfo"));
    message->setText(QStringLiteral("Press enter to see all results"));
    message->adjustSize();
    placeMessage();
    message->hide();
    // The notice's text only sizes it here: a resize shows a notice that has text, and a fresh
    // field must not claim that results were cut short.
    message->clear();
    connect(message, &ClickableLabel::clicked, this, &SearchTextInput::messageClicked);

    hint = new QToolButton(this);
    hint->setObjectName(QStringLiteral("searchinfo_hint"));
    hint->setCursor(Qt::ArrowCursor);
    // Readable without a style sheet; a theme may draw an image over it instead.
    hint->setText(QStringLiteral("?"));
    hint->setFixedSize(hintWidth - 4, hintWidth - 4);
    hint->setAttribute(Qt::WA_Hover);
    hint->setAutoRaise(true);
    hint->show();
    connect(hint, &QToolButton::clicked, this, &SearchTextInput::hintPressed);
    hint->installEventFilter(this);
}

SearchTextInput::~SearchTextInput() = default;

void SearchTextInput::showMessage(const QString &text)
{
    messageContext = nullptr;
    messageSource = nullptr;
    setMessageText(text);
}

void SearchTextInput::showTranslatedMessage(const char *context, const char *text)
{
    setMessageText(QCoreApplication::translate(context, text));
    messageContext = context;
    messageSource = text;
}

void SearchTextInput::setMessageToolTip(const QString &text)
{
    messageToolTip = text;
    fitMessage();
}

void SearchTextInput::setMessageText(const QString &text)
{
    messageText = text;
    fitMessage();
    placeMessage();
    message->show();
    keepTextClear();
}

void SearchTextInput::clearMessage()
{
    setPlaceholderText(placeholder());
    placeholderSet = true;
    message->hide();
    message->clear();
    messageText.clear();
    messageToolTip.clear();
    messageSource = nullptr;
    keepTextClear();
}

bool SearchTextInput::isMessageVisible() const
{
    return !message->isHidden();
}

void SearchTextInput::showHintHelp(bool show)
{
    if (show && !tipShown) {
        tipShown = true;
        QToolTip::showText(hint->mapToGlobal(QPoint(0, height() - hint->height() + 6)), tr("searchhint"), hint);
    } else {
        tipShown = false;
    }
}

void SearchTextInput::hintPressed()
{
    if (hintsAllowed)
        showHintHelp(true);
}

bool SearchTextInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == hint && hintsAllowed) {
        if (event->type() == QEvent::HoverEnter)
            showHintHelp(true);
        else if (event->type() == QEvent::HoverLeave)
            tipShown = false;
    }
    return QLineEdit::eventFilter(watched, event);
}

void SearchTextInput::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    hintsAllowed = property("allowInputHint").toBool();
    if (!hintsAllowed)
        hintWidth = 0;
    if (!messageText.isEmpty()) {
        fitMessage();
        placeMessage();
        message->show();
    }
    hint->setVisible(hintsAllowed);
    if (hintsAllowed)
        placeHint();
    keepTextClear();
}

void SearchTextInput::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    if (placeholderSet)
        setPlaceholderText(placeholder());
    if (messageSource)
        setMessageText(QCoreApplication::translate(messageContext, messageSource));
}

QString SearchTextInput::placeholder()
{
    // The same words the search line shows from its start, not a second wording of them.
    return QCoreApplication::translate("SearchTab", "Enter text here...");
}

void SearchTextInput::keepTextClear()
{
    // The typed text ends where the notice (or else the hint button) begins, so a long query
    // scrolls instead of running under them.
    const int right = message->isHidden() ? hintWidth : width() - message->x();
    setTextMargins(0, 0, right, 0);
}

void SearchTextInput::fitMessage()
{
    // In a narrow field the notice is shortened (the tool tip keeps it whole), so the query keeps
    // room for a few words.
    message->ensurePolished();
    const QFontMetrics metrics(message->font());
    const int room = width() - hintWidth - 4 - metrics.averageCharWidth() * kQueryRoomChars;
    message->setText(metrics.elidedText(messageText, Qt::ElideRight, std::max(room, 0)));
    QStringList tip;
    if (message->text() != messageText)
        tip << messageText;
    if (!messageToolTip.isEmpty())
        tip << messageToolTip;
    message->setToolTip(tip.join(QLatin1Char('\n')));
    message->adjustSize();
}

void SearchTextInput::placeMessage()
{
    message->move(width() - hintWidth - message->width() - 4, (height() - message->height()) / 2);
}

void SearchTextInput::placeHint()
{
    hint->move(width() - hint->width() - 4, (height() - hint->height()) / 2);
}
