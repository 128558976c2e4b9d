// run_export: the desktop window's layout and scripted runs as JSON, for comparing another
// edition of the program with this one. It runs the real window (with the teacher's tools)
// on Qt's offscreen platform and plays a script through the window's own components.
//
//   run_export layout        one JSON object: every control's name, bounds and visibility,
//                            captions, and the slider's position and value text
//   run_export run SCRIPT    plays SCRIPT (a JSON array of steps), one JSON line per output
//
// Steps:
//   ["slider", p]            the thrust slider to position p as a user's scroll would
//   ["click", "B_Start"]     a click on a button ("B_Start", "B_Stop" or "B_Exit")
//   ["ticks", n]             n timer periods: each runs Timer1's handler if the timer is
//                            enabled, and prints {"tick", "fired", "readouts", "graphs"}
//   ["table"]                prints {"table": the text Ctrl+C puts on the clipboard}
//   ["dump"]                 prints {"dump": [the three graphs as base64 R,G,B bytes]}
//   ["controls"]             prints {"controls": [...]} as the layout does, at this point
//   ["scenery"]              prints {"scenery": [the left edges of Baum1, Baake1, Baum2,
//                            Baum3, Baum4, Baum5], "scrollBars": [horizontal, vertical],
//                            "inside": [width, height]}: where the scenery stands, which
//                            scroll bars the window shows, and the window's inside (the
//                            outer size less the frame, the bars' room included)
//
// The graphs are Bild1, Bild2, Bild3, each fingerprinted as FNV-1a 32-bit over its R,G,B
// bytes row by row from the top. Decimal separators follow LC_ALL as in the program.
#include "form1.h"
#include "teacher_tools.h"

#include "application.h"
#include "plot_mapping.h"
#include "regional_settings.h"

#include <QApplication>
#include <QClipboard>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// ---- A small JSON reader for scripts: arrays, strings and integers. ----

struct Value;
using Array = std::vector<Value>;
struct Value {
    std::variant<long long, std::string, Array> data;

    bool isNumber() const { return std::holds_alternative<long long>(data); }
    bool isString() const { return std::holds_alternative<std::string>(data); }
    bool isArray() const { return std::holds_alternative<Array>(data); }
    long long number() const { return std::get<long long>(data); }
    const std::string &string() const { return std::get<std::string>(data); }
    const Array &array() const { return std::get<Array>(data); }
};

class Reader {
public:
    explicit Reader(std::string text) : m_text(std::move(text)) { }

    Value document()
    {
        Value value = next();
        skipSpace();
        if (m_at != m_text.size())
            fail("text after the script");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string &what) const
    {
        throw std::runtime_error("script, at character " + std::to_string(m_at) + ": " + what);
    }
    void skipSpace()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    char peek()
    {
        skipSpace();
        if (m_at >= m_text.size())
            fail("unexpected end");
        return m_text[m_at];
    }
    Value next()
    {
        const char c = peek();
        if (c == '[')
            return Value { array() };
        if (c == '"')
            return Value { string() };
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Value { number() };
        fail(std::string("unexpected '") + c + "'");
    }
    Array array()
    {
        Array items;
        ++m_at;
        if (peek() == ']') {
            ++m_at;
            return items;
        }
        while (true) {
            items.push_back(next());
            const char c = peek();
            ++m_at;
            if (c == ']')
                return items;
            if (c != ',')
                fail("expected ',' or ']'");
        }
    }
    std::string string()
    {
        std::string text;
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (m_text[m_at] == '\\')
                fail("escapes are not needed in a script");
            text += m_text[m_at++];
        }
        if (m_at >= m_text.size())
            fail("unterminated string");
        ++m_at;
        return text;
    }
    long long number()
    {
        const std::size_t start = m_at;
        if (m_text[m_at] == '-')
            ++m_at;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        if (m_at < m_text.size() && (m_text[m_at] == '.' || m_text[m_at] == 'e'))
            fail("only integers are needed in a script");
        return std::stoll(m_text.substr(start, m_at - start));
    }

    std::string m_text;
    std::size_t m_at = 0;
};

// ---- A small JSON writer. ----

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c; // UTF-8 passes through
            }
        }
    }
    return out + "\"";
}

std::string list(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

// ---- The graphs' bytes. ----

std::vector<unsigned char> rgbBytes(const DrawingSurface &surface)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t rgb = surface.pixel(x, y);
            bytes.push_back(static_cast<unsigned char>(rgb >> 16));
            bytes.push_back(static_cast<unsigned char>(rgb >> 8));
            bytes.push_back(static_cast<unsigned char>(rgb));
        }
    return bytes;
}

std::string fnv1a(const std::vector<unsigned char> &bytes)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

std::string base64(const std::vector<unsigned char> &bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t group = (uint32_t(bytes[i]) << 16)
            | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0)
            | (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return out;
}

// ---- The window. ----

struct Control {
    const char *name;
    const TControl *control;
};

std::vector<Control> controls(const TForm1 &form)
{
    return { { "Bild1", form.Bild1 }, { "L_Zeit", form.L_Zeit },
        { "L_Beschleunigung", form.L_Beschleunigung },
        { "L_Geschwindigkeit", form.L_Geschwindigkeit }, { "L_Ort", form.L_Ort },
        { "Bild3", form.Bild3 }, { "Bild2", form.Bild2 }, { "Baum1", form.Baum1 },
        { "Baum2", form.Baum2 }, { "Baum3", form.Baum3 }, { "Baum4", form.Baum4 },
        { "Baum5", form.Baum5 }, { "Autorechts", form.Autorechts }, { "Autolinks", form.Autolinks },
        { "Auto", form.Auto }, { "Baake1", form.Baake1 }, { "Label1", form.Label1 },
        { "Label2", form.Label2 }, { "Label3", form.Label3 }, { "Label4", form.Label4 },
        { "B_Start", form.B_Start }, { "Speed", form.Speed }, { "B_Stop", form.B_Stop },
        { "B_Exit", form.B_Exit } };
}

/// Every control's name, kind, bounds and visibility, the captions of buttons and labels,
/// and the slider's position with the text a screen reader reads for it.
void printControls(const TForm1 &form, int tick)
{
    std::vector<std::string> items;
    for (const Control &c : controls(form)) {
        const Rect r = c.control->bounds();
        std::string item = "{\"name\":" + quoted(c.name) + ",\"left\":" + std::to_string(r.left)
            + ",\"top\":" + std::to_string(r.top) + ",\"width\":" + std::to_string(r.width)
            + ",\"height\":" + std::to_string(r.height)
            + ",\"visible\":" + (c.control->visible() ? "true" : "false");
        if (const auto *label = dynamic_cast<const TLabel *>(c.control))
            item += ",\"kind\":\"label\",\"caption\":" + quoted(label->caption());
        else if (const auto *button = dynamic_cast<const TButton *>(c.control))
            item += ",\"kind\":\"button\",\"caption\":" + quoted(button->caption());
        else if (const auto *bar = dynamic_cast<const TTrackBar *>(c.control))
            item += ",\"kind\":\"trackbar\",\"position\":" + std::to_string(bar->position())
                + ",\"valueText\":" + quoted(bar->valueText());
        else if (dynamic_cast<const TPaintBox *>(c.control))
            item += ",\"kind\":\"paintbox\"";
        else
            item += ",\"kind\":\"image\"";
        items.push_back(item + "}");
    }
    std::printf("{\"tick\":%d,\"controls\":%s}\n", tick, list(items).c_str());
}

/// The scenery's left edges, in the order the tick moves them, the window's scroll bars and
/// its inside.
void printScenery(const TForm1 &form, int tick)
{
    std::vector<std::string> lefts;
    for (const TImage *item :
        { form.Baum1, form.Baake1, form.Baum2, form.Baum3, form.Baum4, form.Baum5 })
        lefts.push_back(std::to_string(item->left()));
    std::printf("{\"tick\":%d,\"scenery\":%s,\"scrollBars\":[%s,%s],\"inside\":[%d,%d]}\n", tick,
        list(lefts).c_str(), form.horizontalScrollBarShown() ? "true" : "false",
        form.verticalScrollBarShown() ? "true" : "false", form.width(), form.height());
}

class Player {
public:
    Player(TForm1 &form, TeacherTools &tools) : m_form(form), m_tools(tools) { }

    void play(const Value &script)
    {
        if (!script.isArray())
            throw std::runtime_error("a script is an array of steps");
        for (const Value &step : script.array())
            playStep(step);
    }

private:
    void playStep(const Value &step)
    {
        if (!step.isArray() || step.array().empty() || !step.array()[0].isString())
            throw std::runtime_error("a step is an array that begins with its kind");
        const Array &a = step.array();
        const std::string &kind = a[0].string();
        const auto argument = [&](bool number) -> const Value & {
            if (a.size() != 2 || a[1].isNumber() != number)
                throw std::runtime_error(
                    "step \"" + kind + "\" takes one " + (number ? "number" : "string"));
            return a[1];
        };
        if (kind == "slider") {
            m_form.Speed->setPosition(static_cast<int>(argument(true).number()));
            m_form.Speed->OnChange();
        } else if (kind == "click") {
            button(argument(false).string())->click();
        } else if (kind == "ticks") {
            for (long long i = argument(true).number(); i > 0; --i)
                tick();
        } else if (kind == "table" && a.size() == 1) {
            QApplication::clipboard()->clear();
            m_tools.copyRunTable();
            const QByteArray text = QApplication::clipboard()->text().toUtf8();
            std::printf("{\"tick\":%d,\"table\":%s}\n", m_tick, quoted(text.toStdString()).c_str());
        } else if (kind == "controls" && a.size() == 1) {
            printControls(m_form, m_tick);
        } else if (kind == "scenery" && a.size() == 1) {
            printScenery(m_form, m_tick);
        } else if (kind == "dump" && a.size() == 1) {
            std::vector<std::string> graphs;
            for (const TPaintBox *graph : { m_form.Bild1, m_form.Bild2, m_form.Bild3 })
                graphs.push_back(quoted(base64(rgbBytes(graph->canvas()))));
            std::printf("{\"tick\":%d,\"dump\":%s}\n", m_tick, list(graphs).c_str());
        } else {
            throw std::runtime_error("unknown step \"" + kind + "\"");
        }
        // What a step changed reaches the screen as it would between two events.
        QApplication::processEvents();
    }

    TButton *button(const std::string &name) const
    {
        if (name == "B_Start")
            return m_form.B_Start;
        if (name == "B_Stop")
            return m_form.B_Stop;
        if (name == "B_Exit")
            return m_form.B_Exit;
        throw std::runtime_error("no button \"" + name + "\"");
    }

    void tick()
    {
        ++m_tick;
        const bool fired = m_form.Timer1->enabled();
        if (fired)
            m_form.Timer1->OnTimer();
        std::vector<std::string> readouts;
        for (const TLabel *readout :
            { m_form.L_Zeit, m_form.L_Beschleunigung, m_form.L_Geschwindigkeit, m_form.L_Ort })
            readouts.push_back(quoted(readout->caption()));
        std::vector<std::string> graphs;
        for (const TPaintBox *graph : { m_form.Bild1, m_form.Bild2, m_form.Bild3 })
            graphs.push_back(quoted(fnv1a(rgbBytes(graph->canvas()))));
        std::printf("{\"tick\":%d,\"fired\":%s,\"readouts\":%s,\"graphs\":%s}\n", m_tick,
            fired ? "true" : "false", list(readouts).c_str(), list(graphs).c_str());
    }

    TForm1 &m_form;
    TeacherTools &m_tools;
    int m_tick = 0;
};

std::string fileText(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot read ") + path);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

int usage()
{
    std::fprintf(stderr, "usage: run_export layout | run_export run SCRIPT.json\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (!(command == "layout" && argc == 2) && !(command == "run" && argc == 3))
        return usage();

    // Offscreen, on a screen large enough for the whole window.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BEWEGUNGEN_OFFSCREEN_SCREEN);
    TApplication application(argc, argv);
    reloadRegionalSettings();

    TForm1 form;
    TeacherTools tools(form);
    // Ticks come from the script alone, never from the clock.
    form.Timer1->setInterval(3600 * 1000);
    form.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    try {
        if (command == "layout")
            printControls(form, 0);
        else
            Player(form, tools).play(Reader(fileText(argv[2])).document());
    } catch (const std::exception &error) {
        std::fflush(stdout);
        std::fprintf(stderr, "run_export: %s\n", error.what());
        return 1;
    }
    return 0;
}
