#include "settings/icons.h"

#include "support/temp_config.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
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

} // namespace
