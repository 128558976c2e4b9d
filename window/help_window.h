#pragma once

#include <QDialog>
#include <QMargins>

class QLabel;

/// A small window that lists the program's keys in German: the teacher's tools and the keys
/// of the slider and the buttons. It does not hold up the window it belongs to: the run goes
/// on while it is open. Escape or its close box closes it. It follows the projector zoom of
/// its window: its text, spacing and margins at the zoom's multiple of their size at 100 %.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent);

    /// The keys and what they do, as the window lists them, with the spacing at `percent`.
    static QString text(int percent = 100);

    /// Shows the list at `percent` of its size at 100 %.
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_percent; }

private:
    QLabel *m_label;
    QMargins m_margins;
    int m_percent = 100;
};
