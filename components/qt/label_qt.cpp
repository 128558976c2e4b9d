/*
 * Lays out and paints a one-line caption, and joins the face's label to the widget that does it.
 * Captions, font changes and style changes all go through layOutCaption, which rebuilds the line
 * and resizes the widget; paintEvent only draws the line left there. The face's methods fetch that
 * widget with qt::native, convert strings and colours, and pass the call on.
 */
#include "label_qt.h"
#include "form.h"
#include "form_qt.h"
#include "label.h"
#include "native_qt.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextLine>

namespace qt {

TLabel::TLabel(QWidget *parent, const QString &caption) : QWidget(parent), m_caption(caption)
{
    setFocusPolicy(Qt::NoFocus);
    layOutCaption();
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    layOutCaption();
    // Needed even after the resize: a caption of the same size, such as 12 turned into 21, would
    // otherwise leave the old text standing.
    update();
    if (m_announcesChanges && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::setColor(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TLabel::layOutCaption()
{
    // The settings under which a painter draws a plain text left to right.
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setText(m_caption);
    m_layout.setFont(QFont(font(), this));
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    // Far wider than a caption, so the single createLine call takes the text without wrapping.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    resize(QRectF(0, 0, line.naturalTextWidth(), line.height()).toAlignedRect().size());
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOutCaption();
    QWidget::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *)
{
    // As a label draws a plain text through its style: in the text colour of its state.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    m_layout.lineAt(0).draw(&painter, QPointF(0, 0));
}

} // namespace qt

// The face's label over the widget above.

TLabel::TLabel(TForm &owner, std::string_view caption)
    : TControl(
        qt::nativeOf(new qt::TLabel(qt::native<qt::TForm>(owner)->clientArea(), qt::text(caption))))
{
    owner.adopt(this);
}

std::string TLabel::caption() const
{
    return qt::utf8(qt::native<qt::TLabel>(*this)->caption());
}

void TLabel::setCaption(std::string_view caption)
{
    qt::native<qt::TLabel>(*this)->setCaption(qt::text(caption));
}

void TLabel::setColor(Colour colour)
{
    // QColor::fromRgb ignores the alpha byte, so the background is opaque: 0x00FF0000 gives solid
    // red.
    qt::native<qt::TLabel>(*this)->setColor(QColor::fromRgb(colour));
}

bool TLabel::announcesChanges() const
{
    return qt::native<qt::TLabel>(*this)->announcesChanges();
}

void TLabel::setAnnouncesChanges(bool announces)
{
    qt::native<qt::TLabel>(*this)->setAnnouncesChanges(announces);
}

void TLabel::setDecorative(bool decorative)
{
    qt::native<qt::TLabel>(*this)->setDecorative(decorative);
}
