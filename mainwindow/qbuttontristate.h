#pragma once

#include <QPushButton>

#include <array>

// A push button that steps through three states on each click (when made checkable), such as
// the case-sensitivity button: 0 automatic, 1 on, 2 off. The integer property "tristate" always
// equals the state, so style sheets can draw one image per state; the checked flag never changes.
class QButtonTriState : public QPushButton
{
    Q_OBJECT

public:
    // A state outside 0..2 (a hand-edited setting) starts at 0.
    explicit QButtonTriState(int initialState, QWidget *parent = nullptr);

    // Tooltips of states 0, 1 and 2; the current state's shows at once.
    void setToolTips(QString automatic, QString on, QString off);

    int state = 0;
    std::array<QString, 3> tips;

protected:
    void checkStateSet() override;
    void nextCheckState() override;
};
