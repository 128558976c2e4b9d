#pragma once

#include <QLabel>

/// A text label that sizes itself to its caption, keeping its top-left corner. It uses
/// the window's font and background unless given its own.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent, const QString &caption);

    QString caption() const { return text(); }
    /// Sets the text and resizes the label to it; an unchanged text costs nothing.
    void setCaption(const QString &caption);
    /// Gives the label a background colour of its own.
    void setColor(const QColor &colour);
};
