#include "image.h"

#include <QPainter>

TImage::TImage(QWidget *parent, const QImage &picture)
    : QWidget(parent), m_picture(picture.convertToFormat(QImage::Format_RGB32))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent *)
{
    // Without SmoothPixmapTransform the painter samples the nearest source pixel, straight
    // into device pixels, so the picture stays crisp at any scale factor.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), m_picture);
}
