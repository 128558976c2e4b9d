#include "text_window_qt.h"
#include "form.h"

#include "form_qt.h"
#include "native_qt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

namespace qt {

namespace {

/// The text's size in pixels at 100 %.
constexpr int textSize = 13;

/// `pixels` at `percent`, rounded to whole pixels.
int scaled(int pixels, int percent)
{
    return (pixels * percent + 50) / 100;
}

/// Where a row of the table lies in its text, in the text's pixels: from `top` to just
/// before `bottom`.
struct RowSpan {
    int top = 0;
    int bottom = 0;
};

/// The label the table is drawn in. A reader does not read it: the list's rows speak for it.
class TableText : public QLabel {
public:
    TableText() { setTextFormat(Qt::RichText); }
};

/// The table's place in the window: as large as the table, or as the room the screen leaves,
/// whichever is smaller; what it cannot show scrolls, by the keys and the wheel.
///
/// For a screen reader it is a list of the table's rows (a section's title, or a key with its
/// meaning) with a current row, which Up, Down, Page Up, Page Down, Home and End move and
/// which is said as it becomes current. Nothing of it is drawn: the view follows it instead,
/// so the current row is always in view, the first with the view at its very top and the last
/// at its very bottom; scrolled otherwise (the wheel, the scroll bar), the current row is the
/// row in view nearest to it.
class TableArea : public QScrollArea {
public:
    explicit TableArea(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setFocusPolicy(Qt::StrongFocus);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followView(); });
    }
    ~TableArea() override
    {
        for (const QAccessible::Id id : m_rowObjects) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    /// At most this size: the screen's room within the window's margins and frame.
    void setRoom(const QSize &room)
    {
        if (room == m_room)
            return;
        m_room = room;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return QSize();
        QSize size = widget()->sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // A bar across one side takes room from the other.
        const bool tall = size.height() > m_room.height();
        const bool wide = size.width() + (tall ? bar : 0) > m_room.width();
        if (tall || wide) {
            size += QSize(
                tall || (wide && size.height() + bar > m_room.height()) ? bar : 0, wide ? bar : 0);
        }
        return size.boundedTo(m_room);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    /// The rows as a reader reads them, in the table's order.
    void setRows(const QStringList &rows)
    {
        m_rows = rows;
        m_current = 0;
    }
    int rowCount() const { return int(m_rows.size()); }
    QString rowName(int row) const { return m_rows.value(row); }
    int currentRow() const { return m_current; }

    /// Where `row` is on the screen.
    QRect rowRect(int row) const
    {
        const QWidget *text = widget();
        if (!text)
            return QRect();
        const RowSpan place = span(row);
        return QRect(text->mapToGlobal(QPoint(0, place.top)),
            QSize(text->width(), place.bottom - place.top));
    }
    /// Whether any of `row` is in view.
    bool rowShown(int row) const
    {
        const RowSpan place = span(row);
        const int top = viewTop();
        return place.bottom > top && place.top < top + viewport()->height();
    }

    /// The object a reader reads `row` by, made when first asked for; null past the rows.
    QAccessibleInterface *rowObject(int row);

    /// Makes `row` the current row, in view, and says it if it was not current.
    void goTo(int row)
    {
        if (m_rows.isEmpty())
            return;
        row = std::clamp(row, 0, rowCount() - 1);
        // The new row takes the place of the one before, as far as the view can move.
        scrollTo(shown(verticalScrollBar()->value() + span(row).top - span(m_current).top, row));
        const bool moved = row != m_current;
        m_current = row;
        if (moved)
            sayCurrentRow();
    }

    /// While the table's text changes (the zoom), the current row stays what it is; then it
    /// is brought into view.
    void holdCurrentRow() { m_holding = true; }
    void showCurrentRow()
    {
        m_holding = false;
        if (!m_rows.isEmpty())
            scrollTo(shown(verticalScrollBar()->value(), m_current));
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers other
            = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const int key = event->key();
        // Home and End go to the first and the last row, as in any list.
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            goTo(key == Qt::Key_Home ? 0 : rowCount() - 1);
            event->accept();
            return;
        }
        const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
            || key == Qt::Key_PageDown;
        if (!moves || other != Qt::NoModifier || m_rows.isEmpty()) {
            QScrollArea::keyPressEvent(event);
            return;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            goTo(m_current + (key == Qt::Key_Down ? 1 : -1));
        else
            goTo(rowAPageOn(key == Qt::Key_PageDown ? 1 : -1));
        event->accept();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QScrollArea::focusInEvent(event);
        // Said after the list itself, which Qt says has the keyboard once this event is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && !m_rows.isEmpty())
                    sayCurrentRow();
            },
            Qt::QueuedConnection);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        if (!m_holding && !m_rows.isEmpty())
            scrollTo(shown(verticalScrollBar()->value(), m_current));
    }

private:
    /// The top of the view, in the text's pixels.
    int viewTop() const { return widget() ? -widget()->y() : 0; }

    /// The view's top nearest to `top` that shows `row` (the view's very top for the first
    /// row, its very bottom for the last).
    int shown(int top, int row) const
    {
        const QScrollBar *bar = verticalScrollBar();
        if (row == 0)
            return bar->minimum();
        if (row == rowCount() - 1)
            return bar->maximum();
        const RowSpan place = span(row);
        top = std::max(top, place.bottom - viewport()->height());
        top = std::min(top, place.top);
        return std::clamp(top, bar->minimum(), bar->maximum());
    }

    void scrollTo(int top)
    {
        const bool holding = std::exchange(m_holding, true);
        verticalScrollBar()->setValue(top);
        m_holding = holding;
    }

    /// The row a page on from the current one (`direction` 1) or back (-1): the furthest whose
    /// distance from the current row leaves it within one view, at least the next one.
    int rowAPageOn(int direction) const
    {
        const int page = viewport()->height();
        const RowSpan from = span(m_current);
        int row = std::clamp(m_current + direction, 0, rowCount() - 1);
        for (int next = row + direction; next >= 0 && next < rowCount(); next += direction) {
            const RowSpan place = span(next);
            if (direction > 0 ? place.bottom > from.top + page : place.top < from.bottom - page)
                break;
            row = next;
        }
        return row;
    }

    /// Scrolled by other means than the keys, the current row goes with the view, unsaid.
    void followView()
    {
        if (m_holding || m_rows.isEmpty() || !widget())
            return;
        const int top = viewTop();
        const int bottom = top + viewport()->height();
        const auto inView = [&](int row) {
            const RowSpan place = span(row);
            return place.top >= top && place.bottom <= bottom;
        };
        if (inView(m_current))
            return;
        int nearest = -1;
        for (int row = 0; row < rowCount(); ++row) {
            if (!inView(row))
                continue;
            nearest = row;
            if (span(m_current).top < top)
                break; // the current row is above the view: the first one in view
        }
        if (nearest < 0) { // no row wholly in view: the one at the view's top
            nearest = 0;
            while (nearest + 1 < rowCount() && span(nearest).bottom <= top)
                ++nearest;
        }
        m_current = nearest;
    }

    /// Tells a reader that the current row has the keyboard.
    void sayCurrentRow()
    {
        if (QAccessibleInterface *row = rowObject(m_current)) {
            QAccessibleEvent focus(row, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    RowSpan span(int row) const
    {
        const std::vector<RowSpan> &all = spans();
        return row >= 0 && row < int(all.size()) ? all[std::size_t(row)] : RowSpan {};
    }

    /// Where the rows lie in the table's text as the label lays it out: the same rich text in
    /// the same font, laid out again in a document of its own; kept until the text, its font
    /// or its size changes.
    const std::vector<RowSpan> &spans() const
    {
        const auto *text = qobject_cast<const QLabel *>(widget());
        if (!text) {
            m_spans.assign(std::size_t(rowCount()), RowSpan {});
            return m_spans;
        }
        if (m_spans.size() == std::size_t(rowCount()) && m_spansOf.html == text->text()
            && m_spansOf.font == text->font() && m_spansOf.size == text->size())
            return m_spans;
        m_spansOf = { text->text(), text->font(), text->size() };
        m_spans = layOut(*text, rowCount());
        return m_spans;
    }

    static std::vector<RowSpan> layOut(const QLabel &text, int rows);

    QSize m_room { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    QStringList m_rows;
    int m_current = 0;
    bool m_holding = false;
    std::vector<QAccessible::Id> m_rowObjects;
    struct LaidOut {
        QString html;
        QFont font;
        QSize size;
    };
    mutable LaidOut m_spansOf;
    mutable std::vector<RowSpan> m_spans;
};

std::vector<RowSpan> TableArea::layOut(const QLabel &text, int rows)
{
    std::vector<RowSpan> spans(static_cast<std::size_t>(rows));
    // A label lays out its rich text without the margin a document has of its own, in its
    // own font and on itself as the device.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(const_cast<QLabel *>(&text));
    document.setDefaultFont(text.font());
    document.setHtml(text.text());
    QTextTable *table = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if ((table = qobject_cast<QTextTable *>(frame)))
            break;
    }
    if (!table)
        return spans;
    // The text sits in the label's contents as the label aligns it.
    const QRect contents = text.contentsRect().adjusted(
        text.margin(), text.margin(), -text.margin(), -text.margin());
    const qreal room = contents.height() - document.size().height();
    qreal offset = contents.top();
    if (text.alignment() & Qt::AlignVCenter)
        offset += std::max(room / 2, 0.0);
    else if (text.alignment() & Qt::AlignBottom)
        offset += std::max(room, 0.0);
    // A row reaches from its cells' text less the padding above to the text plus the padding
    // below (the table has neither borders nor spacing).
    const qreal padding = table->format().cellPadding();
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    const int count = std::min(rows, table->rows());
    for (int row = 0; row < count; ++row) {
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = std::numeric_limits<qreal>::lowest();
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid() || cell.row() != row)
                continue;
            for (auto block = cell.begin(); !block.atEnd(); ++block) {
                if (!block.currentBlock().isValid())
                    continue;
                const QRectF rect = layout->blockBoundingRect(block.currentBlock());
                top = std::min(top, rect.top());
                bottom = std::max(bottom, rect.bottom());
            }
        }
        if (top > bottom)
            continue;
        spans[std::size_t(row)] = { int(std::lround(offset + top - padding)),
            int(std::lround(offset + bottom + padding)) };
    }
    // One row ends where the next begins.
    for (int row = 0; row + 1 < count; ++row)
        spans[std::size_t(row)].bottom = spans[std::size_t(row) + 1].top;
    return spans;
}

/// What a reader reads of one row of the list: a list item named with the row's text. It
/// has no widget of its own; the list makes it when a reader first asks for it and removes it
/// with itself.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(TableArea *list, int row) : m_list(list), m_row(row) { }

    const TableArea *list() const { return m_list; }
    int row() const { return m_row; }

    bool isValid() const override { return m_list && m_row < m_list->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && m_list ? m_list->rowName(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return m_list ? m_list->rowRect(m_row) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = m_list->currentRow() == m_row;
        state.focused = state.selected && m_list->hasFocus();
        if (!m_list->isVisible())
            state.invisible = true;
        else if (!m_list->rowShown(m_row))
            state.offscreen = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }
    // A reader's "focus this row": the list takes the keyboard and the row becomes current.
    QStringList actionNames() const override { return { setFocusAction() }; }
    void doAction(const QString &action) override
    {
        if (action != setFocusAction() || !isValid() || !m_list->isVisible())
            return;
        m_list->setFocus(Qt::OtherFocusReason);
        m_list->goTo(m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TableArea> m_list;
    int m_row;
};

QAccessibleInterface *TableArea::rowObject(int row)
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    m_rowObjects.resize(std::size_t(rowCount()), 0);
    QAccessible::Id &id = m_rowObjects[std::size_t(row)];
    if (QAccessibleInterface *known = id != 0 ? QAccessible::accessibleInterface(id) : nullptr)
        return known;
    auto *object = new RowAccessible(this, row);
    id = QAccessible::registerAccessibleInterface(object);
    return object;
}

/// The list a reader reads: its children are the rows, and the row with the keyboard is the
/// current one.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(TableArea *list) : QAccessibleWidget(list, QAccessible::List) { }

    int childCount() const override { return list()->rowCount(); }
    QAccessibleInterface *child(int index) const override { return list()->rowObject(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const RowAccessible *>(child);
        return row && row->list() == list() ? row->row() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QRect view(list()->viewport()->mapToGlobal(QPoint(0, 0)), list()->viewport()->size());
        if (!view.contains(x, y))
            return nullptr;
        for (int row = 0; row < list()->rowCount(); ++row) {
            if (list()->rowRect(row).contains(x, y))
                return list()->rowObject(row);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return list()->hasFocus() ? list()->rowObject(list()->currentRow()) : nullptr;
    }

private:
    TableArea *list() const { return static_cast<TableArea *>(widget()); }
};

/// The table's text as a reader meets it, if at all: no name, no text, nothing of its own.
class TableTextAccessible : public QAccessibleWidget {
public:
    explicit TableTextAccessible(QLabel *text) : QAccessibleWidget(text, QAccessible::Client) { }

    QString text(QAccessible::Text) const override { return QString(); }
};

QAccessibleInterface *tableInterface(const QString &className, QObject *object)
{
    // A factory is asked with the name of each class of the object, most derived first.
    if (className == QLatin1String("QScrollArea")) {
        if (auto *list = dynamic_cast<TableArea *>(object))
            return new ListAccessible(list);
    }
    if (className == QLatin1String("QLabel")) {
        if (auto *text = dynamic_cast<TableText *>(object))
            return new TableTextAccessible(text);
    }
    return nullptr;
}

} // namespace

QString TTextWindow::html(const TextTable &table, int percent)
{
    QString html
        = QStringLiteral("<table cellspacing='0' cellpadding='%1'>").arg(scaled(2, percent));
    const QString row
        = QStringLiteral("<tr><td style='padding-right:%1px'>%2</td><td>%3</td></tr>");
    for (const TextTable::Section &section : table.sections) {
        html += QStringLiteral("<tr><td colspan='2'><b>%1</b></td></tr>")
                    .arg(text(section.title).toHtmlEscaped());
        for (const TextTable::Row &each : section.rows) {
            html += row.arg(QString::number(scaled(12, percent)), text(each.what).toHtmlEscaped(),
                text(each.meaning).toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</table>");
}

TTextWindow::TTextWindow(QWidget *parent, const QString &title, const TextTable &table)
    : QDialog(parent), m_table(table)
{
    // Before the list and its text are made: Qt asks the factories once for each object.
    static const bool readable = [] {
        QAccessible::installFactory(&tableInterface);
        return true;
    }();
    Q_UNUSED(readable)
    auto *area = new TableArea(this);
    m_area = area;
    m_label = new TableText;
    setWindowTitle(title);
    setModal(false);
    QFont font = this->font();
    font.setPixelSize(textSize);
    setFont(font);
    m_label->setText(html(table));
    m_area->setWidget(m_label);
    QStringList rows;
    for (const TextTable::Section &section : table.sections) {
        rows << text(section.title);
        for (const TextTable::Row &each : section.rows)
            rows << text(each.what) + QStringLiteral(": ") + text(each.meaning);
    }
    area->setRows(rows);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_area);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_margins = layout->contentsMargins();
}

void TTextWindow::setZoomPercent(int percent)
{
    if (percent == m_percent || percent <= 0)
        return;
    m_percent = percent;
    QFont font = this->font();
    if (percent == 100)
        font.setPixelSize(textSize);
    else // the exact multiple, not rounded to whole pixels: 16.25 px at 125 %
        font.setPointSizeF(textSize * percent / 100.0 * 72.0 / logicalDpiY());
    auto *area = static_cast<TableArea *>(m_area);
    area->holdCurrentRow();
    setFont(font);
    m_label->setText(html(m_table, percent));
    layout()->setContentsMargins(scaled(m_margins.left(), percent),
        scaled(m_margins.top(), percent), scaled(m_margins.right(), percent),
        scaled(m_margins.bottom(), percent));
    m_label->adjustSize();
    fitScreen();
    area->showCurrentRow();
}

void TTextWindow::fitScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The frame the window manager puts around the window, once it is known.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize();
    const QMargins margins = layout()->contentsMargins();
    static_cast<TableArea *>(m_area)->setRoom(screen->availableGeometry().size() - frame
        - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
    layout()->activate();
    // Kept on the screen as a whole.
    const QRect available = screen->availableGeometry();
    QRect outer = frameGeometry();
    if (isVisible() && !available.contains(outer)) {
        outer.moveRight(std::min(outer.right(), available.right()));
        outer.moveBottom(std::min(outer.bottom(), available.bottom()));
        outer.moveLeft(std::max(outer.left(), available.left()));
        outer.moveTop(std::max(outer.top(), available.top()));
        move(outer.topLeft());
    }
}

void TTextWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitScreen();
}

bool TTextWindow::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    // The window manager frames the window after it is shown: fitted again with the frame.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()
        && !m_fitting) {
        m_fitting = true;
        fitScreen();
        m_fitting = false;
    }
    return result;
}

} // namespace qt

// The face's text window over the dialog above.

::TTextWindow::TTextWindow(TForm &owner, std::string_view title, TextTable table)
    : TComponent(qt::nativeOf(new qt::TTextWindow(qt::native(owner), qt::text(title), table)))
{
    owner.adopt(this);
    // Closed, it hands the keyboard back to the window, to the control that had it.
    QWidget *window = qt::native(owner);
    QObject::connect(qt::native<QDialog>(*this), &QDialog::finished, window,
        [window] { window->activateWindow(); });
}

void ::TTextWindow::open()
{
    QDialog *dialog = qt::native<QDialog>(*this);
    dialog->show();
    dialog->raise();
    if (!dialog->isActiveWindow())
        dialog->activateWindow();
}

bool ::TTextWindow::isOpen() const
{
    return qt::native<QDialog>(*this)->isVisible();
}

void ::TTextWindow::close()
{
    qt::native<QDialog>(*this)->close();
}

void ::TTextWindow::setZoomPercent(int percent)
{
    qt::native<qt::TTextWindow>(*this)->setZoomPercent(percent);
}
