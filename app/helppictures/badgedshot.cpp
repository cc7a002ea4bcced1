#include "app/helppictures/badgedshot.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBadgeRadius = 9;

void drawBadge(QPainter &painter, const QPoint &centre, int number)
{
    const QRect circle(centre.x() - kBadgeRadius, centre.y() - kBadgeRadius, 2 * kBadgeRadius, 2 * kBadgeRadius);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(0xd9, 0x48, 0x0f));
    painter.drawEllipse(circle);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, QString::number(number));
}

// Inside the top-right corner of a large place; just above the right end of a small one, or on
// its right edge when there is no room above (between two menu titles), so that its text stays
// readable. Kept whole inside the picture.
QPoint badgeCentre(const QRect &place, double sx, double sy, const QSize &size)
{
    const QRect scaled(int(std::lround(place.left() * sx)), int(std::lround(place.top() * sy)),
                       int(std::lround(place.width() * sx)), int(std::lround(place.height() * sy)));
    const bool large = scaled.height() >= 4 * kBadgeRadius && scaled.width() >= 8 * kBadgeRadius;
    QPoint centre;
    if (large)
        centre = QPoint(scaled.right() - kBadgeRadius - 4, scaled.top() + kBadgeRadius + 4);
    else if (scaled.top() >= 2 * kBadgeRadius)
        centre = QPoint(scaled.right() - kBadgeRadius, scaled.top() - kBadgeRadius + 3);
    else
        centre = QPoint(scaled.right() + kBadgeRadius / 2, scaled.center().y());
    const int margin = kBadgeRadius + 1;
    return {std::clamp(centre.x(), margin, size.width() - margin), std::clamp(centre.y(), margin, size.height() - margin)};
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
}

} // namespace

QRect placeIn(const QWidget *root, const QWidget *part, const QRect &inPart)
{
    return QRect(part->mapTo(root, inPart.topLeft()), inPart.size());
}

QRect placeIn(const QWidget *root, const QWidget *part)
{
    return placeIn(root, part, part->rect());
}

QImage badgedShot(QWidget *root, const QSize &size, const std::function<QList<PictureMark>()> &marks)
{
    const QSize least = root->minimumSizeHint().expandedTo(root->minimumSize());
    const double grow = std::max({1.0, double(least.width()) / size.width(), double(least.height()) / size.height()});
    const QSize laidOut(int(std::ceil(size.width() * grow)), int(std::ceil(size.height() * grow)));
    root->resize(laidOut);
    settle();
    const QList<PictureMark> shown = marks();
    settle();
    // What a timer or a late answer still changes must not be caught half way: the grab counts
    // once two in a row are the same.
    QImage image = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int look = 0; look < 50; ++look) {
        QTest::qWait(100);
        QImage again = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (again == image)
            break;
        image = std::move(again);
    }
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double sx = double(size.width()) / root->width();
    const double sy = double(size.height()) / root->height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PictureMark &mark : shown)
        for (const QRect &place : mark.places)
            drawBadge(painter, badgeCentre(place, sx, sy, size), mark.number);
    return image;
}
