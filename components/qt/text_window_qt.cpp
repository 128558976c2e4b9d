#include "text_window_qt.h"
#include "form.h"

#include "form_qt.h"
#include "native_qt.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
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

/// The table's place in the window: as large as the table, or as the room the screen leaves,
/// whichever is smaller; what it cannot show scrolls, by the keys and the wheel.
class TableArea : public QScrollArea {
public:
    explicit TableArea(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setFocusPolicy(Qt::StrongFocus);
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

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Home and End go to the first and the last row, as in any list.
        if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
            QScrollBar *bar = verticalScrollBar();
            bar->setValue(event->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
            event->accept();
            return;
        }
        QScrollArea::keyPressEvent(event);
    }

private:
    QSize m_room { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
};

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
    : QDialog(parent), m_table(table), m_area(new TableArea(this)), m_label(new QLabel(html(table)))
{
    setWindowTitle(title);
    setModal(false);
    QFont font = this->font();
    font.setPixelSize(textSize);
    setFont(font);
    m_label->setTextFormat(Qt::RichText);
    m_area->setWidget(m_label);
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
    setFont(font);
    m_label->setText(html(m_table, percent));
    layout()->setContentsMargins(scaled(m_margins.left(), percent),
        scaled(m_margins.top(), percent), scaled(m_margins.right(), percent),
        scaled(m_margins.bottom(), percent));
    m_label->adjustSize();
    fitScreen();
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
