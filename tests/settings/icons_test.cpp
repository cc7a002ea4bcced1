#include "settings/icons.h"

#include "support/temp_config.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

QByteArray pngBytes(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QColor centre(const QIcon &icon)
{
    return icon.pixmap(8, 8).toImage().pixelColor(4, 4);
}

struct IconCase {
    const char *name;
    const char *file;
    int content;     // 0 PNG image, 1 SVG, 2 garbage, 3 none
    bool expectNull;
    bool expectRed;  // the file's own picture is shown
};

class IconFromFileTest : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(IconFromFileTest, PicksTheBranchBySuffixWithCase)
{
    const IconCase c = GetParam();
    TempConfig config;
    const QString path = config.root() + QLatin1Char('/') + QLatin1String(c.file);
    const QByteArray contents[] = {
        pngBytes(Qt::red),
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='#ff0000'/></svg>",
        "not a picture",
    };
    if (c.content < 3) {
        ASSERT_TRUE(writeFileBytes(path, contents[c.content]));
    }
    const QIcon icon = iconFromFile(path);
    EXPECT_EQ(icon.isNull(), c.expectNull);
    if (c.expectRed) {
        EXPECT_EQ(centre(icon), QColor(Qt::red));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, IconFromFileTest, ::testing::Values(
    IconCase{"Png", "a.png", 0, false, true},
    IconCase{"PngSuffixGarbage", "a.png", 2, true, false},
    // Upper-case suffix: not the pixmap branch, yet the file's picture is found by content.
    IconCase{"UpperCasePng", "a.PNG", 0, false, true},
    IconCase{"Svg", "a.svg", 1, false, true},
    IconCase{"ImageWithoutSuffix", "picture", 0, false, true},
    IconCase{"MissingFile", "missing.bin", 3, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct Named {
    QString name;
    int size;
};

// The scalable icons the windows and style sheets name, with the size they are drawn at by default.
std::vector<Named> scalableIcons()
{
    std::vector<Named> names = {{QStringLiteral(":/gui/tarnelo.svg"), 32}};
    for (const char *theme : {"default", "dark"}) {
        const QString t = QLatin1String(theme);
        for (const char *mark : {"search", "cross"})
            names.push_back({QStringLiteral(":/gui/icons-16/%1_%2.svg").arg(QLatin1String(mark), t), 16});
        for (const char *mark : {"settings", "rescan"})
            names.push_back({QStringLiteral(":/gui/menu-16/%1_%2.svg").arg(QLatin1String(mark), t), 16});
        for (const char *button : {"settings", "rescan", "rescan_updated", "folder", "case_auto", "case_on", "case_off",
                                   "exclude_off", "exclude_on"})
            names.push_back({QStringLiteral(":/gui/toolbar-24/toolbar_%1_%2.svg").arg(t, QLatin1String(button)), 24});
        for (const char *button : {"close", "newtab", "down", "burger", "reopen"})
            names.push_back({QStringLiteral(":/gui/window-16/window_%1_%2.svg").arg(t, QLatin1String(button)), 16});
        for (const char *button : {"source", "next", "replacenext", "replaceall", "abort"})
            for (const char *state : {"normal", "invalid", "hover"})
                names.push_back({QStringLiteral(":/gui/multi-24/multi_%1_%2_%3.svg").arg(t, QLatin1String(button), QLatin1String(state)), 24});
        for (const char *page : {"folders", "editors", "options", "shortcuts"})
            for (const char *state : {"normal", "hover"})
                names.push_back({QStringLiteral(":/gui/settings-96/settings_%1_%2_%3.svg").arg(t, QLatin1String(page), QLatin1String(state)), 96});
    }
    return names;
}

// The embedded icons under the names the windows build, with their sizes.
TEST(EmbeddedIcons, EveryNamedIconLoadsInBothThemes)
{
    TempConfig config; // registers the resources through initAppPaths
    std::vector<Named> names = scalableIcons();
    // The names style sheets of earlier versions, copied into the configuration folder, still use.
    for (const Named &n : scalableIcons()) {
        for (const char *folder : {":/gui/toolbar-24/", ":/gui/window-16/"}) {
            if (n.name.startsWith(QLatin1String(folder)))
                names.push_back({n.name.chopped(4), n.size});
        }
    }
    for (const Named &n : names) {
        const QPixmap pixmap(n.name);
        EXPECT_FALSE(pixmap.isNull()) << n.name.toStdString();
        EXPECT_EQ(pixmap.size(), QSize(n.size, n.size)) << n.name.toStdString();
    }
}

// Every picture the style sheet templates name is among the embedded ones, and the toolbar's and
// window buttons' pictures are the scalable ones.
TEST(EmbeddedIcons, StyleSheetPicturesExist)
{
    TempConfig config;
    for (const char *theme : {"default", "dark"}) {
        SCOPED_TRACE(theme);
        QFile file(QStringLiteral(":/stylefiles/styles/qss/basestyle_%1.qss").arg(QLatin1String(theme)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(file.readAll());
        const QRegularExpression url(QStringLiteral("url\\((:/gui/[^)]+)\\)"));
        int named = 0;
        for (auto match = url.globalMatch(sheet); match.hasNext(); ++named) {
            const QString name = match.next().captured(1);
            EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
            for (const char *folder : {":/gui/toolbar-24/", ":/gui/window-16/"}) {
                if (name.startsWith(QLatin1String(folder))) {
                    EXPECT_TRUE(name.endsWith(QLatin1String(".svg"))) << name.toStdString();
                }
            }
        }
        EXPECT_GT(named, 0);
    }
}

// At twice its size (a 2x screen) each scalable icon is drawn afresh from its paths, not enlarged
// from a small picture: the icon gives a picture of the asked size, the same as the paths drawn
// at that size, and not an empty one.
TEST(EmbeddedIcons, ScalableIconsAreSharpAtTwiceTheirSize)
{
    TempConfig config;
    for (const Named &n : scalableIcons()) {
        SCOPED_TRACE(n.name.toStdString());
        const QSize doubled(2 * n.size, 2 * n.size);
        const QImage shown = QIcon(n.name).pixmap(doubled).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), doubled);

        QSvgRenderer paths(n.name);
        ASSERT_TRUE(paths.isValid());
        QImage drawn(doubled, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paths.render(&painter);
        painter.end();

        int painted = 0;
        int worst = 0;
        for (int y = 0; y < doubled.height(); ++y) {
            for (int x = 0; x < doubled.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                painted += qAlpha(a) > 0 ? 1 : 0;
                worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 2);
        EXPECT_GT(painted, 0);
    }
}

} // namespace
