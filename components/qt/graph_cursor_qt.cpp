#include "graph_cursor_qt.h"
#include "form.h"
#include "paint_box.h"

#include "paint_box_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "accessibility_qt.h"
#include "form_qt.h"
#include "graph_cursor.h"
#include "graph_reading.h"
#include "native_qt.h"

namespace qt {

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

    /// The lines and the box of `texts`, all in the overlay's coordinates.
    void set(const QList<QRect> &lines, const QRect &box, const QStringList &texts)
    {
        m_lines = lines;
        m_box = box;
        m_texts = texts;
        update();
    }

    QStringList texts() const { return m_texts; }
    QRect box() const { return m_box; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const QRect &line : m_lines)
            painter.fillRect(line, m_colour);
        painter.fillRect(m_box, palette().color(QPalette::ToolTipBase));
        painter.setPen(Qt::black);
        painter.drawRect(m_box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ToolTipText));
        const QFontMetrics metrics(font());
        const int padding = ::TGraphCursor::boxPadding;
        int y = m_box.top() + padding + metrics.ascent();
        for (const QString &text : m_texts) {
            painter.drawText(m_box.left() + padding, y, text);
            y += metrics.height();
        }
    }

private:
    QColor m_colour;
    QList<QRect> m_lines;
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

TGraphCursor::TGraphCursor(const QList<TPaintBox *> &graphs, const QColor &colour, QObject *parent)
    : QObject(parent), m_graphs(graphs), m_colour(colour)
{
    // One factory for every cursor: Qt asks each factory for each new accessible object.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&TGraphCursor::accessibleOf);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    // The box is lettered in the paint boxes' font at its size, taken now, while they show
    // at 100 %, and kept whatever their parent's font becomes.
    m_font = m_graphs.isEmpty() ? QFont() : m_graphs.first()->font();
    m_font.setPixelSize(::TGraphCursor::boxFontPixels);
    m_font.setResolveMask(QFont::AllPropertiesResolved);
    for (TPaintBox *graph : m_graphs) {
        // Moves without a button pressed reach the paint box only while it tracks them.
        graph->setMouseTracking(true);
        graph->installEventFilter(this);
    }
}

bool TGraphCursor::isShown() const
{
    return m_face->isShown();
}

bool TGraphCursor::isPinned() const
{
    return m_face->isPinned();
}

int TGraphCursor::sample() const
{
    return m_face->sample();
}

QStringList TGraphCursor::texts() const
{
    QStringList list;
    for (const std::string &text : m_face->texts())
        list << qt::text(text);
    return list;
}

QWidget *TGraphCursor::overlay() const
{
    return m_overlay;
}

QRect TGraphCursor::boxGeometry() const
{
    const Rect box = m_face->box();
    return QRect(box.left, box.top, box.width, box.height);
}

void TGraphCursor::dismiss()
{
    m_face->dismiss();
}

QAccessibleInterface *TGraphCursor::accessibleOf(const QString &className, QObject *object)
{
    if (className == QLatin1String("qt::GraphCursorOverlay"))
        return new OverlayAccessible(static_cast<GraphCursorOverlay *>(object));
    return nullptr;
}

int TGraphCursor::graphIndex(const QObject *object) const
{
    for (int i = 0; i < m_graphs.size(); ++i)
        if (m_graphs[i] == object)
            return i;
    return -1;
}

int TGraphCursor::columnUnder(const TPaintBox *graph, const QMouseEvent *event) const
{
    // The pointer stands on a whole device pixel; the event gives that pixel's left edge in
    // the paint box's logical pixels, in the client area's as many device pixels times the
    // zoom and the screen's scale.
    const int percent = std::max(int(std::lround(zoomPercent() * graph->devicePixelRatioF())), 1);
    const double x = (graph->x() + event->position().x()) * percent / 100.0;
    return columnShownAt(int(std::lround(x)), graph->x(), percent);
}

int TGraphCursor::zoomPercent() const
{
    QWidget *form = m_graphs.isEmpty() ? nullptr : m_graphs.first()->parentWidget();
    // Zoomed, the client area is a window of its own in the view, the form its proxy's.
    const QGraphicsProxyWidget *proxy = form ? form->graphicsProxyWidget() : nullptr;
    if (!proxy)
        return 100;
    const QList<QGraphicsView *> views
        = proxy->scene() ? proxy->scene()->views() : QList<QGraphicsView *>();
    if (views.isEmpty())
        return 100;
    return int(std::lround(views.first()->transform().m11() * 100));
}

bool TGraphCursor::eventFilter(QObject *watched, QEvent *event)
{
    const int index = graphIndex(watched);
    if (index < 0)
        return false;
    TPaintBox *graph = m_graphs[index];
    switch (event->type()) {
    case QEvent::MouseMove:
        m_face->pointerMoved(
            std::size_t(index), columnUnder(graph, static_cast<QMouseEvent *>(event)));
        break;
    case QEvent::Leave:
        m_face->pointerLeft();
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->button() == Qt::LeftButton
            && m_face->pointerPressed(std::size_t(index), columnUnder(graph, mouse));
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab comes as Backtab: for the cursor it is Tab all the same.
        const Key pressed = key->key() == Qt::Key_Backtab ? Key::Tab : keyOf(key->key());
        return m_face->keyPressed(std::size_t(index), pressed);
    }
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
        if (!focusedGraph())
            m_face->keyboardLeft();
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

Size TGraphCursor::measure(const std::vector<std::string> &texts)
{
    const QFontMetrics metrics(m_font);
    int width = 0;
    for (const std::string &text : texts)
        width = std::max(width, metrics.horizontalAdvance(qt::text(text)));
    return Size { width, int(texts.size()) * metrics.height() };
}

void TGraphCursor::show(const Drawing &drawing)
{
    if (!m_overlay)
        m_overlay = new GraphCursorOverlay(m_graphs.first()->parentWidget(), m_font, m_colour);
    const QRect area(drawing.area.left, drawing.area.top, drawing.area.width, drawing.area.height);
    m_overlay->setGeometry(area);
    QList<QRect> lines;
    for (const Rect &line : drawing.lines)
        lines << QRect(line.left, line.top, line.width, line.height).translated(-area.topLeft());
    QStringList texts;
    for (const std::string &text : drawing.texts)
        texts << qt::text(text);
    const QRect box
        = QRect(drawing.box.left, drawing.box.top, drawing.box.width, drawing.box.height)
              .translated(-area.topLeft());
    m_overlay->set(lines, box, texts);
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

void TGraphCursor::takeKeyboard(std::size_t graph)
{
    // The window's own record of its focus: inside a zoomed view the application's focus
    // widget is the view itself.
    TPaintBox *clicked = m_graphs[int(graph)];
    QWidget *focus = clicked->window()->focusWidget();
    if (graphIndex(focus) < 0)
        m_returnFocus = focus;
    m_clickTookFocus = focus != clicked;
    clicked->setFocus(Qt::MouseFocusReason);
}

void TGraphCursor::giveKeyboardBack()
{
    TPaintBox *focused = focusedGraph();
    if (!focused)
        return;
    QWidget *target = m_returnFocus;
    m_returnFocus = nullptr;
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
    else
        focused->clearFocus();
}

void TGraphCursor::forgetKeyboard()
{
    m_returnFocus = nullptr;
}

void TGraphCursor::announce(const std::vector<std::string> &before)
{
    // Only a pinned cursor speaks: it moves a sample a key press, where a cursor that
    // follows the mouse would flood the reader with every column passed over.
    if (!QAccessible::isActive())
        return;
    QStringList was;
    for (const std::string &text : before)
        was << qt::text(text);
    const QStringList now = m_overlay->texts();
    QAccessibleEvent description(m_overlay, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    QAccessibleTextUpdateEvent text(
        m_overlay, 0, was.join(QLatin1Char('\n')), now.join(QLatin1Char('\n')));
    QAccessible::updateAccessibility(&text);
    // The click that gave the graph the keyboard: a reader speaks the graph as it gets the
    // focus, or takes the graph for its focus already on the click, silently, depending on
    // which of the two it hears first; the values are said once as a notice of the window's,
    // and the graph keeps its own description until a key moves the cursor.
    if (std::exchange(m_clickTookFocus, false)) {
        if (auto *window = qobject_cast<QWidget *>(parent()))
            qt::announce(window, now.join(QStringLiteral("; ")));
        return;
    }
    // A reader speaks the changes of the object with the keyboard, and that is the graph:
    // while pinned, the graph's description is the values, and its change is heard.
    for (TPaintBox *graph : m_graphs) {
        if (graph->window()->focusWidget() != graph)
            continue;
        graph->setProperty(spokenDescriptionProperty, now.join(QStringLiteral("; ")));
        QAccessibleEvent description(graph, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

} // namespace qt

#include "graph_cursor_qt.moc"

// The face's graph cursor over the one above.

namespace {

QList<qt::TPaintBox *> qtGraphs(const std::vector<TPaintBox *> &graphs)
{
    QList<qt::TPaintBox *> list;
    for (const TPaintBox *graph : graphs)
        list << qt::native<qt::TPaintBox>(*graph);
    return list;
}

} // namespace

TGraphCursor::TGraphCursor(TForm &form, std::vector<TPaintBox *> graphs, Source source, Look look)
    : TComponent(qt::nativeOf(
        new qt::TGraphCursor(qtGraphs(graphs), QColor::fromRgb(look.colour), qt::native(form)))),
      m_graphs(std::move(graphs)), m_source(std::move(source)), m_look(look)
{
    auto *cursor = qt::native<qt::TGraphCursor>(*this);
    cursor->m_face = this;
    m_port = cursor;
    form.adopt(this);
}
