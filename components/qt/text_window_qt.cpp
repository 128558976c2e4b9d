#include "text_window_qt.h"
#include "form.h"

#include "form_qt.h"
#include "native_qt.h"

#include <QLabel>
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
    : QDialog(parent), m_table(table), m_label(new QLabel(html(table), this))
{
    setWindowTitle(title);
    setModal(false);
    QFont font = this->font();
    font.setPixelSize(textSize);
    setFont(font);
    m_label->setTextFormat(Qt::RichText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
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
