// The teacher's text window and the graph cursor over page elements laid above the form.
#include "form.h"
#include "graph_cursor.h"
#include "graph_reading.h"
#include "native_web.h"
#include "paint_box.h"
#include "text_window.h"

#include <algorithm>

namespace web {

namespace {

constexpr int boxPadding = 4;
constexpr int boxGap = 4;

/// `text` as a JSON string.
std::string json(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': result += "\\\""; break;
        case '\\': result += "\\\\"; break;
        case '\n': result += "\\n"; break;
        case '\t': result += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                result += "\\u00";
                result += hex[(c >> 4) & 0xF];
                result += hex[c & 0xF];
            } else {
                result += c;
            }
        }
    }
    return result + "\"";
}

} // namespace

class TextWindow : public NativeComponent {
public:
    TextWindow(std::string_view title, const TextTable &table) : NativeComponent(ElementKind::Window)
    {
        std::string text = "{\"title\":" + json(title) + ",\"sections\":[";
        for (std::size_t s = 0; s < table.sections.size(); ++s) {
            const TextTable::Section &section = table.sections[s];
            text += (s ? ",{" : "{") + std::string("\"title\":") + json(section.title)
                + ",\"rows\":[";
            for (std::size_t r = 0; r < section.rows.size(); ++r)
                text += (r ? ",[" : "[") + json(section.rows[r].what) + ","
                    + json(section.rows[r].meaning) + "]";
            text += "]}";
        }
        text += "]}";
        web_text_window_fill(element(), text.c_str());
        listen(element(), Listen::TextWindow);
        close();
    }

    bool handle(Event event, int a, int, int) override
    {
        if ((event == Event::KeyDown && static_cast<Key>(a) == Key::Escape)
            || event == Event::CloseBox) {
            close();
            return true;
        }
        return false;
    }

    void open()
    {
        if (!isOpen)
            returnFocus = web_focused();
        isOpen = true;
        web_set_visible(element(), 1);
        web_focus(element());
    }

    void close()
    {
        const bool wasOpen = isOpen;
        isOpen = false;
        web_set_visible(element(), 0);
        // The form has the keyboard again.
        if (wasOpen && returnFocus != 0 && componentOf(returnFocus))
            web_focus(returnFocus);
    }

    bool isOpen = false;
    int returnFocus = 0;
};

class GraphCursor : public NativeComponent {
public:
    GraphCursor(std::vector<TPaintBox *> graphs, TGraphCursor::Source source,
        TGraphCursor::Look look)
        : m_graphs(std::move(graphs)), m_source(std::move(source)), m_look(look)
    {
        for (TPaintBox *graph : m_graphs) {
            auto *line = new NativeComponent(ElementKind::Box);
            line->setStyle("pointer-events", "none");
            line->setStyle("background-color", cssColour(m_look.colour));
            line->setAttribute("aria-hidden", "true");
            web_set_visible(line->element(), 0);
            m_lines.push_back(line);
            listen(graph->native()->element(), Listen::Graph);
            graph->native()->listener = [this, graph](Event event, int a, int b, int c) {
                return graphEvent(graph, event, a, b, c);
            };
        }
        m_box = new NativeComponent(ElementKind::Box);
        m_box->setStyle("pointer-events", "none");
        m_box->setStyle("background-color", "#ffffdc");
        m_box->setStyle("border", "1px solid #000");
        m_box->setStyle("padding", std::to_string(boxPadding - 1) + "px");
        m_box->setStyle("white-space", "pre");
        m_box->setStyle("font", "11px \"Liberation Sans\", Arial, sans-serif");
        m_box->setStyle("color", "#000");
        m_box->setAttribute("role", "status");
        m_box->setAttribute("aria-label", "Werte am Cursor");
        web_set_visible(m_box->element(), 0);
    }

    ~GraphCursor() override
    {
        for (TPaintBox *graph : m_graphs)
            graph->native()->listener = nullptr;
        for (NativeComponent *line : m_lines)
            delete line;
        delete m_box;
    }

    /// An event of graph `graph`'s canvas.
    bool graphEvent(TPaintBox *graph, Event event, int a, int, int c)
    {
        switch (event) {
        case Event::PointerMove:
            if (m_pinned)
                return false;
            if (!m_source.readable()) {
                hide();
                return false;
            }
            showAt(graph, sampleUnderPointer(a / 256.0, m_source.count()));
            return false;
        case Event::PointerDown:
            // A paint box takes no keyboard of its own: the browser's default (the focus
            // leaving the control that has it) is prevented, whether the click pins or not.
            if (c != 0 || !m_source.readable())
                return true;
            if (!m_pinned)
                m_returnFocus = web_focused();
            m_pinned = true;
            graph->native()->setAttribute("tabindex", "-1");
            showAt(graph, sampleUnderPointer(a / 256.0, m_source.count()));
            web_focus(graph->native()->element());
            return true;
        case Event::PointerLeave:
            if (!m_pinned)
                hide();
            return false;
        case Event::KeyDown: {
            if (!m_pinned)
                return false;
            const Key key = static_cast<Key>(a);
            if (key == Key::Escape) {
                dismiss();
                return true;
            }
            if (const std::optional<int> next = sampleAfterKey(key, m_sample, m_source.count())) {
                showAt(graph, *next);
                return true;
            }
            return false;
        }
        case Event::Blur:
            // The keyboard went elsewhere in the page: the pin goes with it. A text window
            // in front (the help) leaves it as it is.
            if (m_pinned && !dynamic_cast<TextWindow *>(componentOf(a))) {
                m_pinned = false;
                m_returnFocus = 0;
                hide();
            }
            return false;
        default:
            return false;
        }
    }

    void showAt(TPaintBox *graph, int sample)
    {
        m_sample = sample;
        m_texts = m_source.texts(sample);
        m_shown = true;
        const int x = graph->left() + sample;
        for (std::size_t i = 0; i < m_graphs.size(); ++i) {
            m_lines[i]->bounds = Rect { x, m_graphs[i]->top(), 1, m_graphs[i]->height() };
            m_lines[i]->placeElement();
            web_set_visible(m_lines[i]->element(), 1);
        }
        std::string text;
        for (const std::string &line : m_texts)
            text += (text.empty() ? "" : "\n") + line;
        web_set_text(m_box->element(), text.c_str());
        m_box->bounds = Rect { x + 1 + boxGap, graph->top() + boxGap, 0, 0 };
        m_box->sizedByContent = true;
        m_box->placeElement();
        web_set_visible(m_box->element(), 1);
        // Beside the line, on the side where the box fits.
        const int size = web_measure(m_box->element());
        const int right = m_graphs.front()->left() + m_graphs.front()->width() + m_look.columnsBeyond;
        if (x + 1 + boxGap + (size >> 16) > right) {
            m_box->bounds.left = std::max(x - boxGap - (size >> 16), 0);
            m_box->placeElement();
        }
    }

    void hide()
    {
        m_shown = false;
        for (NativeComponent *line : m_lines)
            web_set_visible(line->element(), 0);
        web_set_visible(m_box->element(), 0);
    }

    void dismiss()
    {
        const int focused = web_focused();
        bool graphFocused = false;
        for (TPaintBox *graph : m_graphs)
            graphFocused = graphFocused || graph->native()->element() == focused;
        m_pinned = false;
        hide();
        if (graphFocused && m_returnFocus != 0 && componentOf(m_returnFocus))
            web_focus(m_returnFocus);
        m_returnFocus = 0;
    }

    const std::vector<TPaintBox *> &graphs() const { return m_graphs; }

    bool m_shown = false;
    bool m_pinned = false;
    int m_sample = 0;
    std::vector<std::string> m_texts;

private:
    std::vector<TPaintBox *> m_graphs;
    TGraphCursor::Source m_source;
    TGraphCursor::Look m_look;
    std::vector<NativeComponent *> m_lines;
    NativeComponent *m_box = nullptr;
    int m_returnFocus = 0;
};

} // namespace web

TTextWindow::TTextWindow(TForm &owner, std::string_view title, TextTable table)
    : TComponent(new web::TextWindow(title, table))
{
    owner.adopt(this);
}

void TTextWindow::open()
{
    web::native<web::TextWindow>(*this)->open();
}

bool TTextWindow::isOpen() const
{
    return web::native<web::TextWindow>(*this)->isOpen;
}

void TTextWindow::close()
{
    web::native<web::TextWindow>(*this)->close();
}

void TTextWindow::setZoomPercent(int)
{
    // The browser zooms the whole page, this window with it.
}

TGraphCursor::TGraphCursor(
    TForm &form, std::vector<TPaintBox *> graphs, Source source, Look look)
    : TComponent(new web::GraphCursor(graphs, std::move(source), look))
{
    form.adopt(this);
}

bool TGraphCursor::isShown() const
{
    return web::native<web::GraphCursor>(*this)->m_shown;
}

bool TGraphCursor::isPinned() const
{
    return web::native<web::GraphCursor>(*this)->m_pinned;
}

int TGraphCursor::sample() const
{
    return web::native<web::GraphCursor>(*this)->m_sample;
}

std::vector<std::string> TGraphCursor::texts() const
{
    return web::native<web::GraphCursor>(*this)->m_texts;
}

void TGraphCursor::dismiss()
{
    web::native<web::GraphCursor>(*this)->dismiss();
}
