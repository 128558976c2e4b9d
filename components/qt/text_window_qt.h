#pragma once

#include "text_window.h"

#include <QDialog>

namespace qt {

/// A small window that shows a table of texts in sections. It does not hold up the window
/// it belongs to. Escape or its close box closes it.
class TTextWindow : public QDialog {
    Q_OBJECT

public:
    TTextWindow(QWidget *parent, const QString &title, const TextTable &table);

    /// The table as the window shows it (rich text).
    static QString html(const TextTable &table);
};

} // namespace qt
