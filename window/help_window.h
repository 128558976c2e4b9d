#pragma once

#include <QDialog>

/// A small window that lists the program's keys in German: the teacher's tools and the keys
/// of the slider and the buttons. It does not hold up the window it belongs to: the run goes
/// on while it is open. Escape or its close box closes it.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent);

    /// The keys and what they do, as the window lists them.
    static QString text();
};
