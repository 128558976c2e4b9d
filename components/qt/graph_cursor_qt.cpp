#include "graph_cursor_qt.h"
#include "paint_box.h"
#include "form.h"

#include "paint_box_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "accessibility_qt.h"
#include "form_qt.h"
#include "graph_cursor.h"
#include "graph_reading.h"
#include "native_qt.h"

namespace qt {

namespace {

constexpr int boxPadding = 4;
constexpr int boxGap = 4;

} // namespace

/// The surface the cursor is drawn on: a widget over the paint boxes that takes no mouse
/// and no keyboard and paints only the line and the box, so the paint boxes show through.
class GraphCursorOverlay : public QWidget {
    Q_OBJECT

public:
    GraphCursorOverlay(QWidget *parent, const QFont &font, const QColor &colour)
        : QWidget(parent), m_colour(colour)
    {
        setObjectName(QStringLiteral("GraphCursor"));
        setAccessibleName(QStringLiteral("Werte am Cursor"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setFont(font);
    }

    /// The line at column `x` down each of `spans`, and the box of `texts` beside it with
    /// its top at `boxTop`, all in the overlay's coordinates.
    void set(int x, const QList<QRect> &spans, const QStringList &texts, int boxTop)
    {
        m_x = x;
        m_spans = spans;
        m_texts = texts;
        const QFontMetrics metrics(font());
        int width = 0;
        for (const QString &text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        const QSize box(
            width + 2 * boxPadding, int(texts.size()) * metrics.height() + 2 * boxPadding);
        // Beside the line, on the side where the box fits.
        int left = x + 1 + boxGap;
        if (left + box.width() > this->width())
            left = x - boxGap - box.width();
        m_box = QRect(
            QPoint(std::max(left, 0), std::clamp(boxTop, 0, std::max(height() - box.height(), 0))),
            box);
        update();
    }

    QStringList texts() const { return m_texts; }
    QRect box() const { return m_box; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const QRect &span : m_spans)
            painter.fillRect(QRect(m_x, span.top(), 1, span.height()), m_colour);
        painter.fillRect(m_box, palette().color(QPalette::ToolTipBase));
        painter.setPen(Qt::black);
        painter.drawRect(m_box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ToolTipText));
        const QFontMetrics metrics(font());
        int y = m_box.top() + boxPadding + metrics.ascent();
        for (const QString &text : m_texts) {
            painter.drawText(m_box.left() + boxPadding, y, text);
            y += metrics.height();
        }
    }

private:
    QColor m_colour;
    int m_x = 0;
    QList<QRect> m_spans;
    QStringList m_texts;
    QRect m_box;
};

namespace {

/// What a screen reader reads of the cursor: static text named "Werte am Cursor" whose text
/// is the box's lines, one a line, and whose description is the same lines in one sentence,
/// for readers that read names and descriptions only.
class OverlayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit OverlayAccessible(GraphCursorOverlay *overlay)
        : QAccessibleWidget(overlay, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return overlay()->texts().join(QStringLiteral("; "));
        return QAccessibleWidget::text(kind);
    }

    // The text, read-only, without a caret or selection.
    QString text(int start, int end) const override { return content().mid(start, end - start); }
    int characterCount() const override { return int(content().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    const GraphCursorOverlay *overlay() const
    {
        return static_cast<const GraphCursorOverlay *>(object());
    }
    QString content() const { return overlay()->texts().join(QLatin1Char('\n')); }
};

} // namespace

TGraphCursor::TGraphCursor(const QList<TPaintBox *> &graphs, Source source, QObject *parent)
    : QObject(parent), m_graphs(graphs), m_source(std::move(source))
{
    // One factory for every cursor: Qt asks each factory for each new accessible object.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&TGraphCursor::accessibleOf);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    // The box is lettered in the paint boxes' font at 13 px, taken now, while they show at
    // 100 %, and kept whatever their parent's font becomes.
    m_font = m_graphs.isEmpty() ? QFont() : m_graphs.first()->font();
    m_font.setPixelSize(13);
    m_font.setResolveMask(QFont::AllPropertiesResolved);
    for (TPaintBox *graph : m_graphs) {
        // Moves without a button pressed reach the paint box only while it tracks them.
        graph->setMouseTracking(true);
        graph->installEventFilter(this);
    }
}

bool TGraphCursor::isShown() const
{
    return m_overlay && m_overlay->isVisible();
}

QWidget *TGraphCursor::overlay() const
{
    return m_overlay;
}

QRect TGraphCursor::boxGeometry() const
{
    return isShown() ? m_overlay->box().translated(m_overlay->pos()) : QRect();
}

QAccessibleInterface *TGraphCursor::accessibleOf(const QString &className, QObject *object)
{
    if (className == QLatin1String("qt::GraphCursorOverlay"))
        return new OverlayAccessible(static_cast<GraphCursorOverlay *>(object));
    return nullptr;
}

TPaintBox *TGraphCursor::graphOf(QObject *object) const
{
    for (TPaintBox *graph : m_graphs)
        if (graph == object)
            return graph;
    return nullptr;
}

int TGraphCursor::sampleUnder(const QMouseEvent *event) const
{
    return sampleUnderPointer(event->position().x(), m_source.count());
}

bool TGraphCursor::eventFilter(QObject *watched, QEvent *event)
{
    TPaintBox *graph = graphOf(watched);
    if (!graph)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!m_pinned && m_source.readable())
            showAt(graph, sampleUnder(static_cast<QMouseEvent *>(event)));
        break;
    case QEvent::Leave:
        if (!m_pinned)
            hide();
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_source.readable())
            break;
        // The window's own record of its focus: inside a zoomed view the application's
        // focus widget is the view itself.
        QWidget *focus = graph->window()->focusWidget();
        if (!graphOf(focus))
            m_returnFocus = focus;
        m_pinned = true;
        showAt(graph, sampleUnder(mouse));
        graph->setFocus(Qt::MouseFocusReason);
        announce(QStringList());
        return true;
    }
    case QEvent::KeyPress:
        if (m_pinned)
            return handleKey(graph, static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusOut: {
        // The keyboard went elsewhere in the window (Tab, a click on a control): the pin
        // goes with it. Another window in front (the help) leaves it as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // A paint box that is no longer visible lost the keyboard with its whole parent: a
        // zoom step moves the client area into or out of the scaled view and gives the
        // keyboard back to the same paint box, so the pin stays.
        if (!graph->isVisible())
            break;
        if (m_pinned && !focusedGraph()) {
            m_pinned = false;
            hide();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

TPaintBox *TGraphCursor::focusedGraph() const
{
    for (TPaintBox *graph : m_graphs)
        if (graph->hasFocus())
            return graph;
    return nullptr;
}

bool TGraphCursor::handleKey(TPaintBox *graph, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dismiss();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return tabOn(event);
    default:
        break;
    }
    const std::optional<int> moved = sampleAfterKey(keyOf(event->key()), m_sample, m_source.count());
    if (!moved)
        return false;
    const int sample = *moved;
    if (!m_source.readable()) {
        dismiss();
        return true;
    }
    const QStringList before = m_texts;
    showAt(graph, sample);
    announce(before);
    return true;
}

bool TGraphCursor::tabOn(QKeyEvent *event)
{
    // The click took the keyboard from a control; Tab goes on from that control, as it
    // would have without the click, not from the graph's place in the window's order.
    const QPointer<QWidget> from = m_returnFocus;
    if (!from || !from->isVisible() || !from->isEnabled()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    dismiss();
    QKeyEvent tab(event->type(), event->key(), event->modifiers(), event->text(),
        event->isAutoRepeat(), event->count());
    if (from)
        QCoreApplication::sendEvent(from, &tab);
    return true;
}

void TGraphCursor::announce(const QStringList &before)
{
    // Only a pinned cursor speaks: it moves a sample a key press, where a cursor that
    // follows the mouse would flood the reader with every column passed over.
    if (!m_pinned || before == m_texts || !QAccessible::isActive())
        return;
    QAccessibleEvent description(m_overlay, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    QAccessibleTextUpdateEvent text(
        m_overlay, 0, before.join(QLatin1Char('\n')), m_texts.join(QLatin1Char('\n')));
    QAccessible::updateAccessibility(&text);
    // A reader speaks the changes of the object with the keyboard, and that is the graph:
    // while pinned, the graph's description is the values, and its change is heard.
    for (TPaintBox *graph : m_graphs) {
        if (graph->window()->focusWidget() != graph)
            continue;
        graph->setProperty(spokenDescriptionProperty, m_texts.join(QStringLiteral("; ")));
        QAccessibleEvent description(graph, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

void TGraphCursor::showAt(TPaintBox *graph, int sample)
{
    QWidget *parent = graph->parentWidget();
    if (!m_overlay)
        m_overlay = new GraphCursorOverlay(parent, m_font, m_source.colour);
    QRect bounds;
    for (TPaintBox *each : m_graphs)
        bounds |= each->geometry();
    bounds.setRight(bounds.right() + m_source.columnsBeyond);
    m_overlay->setGeometry(bounds);

    m_sample = sample;
    m_texts = m_source.texts(sample);
    QList<QRect> spans;
    for (TPaintBox *each : m_graphs)
        spans << QRect(0, each->y() - bounds.y(), 1, each->height());
    const int x = graph->x() - bounds.x() + sample;
    m_overlay->set(x, spans, m_texts, graph->y() - bounds.y() + boxGap);
    m_overlay->raise();
    m_overlay->show();
}

void TGraphCursor::hide()
{
    if (m_overlay)
        m_overlay->hide();
    // The graphs read as before, without a word to the reader.
    for (TPaintBox *graph : m_graphs)
        graph->setProperty(spokenDescriptionProperty, QVariant());
}

void TGraphCursor::dismiss()
{
    TPaintBox *focused = focusedGraph();
    m_pinned = false;
    hide();
    if (!focused)
        return;
    QWidget *target = m_returnFocus;
    m_returnFocus = nullptr;
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
    else
        focused->clearFocus();
}

} // namespace qt

#include "graph_cursor_qt.moc"

// The face's graph cursor over the one above.

namespace {

qt::TGraphCursor::Source qtSource(TGraphCursor::Source source, TGraphCursor::Look look)
{
    qt::TGraphCursor::Source result;
    result.readable = std::move(source.readable);
    result.count = std::move(source.count);
    result.texts = [texts = std::move(source.texts)](int k) {
        QStringList list;
        for (const std::string &text : texts(k))
            list << qt::text(text);
        return list;
    };
    result.colour = QColor::fromRgb(look.colour);
    result.columnsBeyond = look.columnsBeyond;
    return result;
}

QList<qt::TPaintBox *> qtGraphs(const std::vector<TPaintBox *> &graphs)
{
    QList<qt::TPaintBox *> list;
    for (const TPaintBox *graph : graphs)
        list << qt::native<qt::TPaintBox>(*graph);
    return list;
}

} // namespace

TGraphCursor::TGraphCursor(TForm &form, std::vector<TPaintBox *> graphs, Source source, Look look)
    : TComponent(qt::nativeOf(new qt::TGraphCursor(qtGraphs(graphs),
        qtSource(std::move(source), look), qt::native(form))))
{
    form.adopt(this);
}

bool TGraphCursor::isShown() const
{
    return qt::native<qt::TGraphCursor>(*this)->isShown();
}

bool TGraphCursor::isPinned() const
{
    return qt::native<qt::TGraphCursor>(*this)->isPinned();
}

int TGraphCursor::sample() const
{
    return qt::native<qt::TGraphCursor>(*this)->sample();
}

std::vector<std::string> TGraphCursor::texts() const
{
    std::vector<std::string> result;
    for (const QString &text : qt::native<qt::TGraphCursor>(*this)->texts())
        result.push_back(qt::utf8(text));
    return result;
}

void TGraphCursor::dismiss()
{
    qt::native<qt::TGraphCursor>(*this)->dismiss();
}
