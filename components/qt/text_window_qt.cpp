#include "text_window_qt.h"
#include "form.h"

#include "form_qt.h"
#include "native_qt.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qt {

QString TTextWindow::html(const TextTable &table)
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='2'>");
    for (const TextTable::Section &section : table.sections) {
        html += QStringLiteral("<tr><td colspan='2'><b>%1</b></td></tr>")
                    .arg(text(section.title).toHtmlEscaped());
        for (const TextTable::Row &row : section.rows) {
            html += QStringLiteral("<tr><td style='padding-right:12px'>%1</td><td>%2</td></tr>")
                        .arg(text(row.what).toHtmlEscaped(), text(row.meaning).toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</table>");
}

TTextWindow::TTextWindow(QWidget *parent, const QString &title, const TextTable &table)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(false);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    auto *label = new QLabel(html(table), this);
    label->setTextFormat(Qt::RichText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->setSizeConstraint(QLayout::SetFixedSize);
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
