#pragma once

#include <QImage>
#include <QWidget>

namespace qt {

/// A picture stretched to fill the component's rectangle by dropping or repeating rows
/// and columns (nearest neighbour, no smoothing), drawn opaque, background included.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent, const QImage &picture);

    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    // The picture as stretched to the component's size, made again when the size changes.
    QImage m_stretched;
};

} // namespace qt
