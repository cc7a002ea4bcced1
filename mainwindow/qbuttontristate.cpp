/*
 * Steps a checkable button through states 0 to 2, keeping its tooltip and the "tristate" property
 * in step with the state.
 */
#include "mainwindow/qbuttontristate.h"

#include <QStyle>
#include <QVariant>

QButtonTriState::QButtonTriState(int initialState, QWidget *parent)
    : QPushButton(parent), state(initialState >= 0 && initialState <= 2 ? initialState : 0)
{
    setProperty("tristate", state);
}

void QButtonTriState::setToolTips(QString automatic, QString on, QString off)
{
    tips = {std::move(automatic), std::move(on), std::move(off)};
    setToolTip(tips[static_cast<size_t>(state)]);
}

void QButtonTriState::checkStateSet()
{
}

void QButtonTriState::nextCheckState()
{
    // The base class steps on every click; only a checkable button changes state.
    if (!isCheckable())
        return;
    state = (state + 1) % 3;
    setToolTip(tips[static_cast<size_t>(state)]);
    setProperty("tristate", state);
    // Style sheets read property selectors when the widget is polished, so polishing is redone for
    // the new state to show.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
