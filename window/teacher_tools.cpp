#include "teacher_tools.h"

#include "form1.h"
#include "graph_cursor.h"
#include "help_window.h"
#include "motion_graphs.h"
#include "plot_mapping.h"
#include "regional_settings.h"
#include "run_table.h"
#include "tick.h"
#include "zoom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

#include <iterator>
#include <vector>

namespace {

QImage pictureOf(const DrawingSurface &surface)
{
    return QImage(reinterpret_cast<const uchar *>(surface.bits()), surface.width(),
        surface.height(), surface.width() * 4, QImage::Format_RGB32);
}

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

TeacherTools::TeacherTools(TForm1 &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("TeacherTools"));
    m_zoom = new TZoom(m_form);
    const auto shortcut = [this](QKeySequence keys, auto action) {
        auto *key = new QShortcut(keys, &m_form);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &TeacherTools::copyRunTable);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TeacherTools::copyGraphs);
    shortcut(QKeySequence(Qt::Key_F1), &TeacherTools::showHelp);
    // Ctrl+Plus as typed on a German keyboard, and Ctrl+= where + lies on the = key.
    for (QKeySequence keys :
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) })
        shortcut(keys, [this] { m_zoom->zoomIn(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { m_zoom->zoomOut(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_zoom->reset(); });

    TGraphCursor::Source source;
    source.readable = [this] { return graphsReadable(); };
    source.count = [] { return static_cast<int>(Motion.n); };
    source.texts = [this](int k) {
        m_samplesShown = Motion.n;
        const SampleTexts sample = FormatSample(Motion, k, decimalSeparator().toStdString());
        return QStringList { QStringLiteral("t = ") + text(sample.t) + QStringLiteral(" s"),
            QStringLiteral("s(t) = ") + text(sample.s) + QStringLiteral(" m"),
            QStringLiteral("v(t) = ") + text(sample.v) + QStringLiteral(" m/s"),
            QStringLiteral("a(t) = ") + text(sample.a) + QStringLiteral(" m/s\u00B2") };
    };
    m_cursor = new TGraphCursor({ m_form.Bild1, m_form.Bild2, m_form.Bild3 }, source, this);
    // Connected after the window's own handlers, so these run once the handler is done.
    const auto dismiss = [this] { m_cursor->dismiss(); };
    connect(m_form.B_Start, &QPushButton::clicked, this, dismiss);
    connect(m_form.Speed, &TTrackBar::changed, this, dismiss);
    connect(m_form.B_Stop, &QPushButton::clicked, this, [this] {
        if (!graphsReadable()) // "Clear"; a pause leaves the cursor of an ended run
            m_cursor->dismiss();
    });
    connect(m_form.Timer1, &TTimer::timer, this, [this] {
        if (m_cursor->isShown() && (Motion.n != m_samplesShown || !graphsReadable()))
            m_cursor->dismiss();
    });
}

bool TeacherTools::graphsReadable() const
{
    // A hidden "Stop" means Idle: before the first run, or after "Clear" wiped the graphs.
    const bool advances = m_form.Timer1->enabled() && SampleTime(Motion.n + 1) <= runDuration;
    return Motion.n > 0 && !m_form.B_Stop->isHidden() && !advances;
}

void TeacherTools::copyRunTable()
{
    const std::string table = RunTable(Motion, decimalSeparator().toStdString());
    if (table.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(table));
}

void TeacherTools::showHelp()
{
    if (!m_help) {
        m_help = new HelpWindow(&m_form);
        // Readable on the projector as the window is: at its zoom, also when that changes.
        m_help->setZoomPercent(m_zoom->percent());
        connect(m_zoom, &TZoom::percentChanged, m_help, &HelpWindow::setZoomPercent);
        // Closed, it hands the keyboard back to the window, to the control that had it.
        connect(m_help, &QDialog::finished, &m_form, [this] { m_form.activateWindow(); });
    }
    m_help->show();
    m_help->raise();
    if (!m_help->isActiveWindow())
        m_help->activateWindow();
}

void TeacherTools::copyGraphs()
{
    if (Motion.n <= 0)
        return;
    QGuiApplication::clipboard()->setImage(graphsPicture());
}

QImage TeacherTools::graphsPicture() const
{
    const TPaintBox *graphs[] = { m_form.Bild1, m_form.Bild2, m_form.Bild3 };
    // "Clear" wipes the graphs but not the record, and Ctrl+C still copies the last run;
    // so does Ctrl+Shift+C: the graphs of that run are drawn again from the record's
    // histories and scales, axes and curves as a tick draws them, on surfaces of
    // their own. The mapping is the same for every drawing and is left as it was.
    const bool cleared = m_form.B_Stop->isHidden() && Motion.n > 0;
    std::vector<DrawingSurface> redrawn;
    if (cleared) {
        for (const TPaintBox *graph : graphs)
            redrawn.emplace_back(
                graph->canvas().width(), graph->canvas().height(), graph->canvas().background());
        MotionGraphs again { redrawn[0], redrawn[1], redrawn[2] };
        const PlotMapping mapping = Mapping;
        ::DrawAxes(again);
        ::DrawCurves(again, Motion);
        Mapping = mapping;
    }
    QRect bounds;
    for (const TPaintBox *graph : graphs)
        bounds |= graph->geometry();
    QImage picture(bounds.size(), QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(m_form.Bild1->canvas().background()));
    QPainter painter(&picture);
    for (std::size_t i = 0; i < std::size(graphs); ++i)
        painter.drawImage(graphs[i]->geometry().topLeft() - bounds.topLeft(),
            pictureOf(cleared ? redrawn[i] : graphs[i]->canvas()));
    return picture;
}
