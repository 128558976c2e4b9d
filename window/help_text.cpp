#include "help_text.h"

#include "program_version.h"

#include <string>

TextTable helpText()
{
    return TextTable { {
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
        { "Graphen als Ton",
            {
                { "F8", "Graph als Ton (der angeklickte, sonst v(t))" },
                { "Umschalt+F8", "ebenso, ab dem festgehaltenen Cursor" },
                { "F9", "Ton zum Lauf ein / aus (folgt v(t))" },
                { "F8 / Esc", "Ton anhalten" },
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
        { "Über das Programm",
            {
                { "Simulation von Bewegungen", std::string("Version ") + programVersion },
                { "Lizenz", "freie Software: GNU GPL, Version 3 oder später" },
            } },
    } };
}
