#pragma once

#include <QWidget>

// A plain widget that reports each resize, for a scroll area's content whose owner lays out
// what it holds by the room it gets.
class QWidgetResizeSender : public QWidget
{
    Q_OBJECT

public:
    explicit QWidgetResizeSender(QWidget *parent = nullptr);

signals:
    void onResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
