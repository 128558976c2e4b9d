#include "help_window.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

struct Key {
    const char *keys;
    const char *meaning;
};

struct Section {
    const char *title;
    std::initializer_list<Key> keys;
};

const Section sections[] = {
    { "Für die Lehrkraft",
        {
            { "Strg+C", "Messwerte des Laufs als Tabelle kopieren (t, s, v, a)" },
            { "Strg+Umschalt+C", "die drei Graphen als Bild kopieren" },
            { "Strg+Plus / Strg+Minus", "größer / kleiner für den Beamer (100 bis 300 %)" },
            { "Strg+Mausrad", "ebenso" },
            { "Strg+0", "wieder 100 %" },
            { "F11", "Vollbild ein und aus" },
            { "F1", "diese Hilfe; Esc schließt sie" },
        } },
    { "Graphen ablesen (angehalten oder nach 50 s)",
        {
            { "Maus über einem Graphen", "Cursor mit den Werten der Messung" },
            { "Klick", "Cursor festhalten" },
            { "\u2190 / \u2192", "eine Messung zurück / weiter" },
            { "Pos1 / Ende", "erste / letzte Messung" },
            { "Esc", "Cursor lösen" },
        } },
    { "Schubkraftregler",
        {
            { "\u2191 / Bild\u2191", "1 m/s\u00B2 mehr" },
            { "\u2193 / Bild\u2193", "1 m/s\u00B2 weniger" },
            { "Pos1 / Ende", "+10 m/s\u00B2 / \u221210 m/s\u00B2" },
        } },
    { "Knöpfe",
        {
            { "Tab", "zum nächsten Bedienelement" },
            { "Leertaste / Eingabe", "Knopf drücken" },
        } },
};

} // namespace

namespace {

/// The text's size in pixels at 100 %.
constexpr int textSize = 13;

/// `pixels` at `percent`, rounded to whole pixels.
int scaled(int pixels, int percent)
{
    return (pixels * percent + 50) / 100;
}

} // namespace

QString HelpWindow::text(int percent)
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='%1'>")
                       .arg(scaled(2, percent));
    const QString row = QStringLiteral("<tr><td style='padding-right:%1px'>%2</td><td>%3</td></tr>");
    for (const Section &section : sections) {
        html += QStringLiteral("<tr><td colspan='2'><b>%1</b></td></tr>")
                    .arg(QString::fromUtf8(section.title).toHtmlEscaped());
        for (const Key &key : section.keys) {
            html += row.arg(QString::number(scaled(12, percent)),
                QString::fromUtf8(key.keys).toHtmlEscaped(),
                QString::fromUtf8(key.meaning).toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</table>");
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent), m_label(new QLabel(text(), this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hilfe: Tasten"));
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

void HelpWindow::setZoomPercent(int percent)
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
    m_label->setText(text(percent));
    layout()->setContentsMargins(scaled(m_margins.left(), percent),
        scaled(m_margins.top(), percent), scaled(m_margins.right(), percent),
        scaled(m_margins.bottom(), percent));
}
