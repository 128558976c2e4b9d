#pragma once

#include "text_window.h"

#include <QDialog>
#include <QMargins>

class QLabel;
class QScrollArea;

namespace qt {

/// A small window that shows a table of texts in sections. It does not hold up the window
/// it belongs to. Escape or its close box closes it. It follows the projector zoom of its
/// window: its text, spacing and margins at the zoom's multiple of their size at 100 %.
class TTextWindow : public QDialog {
    Q_OBJECT

public:
    TTextWindow(QWidget *parent, const QString &title, const TextTable &table);

    /// The table as the window shows it (rich text), with the spacing at `percent`.
    static QString html(const TextTable &table, int percent = 100);

    /// Shows the table at `percent` of its size at 100 %.
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_percent; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    /// Caps the window to the screen it is on; what does not fit then scrolls.
    void fitScreen();

    TextTable m_table;
    QScrollArea *m_area;
    QLabel *m_label;
    QMargins m_margins;
    int m_percent = 100;
    bool m_fitting = false;
};

} // namespace qt
