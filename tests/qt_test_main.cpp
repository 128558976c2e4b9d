// Runs GoogleTest inside a QApplication, so tests can drive real widgets.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen, on a screen as large as a classroom's (Qt's offscreen default of 800 × 600
    // is too small for the window, which would then be fitted to it), unless the test is
    // run on another platform or screen on purpose.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BEWEGUNGEN_OFFSCREEN_SCREEN);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
