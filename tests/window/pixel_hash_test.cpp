// The window as the program shows it, pixel for pixel, through a whole run: the picture of the
// window (as the offscreen platform grabs it) and the three graphs' surfaces are hashed at
// points along the run and compared with the hashes of the window as it was made. Anything new
// in the window must leave all of them as they are.
//
// The window's hashes hold for the fonts that scripts/common.sh installs and Qt's own style
// under the offscreen platform; the graphs' hashes depend on nothing but the program.
#include "open_window.h"
#include "qt_widgets.h"

#include <QCryptographicHash>
#include <QImage>

#include <string>

namespace {

/// A hash of the pixels themselves, row by row, independent of the image's padding.
std::string hashOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)),
            4 * static_cast<qsizetype>(image.width())));
    return hash.result().toHex().left(16).toStdString();
}

std::string hashOf(const qt::TPaintBox *a, const qt::TPaintBox *b, const qt::TPaintBox *c)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const qt::TPaintBox *box : { a, b, c }) {
        const DrawingSurface &surface = box->canvas();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(surface.bits()),
            4 * static_cast<qsizetype>(surface.width()) * surface.height()));
    }
    return hash.result().toHex().left(16).toStdString();
}

struct Checkpoint {
    const char *when;
    const char *window; ///< hash of the grabbed window
    const char *graphs; ///< hash of the three graphs' surfaces
};

class PixelHash : public OpenWindow {
protected:
    void check(const Checkpoint &expected)
    {
        SCOPED_TRACE(expected.when);
        settle();
        EXPECT_EQ(hashOf(widget(form.get())->grab().toImage()), expected.window);
        EXPECT_EQ(
            hashOf(widget(form->Bild1), widget(form->Bild2), widget(form->Bild3)), expected.graphs);
    }
    // Programmatic clicks: the mouse stays where it is, so no button shows a hover.
    void press(qt::TButton *button) { button->click(); }
};

TEST_F(PixelHash, WholeRunAtOneHundredPercent)
{
    const Checkpoint points[] = {
        { "as opened", "b9193011529e21f4", "3c15123730f8317b" },
        { "slider at 3 m/s²", "aab610c358b2732c", "3c15123730f8317b" },
        { "tick 1", "6dcfad85bf70a9b0", "e0d636d20cd625d1" },
        { "tick 10", "be3f3947da3a413f", "d3ec0972e755c1d3" },
        { "tick 100", "6cc401d7e70b1505", "ea1c024feb37286d" },
        { "slider at -2 m/s² at tick 100", "f3551b4e616888ac", "ea1c024feb37286d" },
        { "tick 250", "ef8b136000c05f9b", "48859a8ea825ff3c" },
        { "tick 501", "608372f4620c8603", "2c93f7d53b9c11c0" },
        { "ticks after the end", "608372f4620c8603", "2c93f7d53b9c11c0" },
        { "Stop", "ba01b151d2a546be", "2c93f7d53b9c11c0" },
        { "Clear", "b499ec26c754366d", "3c15123730f8317b" },
        { "Start again, tick 3", "b7fbee7304bd7f81", "11cec95d0966749a" },
    };
    int point = 0;
    check(points[point++]);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    ASSERT_EQ(form->Motion.a, 3.0);
    check(points[point++]);
    press(widget(form->B_Start));
    untilTick(1);
    check(points[point++]);
    untilTick(10);
    check(points[point++]);
    untilTick(100);
    check(points[point++]);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(widget(form->Speed), Qt::Key_Down);
    ASSERT_EQ(form->Motion.a, -2.0);
    check(points[point++]);
    untilTick(250);
    check(points[point++]);
    untilTick(501);
    ASSERT_LT(form->Motion.v, 0.0) << "the car has turned round";
    check(points[point++]);
    ticks(4);
    check(points[point++]);
    press(widget(form->B_Stop));
    check(points[point++]);
    press(widget(form->B_Stop));
    check(points[point++]);
    press(widget(form->B_Start));
    untilTick(3);
    check(points[point++]);
    EXPECT_EQ(point, static_cast<int>(std::size(points)));
}

} // namespace
