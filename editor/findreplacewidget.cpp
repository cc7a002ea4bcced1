/*
 * Builds a one-row find/replace bar in code and turns its buttons and keys into signals. Find, and
 * Return in the find field, raise clickedFindBtn. Replace, All, and Return in the replace field
 * raise clickedReplaceBtn with both field texts. The find-next binding raises gotoNext. text()
 * copies a field into the public findText or replaceText member each time it reads it, so
 * emitReplace refreshes both before emitting.
 */
#include "editor/findreplacewidget.h"

#include "settings/settings_registry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

FindReplaceWidget::FindReplaceWidget(QWidget *parent)
    : QWidget(parent)
{
    setupForm();
    // setupForm set the default name because the name was still empty at that point; this later
    // call replaces it, so the widget ends up named findReplaceMyWidget.
    setObjectName(QStringLiteral("findReplaceMyWidget"));
    // A signal-to-signal connection: a click re-emits clickedFindBtn without any text, so
    // receivers read the field through text().
    connect(form->btnFind, &QPushButton::clicked, this, &FindReplaceWidget::clickedFindBtn);
    connect(form->btnReplace, &QPushButton::clicked, this, &FindReplaceWidget::onClickedReplaceBtn);
    connect(form->btnAll, &QPushButton::clicked, this, &FindReplaceWidget::onClickedReplaceAllBtn);
}

FindReplaceWidget::~FindReplaceWidget()
{
    // Only the struct of pointers is freed here; the widgets and layouts it points to are children
    // of this widget and are destroyed with it.
    delete form;
}

void FindReplaceWidget::setupForm()
{
    form = new form_t;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FindReplaceWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setEnabled(true);
    resize(404, 97);
    setAutoFillBackground(true);
    form->gridLayout = new QGridLayout(this);
    form->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    form->gridLayout->setSpacing(0);
    form->gridLayout->setContentsMargins(0, 0, 0, 0);
    form->findReplaceLayout = new QHBoxLayout;
    form->findReplaceLayout->setObjectName(QStringLiteral("findReplaceLayout"));
    form->findReplaceLayout->setSpacing(4);
    form->gridLayout->addLayout(form->findReplaceLayout, 0, 0);
    form->btnFind = new QPushButton(this);
    form->btnFind->setObjectName(QStringLiteral("btnFind"));
    form->lineFind = new QLineEdit(this);
    form->lineFind->setObjectName(QStringLiteral("lineFind"));
    form->btnReplace = new QPushButton(this);
    form->btnReplace->setObjectName(QStringLiteral("btnReplace"));
    form->lineReplace = new QLineEdit(this);
    form->lineReplace->setObjectName(QStringLiteral("lineReplace"));
    form->btnAll = new QPushButton(this);
    form->btnAll->setObjectName(QStringLiteral("btnAll"));
    form->btnAll->setMaximumWidth(30);
    for (QWidget *w : {static_cast<QWidget *>(form->btnFind), static_cast<QWidget *>(form->lineFind),
                       static_cast<QWidget *>(form->btnReplace), static_cast<QWidget *>(form->lineReplace),
                       static_cast<QWidget *>(form->btnAll)})
        form->findReplaceLayout->addWidget(w);
    retranslate();
}

void FindReplaceWidget::retranslate()
{
    form->btnFind->setText(tr("Find"));
    form->btnReplace->setText(tr("Replace"));
    form->btnAll->setText(tr("All"));
}

QString FindReplaceWidget::text(bool replaceField)
{
    // The assignment also stores the text in replaceText or findText, which emitReplace relies on.
    if (replaceField)
        return replaceText = form->lineReplace->text();
    return findText = form->lineFind->text();
}

void FindReplaceWidget::setReplaceMode(bool editMode)
{
    retranslate();
    form->lineReplace->setVisible(editMode);
    form->btnReplace->setVisible(editMode);
    form->btnAll->setVisible(editMode);
}

void FindReplaceWidget::focusField(int n)
{
    // Any n other than 0 or 1 is ignored.
    if (n == 0)
        form->lineFind->setFocus();
    else if (n == 1)
        form->lineReplace->setFocus();
}

void FindReplaceWidget::setText(int n, const QByteArray &utf8)
{
    if (n == 0)
        form->lineFind->setText(QString::fromUtf8(utf8));
    else if (n == 1)
        form->lineReplace->setText(QString::fromUtf8(utf8));
}

void FindReplaceWidget::emitReplace(bool all)
{
    // Both calls are made for their side effect of refreshing the cached members that the signal
    // sends.
    text(true);
    text(false);
    emit clickedReplaceBtn(findText, replaceText, all);
}

void FindReplaceWidget::onClickedReplaceBtn()
{
    emitReplace(false);
}

void FindReplaceWidget::onClickedReplaceAllBtn()
{
    emitReplace(true);
}

void FindReplaceWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return) {
        // Return in either field acts like that field's button; Return anywhere else in the bar
        // emits nothing here.
        if (form->lineFind->hasFocus())
            emit clickedFindBtn();
        else if (form->lineReplace->hasFocus())
            emitReplace(false);
    } else {
        // The key code and the modifiers held now are joined into one sequence so it can be
        // compared with the configured binding; e.g. G pressed with Ctrl held gives Ctrl+G.
        const QKeySequence pressed(event->key() | static_cast<int>(QApplication::keyboardModifiers()));
        if (pressed == g_settings.keySequence(KB_FIND_NEXT))
            emit gotoNext();
    }
    // The event is passed on in every case, also after one of the signals was emitted.
    QWidget::keyPressEvent(event);
}
