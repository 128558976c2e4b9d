#pragma once

#include <QApplication>

#include <optional>
#include <string_view>

namespace qt {

/// The user-interface platform of the program: a QApplication that needs a display.
///
/// Without one (no DISPLAY or WAYLAND_DISPLAY, and no platform chosen in QT_QPA_PLATFORM),
/// or with one that cannot be opened, starting it prints one line on standard error that
/// says what is missing and how to run the program anyway, and ends the process with
/// status 1 — where Qt alone would abort with a core dump and a hint to reinstall.
///
/// One per process, on the thread that runs the event loop.
class TApplication {
public:
    TApplication(int &argc, char **argv);

    /// Runs the event loop until the last window is closed; the process's exit status.
    int run();

private:
    std::optional<QApplication> m_application;
};

/// Whether `argument` is one of Qt's own command-line options, and how many arguments it
/// takes up with its value (see ::TApplication::platformOptionLength).
int platformOptionLength(std::string_view argument);

} // namespace qt
