#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// A numbered mark of a help picture: the badge "n" drawn at the top-right corner of each place.
struct PictureMark {
    int number = 0;
    QList<QRect> places; // in the coordinates of the grabbed widget
};

// The rectangle of part in the coordinates of root.
QRect placeIn(const QWidget *root, const QWidget *part, const QRect &inPart);
QRect placeIn(const QWidget *root, const QWidget *part);

// Lays root out at the size of the picture (or, when root cannot be that small, at the smallest
// size of the same shape it takes), asks marks() where the marks go, grabs root, scales the grab
// to exactly size and draws the badges on it.
QImage badgedShot(QWidget *root, const QSize &size, const std::function<QList<PictureMark>()> &marks);
