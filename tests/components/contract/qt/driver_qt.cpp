// The contract suites' driver over Qt: QTest's simulated user (the mouse through the window
// system, the keys straight to the control, past the window's shortcuts first), the window
// system's own picture of a window (what its backing store last received, not a fresh
// rendering), and the application's clipboard.
#include "driver.h"

#include "qt_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace contract {

namespace {

QWidget *windowOf(const TForm &form)
{
    return widget(&form);
}

QWidget *widgetOf(const TControl &control)
{
    return qt::native(control);
}

Picture pictureOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Picture picture { rgb.width(), rgb.height(), {} };
    picture.pixels.reserve(static_cast<size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            picture.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    return picture;
}

/// The top-level window that shows a client area: the form itself, or the window of the
/// zoom's view when the client area is shown scaled inside it.
QWidget *windowShowing(QWidget *client)
{
    const QGraphicsProxyWidget *proxy = client->graphicsProxyWidget();
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty())
        return client->window();
    return proxy->scene()->views().constFirst()->window();
}

/// Where a point of a client area lies in the window that shows it: through the scroll
/// area, or through the zoom's view.
QPointF windowPoint(QWidget *client, QPointF clientPoint)
{
    QWidget *window = windowShowing(client);
    QGraphicsProxyWidget *proxy = client->graphicsProxyWidget();
    if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty())
        return QPointF(client->mapTo(window, QPoint(0, 0))) + clientPoint;
    QGraphicsView *view = proxy->scene()->views().constFirst();
    const QPointF inViewport = view->viewportTransform().map(proxy->mapToScene(clientPoint));
    return QPointF(view->viewport()->mapTo(window, QPoint(0, 0))) + inViewport;
}

/// The client area a control stands on: the form's components are its children.
QWidget *clientOf(const TControl &control)
{
    return widgetOf(control)->parentWidget();
}

/// Where `at` of the control lies in the window that shows it, to the whole pixel.
QPoint windowPoint(const TControl &control, Point at)
{
    const QPointF point = windowPoint(
        clientOf(control), QPointF(control.left() + at.x + 0.5, control.top() + at.y + 0.5));
    return QPoint(int(std::floor(point.x())), int(std::floor(point.y())));
}

/// The mouse goes through the window system, as a user's does: to whatever the window shows
/// at that place, past what takes no mouse and not into a window that another one blocks.
QWindow *mouseWindowOf(const TControl &control)
{
    QWidget *window = windowShowing(clientOf(control));
    return window->windowHandle();
}

/// The key (and modifiers) of the face's key combination.
QKeyCombination qtKeys(KeyCombination keys)
{
    const QKeySequence sequence = qt::keySequence(keys);
    return sequence.isEmpty() ? QKeyCombination() : sequence[0];
}

} // namespace

void settle()
{
    // What is drawn is flushed in one turn of the event loop and painted in the next.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void waitMilliseconds(int milliseconds)
{
    QTest::qWait(milliseconds);
}

bool showForm(TForm &form)
{
    QWidget *window = windowOf(form);
    window->show();
    const bool active = QTest::qWaitForWindowActive(window);
    settle();
    return active;
}

bool isActive(const TForm &form)
{
    return windowOf(form)->isActiveWindow();
}

int shownWindowCount()
{
    int count = 0;
    for (const QWindow *window : QGuiApplication::topLevelWindows())
        count += window->isVisible() && window->type() != Qt::ToolTip;
    return count;
}

void click(TControl &control, Point at)
{
    QTest::mouseClick(mouseWindowOf(control), Qt::LeftButton, {}, windowPoint(control, at));
}

void pressKey(TControl &control, KeyCombination keys)
{
    const QKeyCombination combination = qtKeys(keys);
    ASSERT_NE(combination.key(), Qt::Key_unknown) << "a key the face does not name";
    QTest::keyClick(widgetOf(control), combination.key(), combination.keyboardModifiers());
}

void typeKey(TControl &control, char character)
{
    QTest::keyClick(widgetOf(control), character);
}

void pressKeyInActiveWindow(KeyCombination keys)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    const QKeyCombination combination = qtKeys(keys);
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

void pressMouse(TControl &control, Point at)
{
    QTest::mousePress(mouseWindowOf(control), Qt::LeftButton, {}, windowPoint(control, at));
}

void dragMouse(TControl &control, Point at)
{
    QTest::mouseMove(mouseWindowOf(control), windowPoint(control, at));
}

void releaseMouse(TControl &control, Point at)
{
    QTest::mouseRelease(mouseWindowOf(control), Qt::LeftButton, {}, windowPoint(control, at));
}

void turnWheel(TControl &control, Point at, bool away)
{
    QWidget *widget = widgetOf(control);
    const QPointF point(at.x + 0.5, at.y + 0.5);
    QWheelEvent wheel(point, widget->mapToGlobal(point), QPoint(), QPoint(0, away ? 120 : -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void moveMouse(TControl &control, Point at)
{
    // By way of the pixel beside it: a move to where the mouse already is (left there by
    // an earlier window, say) would be no move at all.
    const Point beside { at.x > 0 ? at.x - 1 : at.x + 1, at.y };
    QTest::mouseMove(mouseWindowOf(control), windowPoint(control, beside));
    QTest::mouseMove(mouseWindowOf(control), windowPoint(control, at));
}

void leave(TControl &control)
{
    QWidget *widget = widgetOf(control);
    QWidget *window = windowShowing(clientOf(control));
    const Point beside[]
        = { { -3, 0 }, { control.width() + 2, 0 }, { 0, -3 }, { 0, control.height() + 2 } };
    for (const Point &at : beside) {
        const QPoint point = windowPoint(control, at);
        QWidget *under = window->childAt(point);
        if (window->rect().contains(point) && under != widget && !widget->isAncestorOf(under)) {
            QTest::mouseMove(window->windowHandle(), point);
            return;
        }
    }
    ADD_FAILURE() << "no place beside the control to move the mouse to";
}

uint32_t screenPixel(const TForm &form, Point at)
{
    return screenArea(form, Rect { at.x, at.y, 1, 1 }).pixel(0, 0);
}

Picture screenArea(const TForm &form, Rect area)
{
    QWidget *window = windowOf(form);
    QWidget *client = qt::native<qt::TForm>(form)->clientArea();
    // The window system's picture of the window: what was brought to the screen.
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    const double scale = window->width() > 0 ? double(shown.width()) / window->width() : 1.0;
    Picture picture { area.width, area.height, {} };
    for (int y = area.top; y < area.bottom(); ++y) {
        for (int x = area.left; x < area.right(); ++x) {
            // The middle of the logical pixel: at a zoom its block, whatever the rounding.
            const QPointF point = windowPoint(client, QPointF(x + 0.5, y + 0.5)) * scale;
            const QPoint device(int(std::floor(point.x())), int(std::floor(point.y())));
            if (!shown.rect().contains(device)) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is not in the window";
                picture.pixels.push_back(0);
                continue;
            }
            picture.pixels.push_back(shown.pixel(device) & 0xFFFFFFu);
        }
    }
    return picture;
}

std::string clipboardText()
{
    return qt::utf8(QGuiApplication::clipboard()->text());
}

Picture clipboardPicture()
{
    return pictureOf(QGuiApplication::clipboard()->image());
}

void useRegionalSettings(std::string_view locale)
{
    // The C library's order: LC_ALL overrides everything else.
    static const std::optional<QByteArray> original = [] {
        return qEnvironmentVariableIsSet("LC_ALL") ? std::optional(qgetenv("LC_ALL"))
                                                   : std::nullopt;
    }();
    if (!locale.empty())
        qputenv("LC_ALL", QByteArray(locale.data(), qsizetype(locale.size())));
    else if (original)
        qputenv("LC_ALL", *original);
    else
        qunsetenv("LC_ALL");
}

Picture programPicture(std::string_view name)
{
    const QString path = QStringLiteral(BEWEGUNGEN_PICTURES "/%1.png").arg(qt::text(name));
    const QImage image(path);
    EXPECT_FALSE(image.isNull()) << "no picture " << qt::utf8(path);
    return pictureOf(image);
}

} // namespace contract
