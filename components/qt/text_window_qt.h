#pragma once

#include "text_window.h"

#include <QDialog>
#include <QMargins>

class QLabel;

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

private:
    TextTable m_table;
    QLabel *m_label;
    QMargins m_margins;
    int m_percent = 100;
};

} // namespace qt
