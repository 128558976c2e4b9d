// The teacher's text window and the graph cursor over page elements laid above the form.
#include "form.h"
#include "graph_cursor.h"
#include "native_web.h"
#include "paint_box.h"
#include "text_window.h"

#include <algorithm>

namespace web {

namespace {

/// `text` as a JSON string.
std::string json(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\t':
            result += "\\t";
            break;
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
    TextWindow(std::string_view title, const TextTable &table)
        : NativeComponent(ElementKind::Window)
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

    bool handle(Event event, int a, int b, int) override
    {
        if ((event == Event::KeyDown && static_cast<Key>(a) == Key::Escape)
            || event == Event::CloseBox) {
            close();
            return true;
        }
        // A window of its own in front of the form, as on the desktop: Ctrl+C and
        // Ctrl+Shift+C there copy nothing of the form's (the keys go no further).
        if (event == Event::KeyDown) {
            const KeyCombination keys = keyCombination(a, b);
            return keys.control && keys.key == Key::C;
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

/// The graph cursor's port in the page (its behaviour is the face's `TGraphCursor`): an
/// element for the line in each paint box and one for the box, laid above the form and
/// taking no pointer, and the paint boxes' canvases' events passed on.
class GraphCursor : public NativeComponent, public GraphCursorPort {
public:
    GraphCursor(const std::vector<TPaintBox *> &graphs, Colour colour) : m_graphs(graphs)
    {
        for (std::size_t i = 0; i < m_graphs.size(); ++i) {
            auto *line = new NativeComponent(ElementKind::Box);
            line->setStyle("pointer-events", "none");
            line->setStyle("background-color", cssColour(colour));
            line->setAttribute("aria-hidden", "true");
            web_set_visible(line->element(), 0);
            m_lines.push_back(line);
            NativeComponent *canvas = m_graphs[i]->native();
            listen(canvas->element(), Listen::Graph);
            canvas->listener = [this, i](Event event, int a, int b, int c) {
                return graphEvent(i, event, a, b, c);
            };
        }
        m_box = new NativeComponent(ElementKind::Box);
        m_box->setAttribute("role", "status");
        m_box->setAttribute("aria-label", "Werte am Cursor");
        // The texts are measured on an element of their own that is never shown, as large
        // as its content; the box takes the size the face gives it.
        m_measure = new NativeComponent(ElementKind::Box);
        m_measure->setAttribute("aria-hidden", "true");
        m_measure->sizedByContent = true;
        for (NativeComponent *box : { m_box, m_measure }) {
            box->setStyle("pointer-events", "none");
            box->setStyle("box-sizing", "border-box");
            box->setStyle("background-color", "#ffffdc");
            box->setStyle("border", "1px solid #000");
            box->setStyle("padding", std::to_string(TGraphCursor::boxPadding - 1) + "px");
            box->setStyle("white-space", "pre");
            box->setStyle("font",
                std::to_string(TGraphCursor::boxFontPixels)
                    + "px \"Liberation Sans\", Arial, sans-serif");
            box->setStyle("color", "#000");
            web_set_visible(box->element(), 0);
        }
    }

    ~GraphCursor() override
    {
        for (TPaintBox *graph : m_graphs)
            graph->native()->listener = nullptr;
        for (NativeComponent *line : m_lines)
            delete line;
        delete m_box;
        delete m_measure;
    }

    /// An event of paint box `graph`'s canvas; the pointer's `a` in 1/256 logical pixels.
    bool graphEvent(std::size_t graph, Event event, int a, int, int c)
    {
        const int column = a >= 0 ? a / 256 : -((255 - a) / 256);
        switch (event) {
        case Event::PointerMove:
            face->pointerMoved(graph, column);
            return false;
        case Event::PointerDown:
            // A paint box takes no keyboard of its own: the browser's default (the focus
            // leaving the control that has it) is prevented, whether the press pins or not.
            if (c == 0)
                face->pointerPressed(graph, column);
            return true;
        case Event::PointerLeave:
            face->pointerLeft();
            return false;
        case Event::KeyDown:
            return face->keyPressed(graph, static_cast<Key>(a));
        case Event::Blur:
            // A text window in front (the help) leaves the pin as it is, and so does the
            // keyboard going to another of the paint boxes (a click there pins it anew).
            if (!dynamic_cast<TextWindow *>(componentOf(a)) && !isGraph(a))
                face->keyboardLeft();
            return false;
        default:
            return false;
        }
    }

    Size measure(const std::vector<std::string> &texts) override
    {
        web_set_text(m_measure->element(), joined(texts).c_str());
        const int size = web_measure(m_measure->element());
        const int frame = 2 * TGraphCursor::boxPadding;
        return Size { (size >> 16) - frame, (size & 0xFFFF) - frame };
    }

    void show(const Drawing &drawing) override
    {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            m_lines[i]->bounds = drawing.lines[i];
            m_lines[i]->placeElement();
            web_set_visible(m_lines[i]->element(), 1);
        }
        web_set_text(m_box->element(), joined(drawing.texts).c_str());
        m_box->bounds = drawing.box;
        m_box->placeElement();
        web_set_visible(m_box->element(), 1);
    }

    void hide() override
    {
        for (NativeComponent *line : m_lines)
            web_set_visible(line->element(), 0);
        web_set_visible(m_box->element(), 0);
    }

    void takeKeyboard(std::size_t graph) override
    {
        if (!graphFocused())
            m_returnFocus = web_focused();
        NativeComponent *canvas = m_graphs[graph]->native();
        canvas->setAttribute("tabindex", "-1");
        web_focus(canvas->element());
    }

    void giveKeyboardBack() override
    {
        if (graphFocused() && m_returnFocus != 0 && componentOf(m_returnFocus))
            web_focus(m_returnFocus);
        m_returnFocus = 0;
    }

    void forgetKeyboard() override { m_returnFocus = 0; }

    // The box is a live region: the page's reader hears its new texts by itself.
    void announce(const std::vector<std::string> &) override { }

    TGraphCursor *face = nullptr;

private:
    static std::string joined(const std::vector<std::string> &texts)
    {
        std::string text;
        for (const std::string &line : texts)
            text += (text.empty() ? "" : "\n") + line;
        return text;
    }

    bool isGraph(int element) const
    {
        for (const TPaintBox *graph : m_graphs)
            if (element != 0 && graph->native()->element() == element)
                return true;
        return false;
    }

    bool graphFocused() const { return isGraph(web_focused()); }

    std::vector<TPaintBox *> m_graphs;
    std::vector<NativeComponent *> m_lines;
    NativeComponent *m_box = nullptr;
    NativeComponent *m_measure = nullptr;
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

TGraphCursor::TGraphCursor(TForm &form, std::vector<TPaintBox *> graphs, Source source, Look look)
    : TComponent(new web::GraphCursor(graphs, look.colour)), m_graphs(std::move(graphs)),
      m_source(std::move(source)), m_look(look)
{
    auto *cursor = web::native<web::GraphCursor>(*this);
    cursor->face = this;
    m_port = cursor;
    form.adopt(this);
}
