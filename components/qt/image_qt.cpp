#include "image_qt.h"
#include "form.h"
#include "form_qt.h"
#include "image.h"
#include "native_qt.h"

#include <QPaintEvent>
#include <QPainter>

namespace qt {

TImage::TImage(QWidget *parent, const QImage &picture)
    : QWidget(parent), m_picture(picture.convertToFormat(QImage::Format_RGB32))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent *event)
{
    // Without SmoothPixmapTransform the painter samples the nearest source pixel, straight
    // into device pixels, so the picture stays crisp at any scale factor.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (devicePixelRatio() != 1.0) {
        painter.drawImage(rect(), m_picture);
        return;
    }
    // The scenery moves its pictures on every tick. Stretched once, the picture is only
    // copied: the same pixels, since the component stands on whole pixels.
    if (m_stretched.size() != size()) {
        m_stretched = QImage(size(), QImage::Format_RGB32);
        QPainter stretched(&m_stretched);
        stretched.setRenderHint(QPainter::SmoothPixmapTransform, false);
        stretched.drawImage(m_stretched.rect(), m_picture);
    }
    const QRect area = event->rect();
    painter.drawImage(area, m_stretched, area);
}

} // namespace qt

// The face's image over the widget above: the program's pictures are compiled into it.

TImage::TImage(TForm &owner, std::string_view pictureName)
    : TControl(qt::nativeOf(new qt::TImage(qt::native<qt::TForm>(owner)->clientArea(),
        QImage(QStringLiteral(":/pictures/%1.png").arg(qt::text(pictureName))))))
{
    owner.adopt(this);
}
