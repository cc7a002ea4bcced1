#pragma once
#include <QFrame>

// The frame of a search tab's form that hosts the source view.
class SourceFileContainer : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};
