// The graph cursor's behaviour, the same on every platform; a back end draws it and passes
// the user's pointer and keys on (GraphCursorPort).
#include "graph_cursor.h"

#include "graph_reading.h"
#include "paint_box.h"

#include <algorithm>

void TGraphCursor::pointerMoved(std::size_t graph, int column)
{
    if (m_pinned)
        return;
    if (!m_source.readable()) {
        hide();
        return;
    }
    showAt(graph, sampleAtColumn(column, m_source.count()));
}

void TGraphCursor::pointerLeft()
{
    if (!m_pinned)
        hide();
}

bool TGraphCursor::pointerPressed(std::size_t graph, int column)
{
    if (!m_source.readable())
        return false;
    m_pinned = true;
    showAt(graph, sampleAtColumn(column, m_source.count()));
    m_port->takeKeyboard(graph);
    m_port->announce({});
    return true;
}

bool TGraphCursor::keyPressed(std::size_t graph, Key key)
{
    if (!m_pinned)
        return false;
    if (key == Key::Escape) {
        dismiss();
        return true;
    }
    // Tab (either way) lets go and goes on from the control the click took the keyboard
    // from, as it would have without the click: the keyboard is back there, and the key is
    // left to the platform's own Tab.
    if (key == Key::Tab) {
        dismiss();
        return false;
    }
    const std::optional<int> moved = sampleAfterKey(key, m_sample, m_source.count());
    if (!moved)
        return false;
    // A cursor that can no longer be read (a run started anew, the graphs wiped) goes, as
    // any other action that moves on makes it go.
    if (!m_source.readable()) {
        dismiss();
        return true;
    }
    const std::vector<std::string> before = m_texts;
    showAt(graph, *moved);
    if (m_texts != before)
        m_port->announce(before);
    return true;
}

void TGraphCursor::keyboardLeft()
{
    if (!m_pinned)
        return;
    m_pinned = false;
    m_port->forgetKeyboard();
    hide();
}

void TGraphCursor::dismiss()
{
    m_pinned = false;
    hide();
    m_port->giveKeyboardBack();
}

void TGraphCursor::showAt(std::size_t graph, int sample)
{
    m_sample = sample;
    m_texts = m_source.texts(sample);
    m_shown = true;

    GraphCursorPort::Drawing drawing;
    for (const TPaintBox *each : m_graphs)
        drawing.area = drawing.area.united(each->bounds());
    drawing.area.width += m_look.columnsBeyond;
    const Rect under = m_graphs[graph]->bounds();
    const int x = under.left + sample;
    for (const TPaintBox *each : m_graphs)
        drawing.lines.push_back(Rect { x, each->top(), 1, each->height() });

    const Size text = m_port->measure(m_texts);
    const Size size { text.width + 2 * boxPadding, text.height + 2 * boxPadding };
    const Rect &area = drawing.area;
    // Beside the line, on the side where the box fits; within the area across and down.
    int left = x + 1 + boxGap;
    if (left + size.width > area.right())
        left = x - boxGap - size.width;
    left = std::max(left, area.left);
    const int top
        = std::clamp(under.top + boxGap, area.top, std::max(area.bottom() - size.height, area.top));
    m_box = Rect { left, top, size.width, size.height };
    drawing.box = m_box;
    drawing.texts = m_texts;
    m_port->show(drawing);
}

void TGraphCursor::hide()
{
    m_shown = false;
    m_port->hide();
}
