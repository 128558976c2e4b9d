#pragma once

#include <QTextLayout>
#include <QWidget>

namespace qt {

/// A text label showing one line of plain text, sized to it and keeping its top-left
/// corner. It uses the window's font and background unless given its own.
///
/// The readouts change their captions on every tick, so a caption costs as little as it
/// can: it is laid out once, when it is set, and that one layout gives both the label's
/// size (the natural width and the line height, rounded up to whole pixels, as a QLabel
/// sizes a single line) and what it paints. Unlike a QLabel, a new caption asks no layout
/// of the parent to run again: the label stands where it was put.
class TLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent, const QString &caption);

    QString caption() const { return m_caption; }
    /// Sets the text and resizes the label to it; an unchanged text costs nothing.
    void setCaption(const QString &caption);
    /// Gives the label a background colour of its own.
    void setColor(const QColor &colour);

    /// Whether a new caption is announced to assistive technology as a change of name (on
    /// by default). A readout rewritten ten times a second would flood a screen reader:
    /// off, the label still reads as its current caption whenever asked.
    bool announcesChanges() const { return m_announcesChanges; }
    void setAnnouncesChanges(bool announces) { m_announcesChanges = announces; }

    /// Whether the label only decorates a control that says the same itself (off by default):
    /// a decorative label is drawn as ever but left out of what assistive technology reads.
    bool isDecorative() const { return m_decorative; }
    void setDecorative(bool decorative) { m_decorative = decorative; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOutCaption();

    QString m_caption;
    QTextLayout m_layout;
    bool m_announcesChanges = true;
    bool m_decorative = false;
};

} // namespace qt
