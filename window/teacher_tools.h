#pragma once

#include "appearance.h"

#include <memory>

class GraphSound;
class TForm1;
class TGraphCursor;
class TTextWindow;
class TZoom;

/// What a teacher may use beyond the lesson itself, all of it out of sight until asked for
/// by its key; nothing here changes the run, the window's pixels or its timing.
///
/// - Ctrl+C copies the recorded samples of the run as a table for a spreadsheet.
/// - Ctrl+Shift+C copies the three graphs as one picture, pixel for pixel; after "Clear",
///   the graphs of the run that Ctrl+C still copies.
/// - F1 opens a small window that lists the keys; Escape closes it.
/// - Ctrl+Plus, Ctrl+Minus and Ctrl+0 (and Ctrl with the mouse wheel) zoom the window for
///   the projector: 100, 125, 150, 200, 250, 300 %.
/// - F8, Shift+F8 and F9 play the graphs as sound (`GraphSound`).
/// - While the motion stands still (paused, or a run past its end) the graphs can be read:
///   a cursor with the values of the sample under the mouse, pinned by a click, moved by
///   the arrow keys. "Start", "weiter", "Clear", a tick that moves the car or a change of
///   the slider hide it at once.
///
/// Made by the program's entry once the window is made; it adds its keys to the window and
/// chains its reactions after the window's own handlers. Its parts belong to the window.
class TeacherTools {
public:
    explicit TeacherTools(TForm1 &form);
    ~TeacherTools();

    /// The projector zoom.
    TZoom *zoom() const { return m_zoom; }
    /// The cursor on the graphs.
    TGraphCursor *graphCursor() const { return m_cursor; }
    /// The graphs as sound.
    GraphSound *graphSound() const { return m_sound.get(); }
    /// Whether the graphs can be read now: the run has samples, its graphs are on show and
    /// the motion does not advance (paused, or the next tick would lie past the end).
    bool graphsReadable() const;

    /// Puts the run's table on the clipboard; with no samples the clipboard stays as it is.
    void copyRunTable();
    /// Opens the list of keys, or brings it to the front when it is open already.
    void showHelp();
    /// The list of keys once it has been opened, else null.
    TTextWindow *helpWindow() const { return m_help; }

    /// Puts the three graphs on the clipboard as one picture; with no samples, nothing.
    void copyGraphs();

    /// The three graphs as the window shows them, one below the other at their places
    /// in the window, on the window's background. After "Clear" wiped them: the graphs of
    /// the run still in the record, drawn again as a tick draws them.
    Picture graphsPicture() const;

private:
    TForm1 &m_form;
    TTextWindow *m_help = nullptr;
    TGraphCursor *m_cursor = nullptr;
    TZoom *m_zoom = nullptr;
    std::unique_ptr<GraphSound> m_sound;
    // The number of samples when the cursor last showed: a tick that adds one hides it.
    int m_samplesShown = 0;
};
