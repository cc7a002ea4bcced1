#include <QApplication>
#include <gtest/gtest.h>

// GUI tests need a real application object; the offscreen platform is set by ctest.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
