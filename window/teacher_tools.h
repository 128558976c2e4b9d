#pragma once

#include <QImage>
#include <QObject>

class TForm1;

/// What a teacher may use beyond the lesson itself, all of it out of sight until asked for
/// by its key; nothing here changes the run, the window's pixels or its timing.
///
/// - Ctrl+C copies the recorded samples of the run as a table for a spreadsheet.
/// - Ctrl+Shift+C copies the three graphs as one picture, pixel for pixel.
///
/// Lives as a child of the window it serves, on the GUI thread.
class TeacherTools : public QObject {
    Q_OBJECT

public:
    explicit TeacherTools(TForm1 &form);

    /// Puts the run's table on the clipboard; with no samples the clipboard stays as it is.
    void copyRunTable();
    /// Puts the three graphs on the clipboard as one picture; with no samples, nothing.
    void copyGraphs();

    /// The three graphs as the window shows them, one below the other at their places
    /// in the window, on the window's background.
    QImage graphsPicture() const;

private:
    TForm1 &m_form;
};
