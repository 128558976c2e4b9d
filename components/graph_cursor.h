#pragma once

#include "appearance.h"
#include "component.h"
#include "keys.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TForm;
class TPaintBox;

/// What the graph cursor asks of a back end: it draws and measures, and it passes the
/// user's pointer and keys on to the cursor (`TGraphCursor::pointerMoved()` and the rest).
/// Everything it is given is in logical pixels of the form's client area.
class GraphCursorPort {
public:
    /// What shows while the cursor shows: one line of one pixel down each paint box, and
    /// the box with one text a line.
    struct Drawing {
        /// Where the cursor draws: the paint boxes and the columns beyond them.
        Rect area;
        std::vector<Rect> lines;
        Rect box;
        std::vector<std::string> texts;
    };

    virtual ~GraphCursorPort() = default;
    /// The size of `texts`, one a line, in the box's font: the widest line's width and the
    /// lines' height, without the box's padding and border.
    virtual Size measure(const std::vector<std::string> &texts) = 0;
    virtual void show(const Drawing &drawing) = 0;
    virtual void hide() = 0;
    /// Gives paint box `graph` the keyboard, noting the control that had it (unless one of
    /// the paint boxes had it).
    virtual void takeKeyboard(std::size_t graph) = 0;
    /// Hands the keyboard back to the noted control, if one of the paint boxes has it.
    virtual void giveKeyboardBack() = 0;
    /// Forgets the noted control: the keyboard went elsewhere by itself.
    virtual void forgetKeyboard() = 0;
    /// A pinned cursor shows new texts, which were `before`: for a screen reader.
    virtual void announce(const std::vector<std::string> &before) = 0;
};

/// Reading values off graphs: a thin vertical cursor across a column of paint boxes and a
/// small box of texts beside it, drawn above the paint boxes and never into them, so that
/// what they show stays as it is and nothing of it remains once it is hidden.
///
/// Sample k (1 … count) stands on column k of every paint box. The cursor follows the mouse
/// over any of them while the source is readable; a left click pins it there and gives that
/// paint box the keyboard. While pinned, Left and Right move it by one sample, Home and End
/// jump to the first and the last; Escape unpins it and hands the keyboard back to the
/// control that had it, and Tab does the same and goes on from there (the key is not taken). A key
/// that moves a cursor that can no longer be read dismisses it. Moving the mouse off the paint
/// boxes hides an unpinned cursor; the keyboard going elsewhere unpins and hides a pinned one.
///
/// The box stands beside the line, right of it where it fits, else left, and its top a
/// little below that of the paint box under the pointer; it is kept within the paint boxes
/// and the columns beyond them, across and down. Its texts are lettered at 13 px.
class TGraphCursor : public TComponent {
public:
    struct Source {
        /// Whether the cursor may show at all now.
        std::function<bool()> readable;
        /// How many samples there are.
        std::function<int()> count;
        /// The box's texts for sample k.
        std::function<std::vector<std::string>(int k)> texts;
    };
    struct Look {
        /// The line's colour: one the graphs never draw in.
        Colour colour = 0;
        /// How far beyond the paint boxes' right edges samples may stand.
        int columnsBeyond = 0;
    };

    /// The box's font size in pixels, its padding (the border included) and its distance
    /// from the line and from the top of the paint box.
    static constexpr int boxFontPixels = 13;
    static constexpr int boxPadding = 4;
    static constexpr int boxGap = 4;

    /// A cursor over `graphs`, all on `form`.
    TGraphCursor(TForm &form, std::vector<TPaintBox *> graphs, Source source, Look look);

    bool isShown() const { return m_shown; }
    bool isPinned() const { return m_pinned; }
    /// The sample it stands on while shown.
    int sample() const { return m_sample; }
    /// The box's texts while shown.
    std::vector<std::string> texts() const { return m_texts; }
    /// The box while shown, in the form's client area.
    Rect box() const { return m_shown ? m_box : Rect {}; }
    /// Hides the cursor and unpins it; a paint box that has the keyboard hands it back.
    void dismiss();

    // What the back end passes on; `graph` is the paint box's place in the list given to
    // the constructor, `column` the column of it that the pixel under the pointer shows.

    /// The pointer moved over a paint box, no matter which buttons are down.
    void pointerMoved(std::size_t graph, int column);
    /// The pointer left the paint boxes.
    void pointerLeft();
    /// The left button went down over a paint box; whether the cursor took the press.
    bool pointerPressed(std::size_t graph, int column);
    /// A key went down on a paint box that has the keyboard; whether the cursor took it.
    bool keyPressed(std::size_t graph, Key key);
    /// The keyboard went from the paint boxes to another control of the form.
    void keyboardLeft();

    const std::vector<TPaintBox *> &graphs() const { return m_graphs; }
    const Look &look() const { return m_look; }

private:
    void showAt(std::size_t graph, int sample);
    void hide();

    std::vector<TPaintBox *> m_graphs;
    Source m_source;
    Look m_look;
    GraphCursorPort *m_port = nullptr;
    bool m_shown = false;
    bool m_pinned = false;
    int m_sample = 0;
    std::vector<std::string> m_texts;
    Rect m_box;
};
