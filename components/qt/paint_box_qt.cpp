#include "paint_box_qt.h"
#include "form.h"
#include "form_qt.h"
#include "native_qt.h"
#include "paint_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <vector>

namespace qt {

namespace {

/// The paint boxes drawn on since control last returned to the event loop, each once.
std::vector<QPointer<TPaintBox>> &drawnOn()
{
    static std::vector<QPointer<TPaintBox>> boxes;
    return boxes;
}

} // namespace

TPaintBox::TPaintBox(QWidget *parent, int width, int height)
    : QWidget(parent), m_surface(width, height, backgroundOf(parent))
{
    resize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

uint32_t TPaintBox::backgroundOf(const QWidget *widget)
{
    const QColor colour
        = widget ? widget->palette().color(QPalette::Window) : QPalette().color(QPalette::Window);
    return colour.rgb() & 0xFFFFFF;
}

DrawingSurface &TPaintBox::canvas()
{
    if (!m_flushPending) {
        m_flushPending = true;
        // One queued call flushes every box drawn on in this turn of the event loop: a
        // tick draws on all three graphs, and each posted call wakes the event loop.
        std::vector<QPointer<TPaintBox>> &boxes = drawnOn();
        if (boxes.empty()) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), &TPaintBox::flushDrawnOn, Qt::QueuedConnection);
        }
        boxes.emplace_back(this);
    }
    return m_surface;
}

void TPaintBox::flushDrawnOn()
{
    std::vector<QPointer<TPaintBox>> boxes;
    boxes.swap(drawnOn());
    for (const QPointer<TPaintBox> &box : boxes) {
        if (box) {
            box->m_flushPending = false;
            box->flush();
        }
    }
}

void TPaintBox::erase()
{
    m_surface.clear();
    flush();
}

void TPaintBox::flush()
{
    const DirtyRect dirty = m_surface.takeDirtyRect();
    if (dirty.width > 0 && dirty.height > 0)
        update(dirty.x, dirty.y, dirty.width, dirty.height);
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    const QImage image(reinterpret_cast<const uchar *>(m_surface.bits()), m_surface.width(),
        m_surface.height(), m_surface.width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area, image, area);
}

} // namespace qt

// The face's paint box over the widget above.

TPaintBox::TPaintBox(TForm &owner, int width, int height)
    : TControl(
        qt::nativeOf(new qt::TPaintBox(qt::native<qt::TForm>(owner)->clientArea(), width, height)))
{
    owner.adopt(this);
}

DrawingSurface &TPaintBox::canvas()
{
    return qt::native<qt::TPaintBox>(*this)->canvas();
}

const DrawingSurface &TPaintBox::canvas() const
{
    return qt::native<const qt::TPaintBox>(*this)->canvas();
}

void TPaintBox::erase()
{
    qt::native<qt::TPaintBox>(*this)->erase();
}
