#pragma once

#include <QLabel>
#include <QTextLayout>

/// A text label that sizes itself to its caption, keeping its top-left corner. It uses
/// the window's font and background unless given its own.
///
/// The readouts change their captions on every tick. A caption is laid out once, when it
/// is set, and that one layout gives both the label's size and what it paints; a plain
/// QLabel lays out its text again for each. Labels set up in other ways than TLabel sets
/// them up (other alignment, margins, frames, word wrap, rich text) paint as a QLabel.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent, const QString &caption);

    QString caption() const { return text(); }
    /// Sets the text and resizes the label to it; an unchanged text costs nothing.
    void setCaption(const QString &caption);
    /// Gives the label a background colour of its own.
    void setColor(const QColor &colour);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays out the caption as one line, as QLabel draws a plain single line; false (and
    // no layout) where that does not apply.
    bool layOutCaption();

    QTextLayout m_layout;
    bool m_laidOut = false;
};
