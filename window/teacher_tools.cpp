#include "teacher_tools.h"

#include "clipboard.h"
#include "form1.h"
#include "graph_cursor.h"
#include "graph_sound.h"
#include "help_text.h"
#include "motion_graphs.h"
#include "plot_mapping.h"
#include "readouts.h"
#include "regional_settings.h"
#include "run_table.h"
#include "text_window.h"
#include "tick.h"
#include "zoom.h"

#include <iterator>
#include <utility>
#include <vector>

namespace {

/// Runs `after` once `handler` (the window's own) is done with each event.
void chain(std::function<void()> &handler, std::function<void()> after)
{
    handler = [first = std::move(handler), after = std::move(after)] {
        if (first)
            first();
        after();
    };
}

/// Runs `after` with the new percent once every other reaction to a zoom step is done.
void chainZoom(std::function<void(int)> &handler, std::function<void(int)> after)
{
    handler = [first = std::move(handler), after = std::move(after)](int percent) {
        if (first)
            first(percent);
        after(percent);
    };
}

} // namespace

TeacherTools::TeacherTools(TForm1 &form) : m_form(form)
{
    m_zoom = new TZoom(m_form);
    m_zoom->setName("Zoom");
    m_form.addShortcut(ctrl(Key::C), [this] { copyRunTable(); });
    m_form.addShortcut(ctrlShift(Key::C), [this] { copyGraphs(); });
    m_form.addShortcut(KeyCombination { Key::F1 }, [this] { showHelp(); });
    // Ctrl+Plus as typed on a German keyboard, and Ctrl+= where + lies on the = key.
    for (Key plus : { Key::Plus, Key::Equal })
        m_form.addShortcut(ctrl(plus), [this] { m_zoom->zoomIn(); });
    m_form.addShortcut(ctrl(Key::Minus), [this] { m_zoom->zoomOut(); });
    m_form.addShortcut(ctrl(Key::Digit0), [this] { m_zoom->reset(); });

    TGraphCursor::Source source;
    source.readable = [this] { return graphsReadable(); };
    source.count = [this] { return static_cast<int>(m_form.Motion.n); };
    source.texts = [this](int k) {
        const MotionState &motion = m_form.Motion;
        m_samplesShown = motion.n;
        const std::string point = decimalSeparator();
        return std::vector<std::string> { timeReadout(sampleTime(k), point),
            positionReadout(motion.sHist[k], point), velocityReadout(motion.vHist[k], point),
            accelerationReadout(motion.aHist[k], point) };
    };
    TGraphCursor::Look look;
    // A blue line: the graphs draw black axes and red curves.
    look.colour = 0x0000FF;
    // The last samples of a full run stand just right of the 500 columns of a graph.
    look.columnsBeyond = 2;
    m_cursor = new TGraphCursor(
        m_form, { m_form.Bild1, m_form.Bild2, m_form.Bild3 }, std::move(source), look);
    m_cursor->setName("GraphCursorTool");

    // After the window's own handlers, so these run once the handler is done.
    const auto dismiss = [this] { m_cursor->dismiss(); };
    chain(m_form.B_Start->OnClick, dismiss);
    chain(m_form.Speed->OnChange, dismiss);
    chain(m_form.B_Stop->OnClick, [this] {
        if (!graphsReadable()) // "Clear"; a pause leaves the cursor of an ended run
            m_cursor->dismiss();
    });
    chain(m_form.Timer1->OnTimer, [this] {
        if (m_cursor->isShown() && (m_form.Motion.n != m_samplesShown || !graphsReadable()))
            m_cursor->dismiss();
    });

    m_sound = std::make_unique<GraphSound>(m_form, *m_cursor, [this] { return graphsReadable(); });
    const auto silence = [this] { m_sound->runControlClicked(); };
    chain(m_form.B_Start->OnClick, silence);
    chain(m_form.B_Stop->OnClick, silence);
    chain(m_form.Timer1->OnTimer, [this] { m_sound->ticked(); });
}

TeacherTools::~TeacherTools() = default;

bool TeacherTools::graphsReadable() const
{
    // Cleared: before the first run, or after "Clear" wiped the graphs.
    using RunState = TForm1::RunState;
    const RunState state = m_form.runState();
    const bool standsStill = state == RunState::Paused || m_form.runEnded();
    return m_form.Motion.n > 0 && state != RunState::Cleared && standsStill;
}

void TeacherTools::copyRunTable()
{
    const std::string table = runTable(m_form.Motion, decimalSeparator());
    if (table.empty())
        return;
    copyTextToClipboard(table);
}

void TeacherTools::showHelp()
{
    if (!m_help) {
        m_help = new TTextWindow(m_form, "Hilfe: Tasten", helpText());
        m_help->setName("HelpWindow");
        // Readable on the projector as the window is: at its zoom, also when that changes.
        m_help->setZoomPercent(m_zoom->percent());
        chainZoom(m_zoom->OnChange, [this](int percent) { m_help->setZoomPercent(percent); });
    }
    m_help->open();
}

void TeacherTools::copyGraphs()
{
    if (m_form.Motion.n <= 0)
        return;
    copyPictureToClipboard(graphsPicture());
}

Picture TeacherTools::graphsPicture() const
{
    const TPaintBox *graphs[] = { m_form.Bild1, m_form.Bild2, m_form.Bild3 };
    // "Clear" wipes the graphs but not the record, and Ctrl+C still copies the last run;
    // so does Ctrl+Shift+C: the graphs of that run are drawn again from the record's
    // histories and scales, axes and curves as a tick draws them, on surfaces of
    // their own, with a mapping of their own.
    const bool cleared = m_form.runState() == TForm1::RunState::Cleared && m_form.Motion.n > 0;
    std::vector<DrawingSurface> redrawn;
    if (cleared) {
        for (const TPaintBox *graph : graphs)
            redrawn.emplace_back(
                graph->canvas().width(), graph->canvas().height(), graph->canvas().background());
        MotionGraphs again { redrawn[0], redrawn[1], redrawn[2] };
        PlotMapping mapping { 0, 0, 0, 0 };
        ::DrawAxes(again, mapping);
        ::DrawCurves(again, m_form.Motion, mapping);
    }
    Rect bounds;
    for (const TPaintBox *graph : graphs)
        bounds = bounds.united(graph->bounds());
    Picture picture { bounds.width, bounds.height,
        std::vector<uint32_t>(static_cast<size_t>(bounds.width) * bounds.height,
            m_form.Bild1->canvas().background()) };
    for (std::size_t i = 0; i < std::size(graphs); ++i) {
        const DrawingSurface &surface = cleared ? redrawn[i] : graphs[i]->canvas();
        const int left = graphs[i]->left() - bounds.left;
        const int top = graphs[i]->top() - bounds.top;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                picture.pixels[static_cast<size_t>(top + y) * picture.width + left + x]
                    = surface.pixel(x, y);
            }
        }
    }
    return picture;
}
