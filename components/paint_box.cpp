#include "paint_box.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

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
        QMetaObject::invokeMethod(this, &TPaintBox::flush, Qt::QueuedConnection);
    }
    return m_surface;
}

void TPaintBox::erase()
{
    m_surface.clear();
    flush();
}

void TPaintBox::flush()
{
    m_flushPending = false;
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
