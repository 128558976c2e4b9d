#pragma once

#include <QImage>
#include <QObject>

class HelpWindow;
class TForm1;

/// What a teacher may use beyond the lesson itself, all of it out of sight until asked for
/// by its key; nothing here changes the run, the window's pixels or its timing.
///
/// - Ctrl+C copies the recorded samples of the run as a table for a spreadsheet.
/// - Ctrl+Shift+C copies the three graphs as one picture, pixel for pixel.
/// - F1 opens a small window that lists the keys; Escape closes it.
///
/// Lives as a child of the window it serves, on the GUI thread.
class TeacherTools : public QObject {
    Q_OBJECT

public:
    explicit TeacherTools(TForm1 &form);

    /// Puts the run's table on the clipboard; with no samples the clipboard stays as it is.
    void copyRunTable();
    /// Opens the list of keys, or brings it to the front when it is open already.
    void showHelp();
    /// The list of keys once it has been opened, else null.
    HelpWindow *helpWindow() const { return m_help; }

    /// Puts the three graphs on the clipboard as one picture; with no samples, nothing.
    void copyGraphs();

    /// The three graphs as the window shows them, one below the other at their places
    /// in the window, on the window's background.
    QImage graphsPicture() const;

private:
    TForm1 &m_form;
    HelpWindow *m_help = nullptr;
};
