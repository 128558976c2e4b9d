#include "label.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextLine>

TLabel::TLabel(QWidget *parent, const QString &caption) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setCaption(caption);
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    if (!layOutCaption()) {
        resize(sizeHint());
        return;
    }
    // What QLabel::sizeHint() gives for one line: its natural width and its height, each
    // rounded up to whole pixels.
    const QTextLine line = m_layout.lineAt(0);
    resize(QRectF(0, 0, line.naturalTextWidth(), line.height()).toAlignedRect().size());
}

void TLabel::setColor(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

bool TLabel::layOutCaption()
{
    m_laidOut = false;
    const QString caption = text();
    const QFont font = this->font();
    if (caption.isEmpty() || textFormat() != Qt::PlainText
        || alignment() != (Qt::AlignLeft | Qt::AlignTop) || wordWrap() || margin() != 0
        || indent() > 0 || frameWidth() != 0 || contentsMargins() != QMargins()
        || caption.isRightToLeft() || font.underline() || font.overline() || font.strikeOut())
        return false;
    for (const QChar c : caption) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'&'
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    // The settings under which a painter draws a plain text left to right.
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setText(caption);
    m_layout.setFont(QFont(font, this));
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    m_laidOut = true;
    return true;
}

void TLabel::changeEvent(QEvent *event)
{
    // A new font or style lays the caption out anew when it is next painted.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_laidOut = false;
    QLabel::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *event)
{
    // QLabel::setText() bypasses setCaption(); then the layout is made here.
    const bool current = m_laidOut && m_layout.text() == text();
    if (!isEnabled() || (!current && !layOutCaption())) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel draws a plain text through its style: in the label's text colour, with the
    // line clipped to the label if it is wider.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    const QTextLine line = m_layout.lineAt(0);
    if (!QRectF(rect()).contains(QRectF(0, 0, line.naturalTextWidth(), line.height())))
        painter.setClipRect(rect(), Qt::IntersectClip);
    line.draw(&painter, QPointF(0, 0));
}
