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

QString HelpWindow::text()
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='2'>");
    for (const Section &section : sections) {
        html += QStringLiteral("<tr><td colspan='2'><b>%1</b></td></tr>")
                    .arg(QString::fromUtf8(section.title).toHtmlEscaped());
        for (const Key &key : section.keys) {
            html += QStringLiteral("<tr><td style='padding-right:12px'>%1</td><td>%2</td></tr>")
                        .arg(QString::fromUtf8(key.keys).toHtmlEscaped(),
                            QString::fromUtf8(key.meaning).toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</table>");
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hilfe: Tasten"));
    setModal(false);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    auto *label = new QLabel(text(), this);
    label->setTextFormat(Qt::RichText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
