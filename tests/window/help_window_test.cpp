// F1 opens the list of keys; the run goes on underneath; Escape closes it and gives the
// keyboard back.
#include "help_text.h"
#include "open_window.h"
#include "qt_widgets.h"
#include "run_state.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

class Help : public OpenWindow {
protected:
    qt::TTextWindow *help() const { return widget(tools->helpWindow()); }
    /// Where the platform sends a key: the focused widget, else the active window.
    static QWidget *keyTarget()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
    void pressF1() { QTest::keyClick(keyTarget(), Qt::Key_F1); }
    void pressEscape() { QTest::keyClick(keyTarget(), Qt::Key_Escape); }
    /// Whether `window` gets the keyboard, once the platform has said so to the widgets.
    static bool becomesActive(QWidget *window)
    {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
    }
};

TEST_F(Help, ListsEveryKeyInGerman)
{
    EXPECT_EQ(help(), nullptr) << "nothing of it exists before F1";
    pressF1();
    ASSERT_NE(help(), nullptr);
    ASSERT_TRUE(becomesActive(help()));
    EXPECT_EQ(help()->windowTitle(), "Hilfe: Tasten");
    const QString text = qt::TTextWindow::html(helpText());
    for (const char *line : { "Strg+C", "Strg+Umschalt+C", "Strg+Plus", "Strg+Minus", "Strg+0",
             "Strg+Mausrad", "F11", "F1", "Esc", "Pos1 / Ende", "Schubkraftregler", "1 m/s² mehr",
             "1 m/s² weniger", "+10 m/s²", "Messung", "Tab", "Leertaste" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // Last, the version the build was made with (the top CMakeLists.txt's).
    EXPECT_TRUE(text.contains(QStringLiteral("Version " BEWEGUNGEN_PROJECT_VERSION)))
        << text.toStdString();
    // And the licence a school installs it under (LICENSE, the package's copyright file).
    EXPECT_TRUE(text.contains(QString::fromUtf8("GNU GPL, Version 3 oder später")))
        << text.toStdString();
    EXPECT_LT(help()->width(), widget(form.get())->width()) << "a small window";
}

TEST_F(Help, TheRunGoesOnWhileItIsOpen)
{
    ASSERT_EQ(QApplication::focusWidget(), widget(form->B_Start));
    QTest::keyClick(widget(form->Speed), Qt::Key_Up);
    form->Timer1->setInterval(10);
    widget(form->B_Start)->click();
    pressF1();
    ASSERT_TRUE(becomesActive(help()));
    // Keys meant for the window's buttons do nothing while the help has the keyboard.
    for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Up, Qt::Key_Tab })
        QTest::keyClick(keyTarget(), key);
    const int before = form->Motion.n;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Motion.n >= before + 3; }, 10000))
        << "the timer keeps ticking underneath";
    EXPECT_EQ(runStateOf(*form), RunState::Running);
    EXPECT_EQ(form->Motion.a, 1.0);
    EXPECT_TRUE(help()->isVisible());

    pressEscape();
    EXPECT_FALSE(help()->isVisible());
    ASSERT_TRUE(becomesActive(widget(form.get())));
    EXPECT_EQ(QApplication::focusWidget(), widget(form->B_Start))
        << "the control that had the keyboard";
    EXPECT_EQ(runStateOf(*form), RunState::Running);
}

TEST_F(Help, LeavesTheWindowAsItWas)
{
    widget(form->B_Start)->click();
    ticks(40);
    widget(form->B_Stop)->click();
    settle();
    const QImage before = widget(form.get())->grab().toImage();
    pressF1();
    ASSERT_TRUE(becomesActive(help()));
    pressF1();
    EXPECT_EQ(widget(form.get())->findChildren<qt::TTextWindow *>().size(), 1)
        << "F1 again: the same window";
    pressEscape();
    EXPECT_FALSE(help()->isVisible());
    ASSERT_TRUE(becomesActive(widget(form.get())));
    settle();
    EXPECT_EQ(widget(form.get())->grab().toImage(), before);
    EXPECT_EQ(runStateOf(*form), RunState::Paused);
    EXPECT_EQ(form->Motion.n, 40);
}

/// The rows of the list of keys as a reader reads them: each section's title, then each of
/// its keys with its meaning.
QStringList rowNames()
{
    QStringList names;
    for (const TextTable::Section &section : helpText().sections) {
        names << QString::fromStdString(section.title);
        for (const TextTable::Row &row : section.rows)
            names << QString::fromStdString(row.what + ": " + row.meaning);
    }
    return names;
}

/// The objects a screen reader is told have the keyboard, in order, while it listens. Qt tells
/// a reader only while one is there (the platform's bridge has turned accessibility on); on
/// the offscreen platform nothing is told. `window-help-list-at-spi` runs the test where the
/// bridge is on, and says so (BEWEGUNGEN_READER_ON).
class Listening {
public:
    Listening() : m_before(QAccessible::installUpdateHandler(&record)) { focused().clear(); }
    ~Listening() { QAccessible::installUpdateHandler(m_before); }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;

    static bool isOn() { return QAccessible::isActive(); }
    static bool mustBeOn() { return qEnvironmentVariableIsSet("BEWEGUNGEN_READER_ON"); }

    /// What was said to have the keyboard since the last call.
    std::vector<QAccessibleInterface *> takeFocused() { return std::exchange(focused(), {}); }
    const std::vector<QAccessibleInterface *> &heardFocused() const { return focused(); }

private:
    static std::vector<QAccessibleInterface *> &focused()
    {
        static std::vector<QAccessibleInterface *> list;
        return list;
    }
    static void record(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::Focus)
            focused().push_back(event->accessibleInterface());
    }

    QAccessible::UpdateHandler m_before;
};

/// The runs of pixel rows of `image` with ink in them (dark pixels: text), top and bottom.
std::vector<std::pair<int, int>> inkLines(const QImage &image)
{
    std::vector<std::pair<int, int>> lines;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && (lines.empty() || lines.back().second != y - 1))
            lines.emplace_back(y, y);
        else if (ink)
            lines.back().second = y;
    }
    return lines;
}

TEST_F(Help, AReaderReadsTheListRowByRow)
{
    const QStringList names = rowNames();
    ASSERT_EQ(names.value(0), QString::fromUtf8("Für die Lehrkraft"));
    ASSERT_EQ(names.value(1), "Strg+C: Messwerte des Laufs als Tabelle kopieren (t, s, v, a)");
    ASSERT_TRUE(names.contains("F1: diese Hilfe; Esc schließt sie"));
    const int last = int(names.size()) - 1;
    // The list opens on its first row, and opens again on the row it was left at.
    int current = 0;
    for (int percent : { 100, 300 }) {
        SCOPED_TRACE(percent);
        tools->zoom()->setPercent(percent);
        Listening reader;
        pressF1();
        ASSERT_TRUE(becomesActive(help()));
        settle();
        auto *area = help()->findChild<QScrollArea *>();
        auto *label = help()->findChild<QLabel *>();
        ASSERT_NE(area, nullptr);
        ASSERT_NE(label, nullptr);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(area);
        ASSERT_NE(list, nullptr);

        // A list of rows, each with its key and meaning, and not one block of text.
        EXPECT_EQ(list->role(), QAccessible::List);
        ASSERT_EQ(list->childCount(), names.size());
        for (int i = 0; i <= last; ++i) {
            QAccessibleInterface *row = list->child(i);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(row->role(), QAccessible::ListItem) << i;
            EXPECT_EQ(row->text(QAccessible::Name), names[i]);
            EXPECT_EQ(row->parent(), list) << i;
            EXPECT_EQ(list->indexOfChild(row), i);
        }
        QAccessibleInterface *text = QAccessible::queryAccessibleInterface(label);
        EXPECT_NE(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->text(QAccessible::Name), "");
        ASSERT_TRUE(reader.isOn() || !reader.mustBeOn()) << "no bridge turned accessibility on";
        // Opened, the reader is told of the current row last, after the list itself.
        EXPECT_TRUE(!reader.isOn() || QTest::qWaitFor([&] {
            return !reader.heardFocused().empty()
                && reader.heardFocused().back() == list->child(current);
        })) << "the row said on opening: "
            << (reader.heardFocused().empty()
                       ? "none"
                       : qPrintable(reader.heardFocused().back()->text(QAccessible::Name)));

        // Each row's place is where its text is drawn: the rows lie one below the other
        // across the whole text, each line of ink within one of them, each row with ink.
        const auto placeInText = [&](int i) {
            const QRect place = list->child(i)->rect();
            return QRect(label->mapFromGlobal(place.topLeft()), place.size());
        };
        EXPECT_NEAR(placeInText(0).top(), 0, 2);
        EXPECT_NEAR(placeInText(last).bottom(), label->height() - 1, 2);
        std::vector<int> inkOfRow(names.size(), 0);
        for (const auto &[top, bottom] : inkLines(label->grab().toImage())) {
            int row = 0;
            while (row < last && placeInText(row).bottom() < top)
                ++row;
            const QRect place = placeInText(row);
            EXPECT_TRUE(place.top() <= top && bottom <= place.bottom())
                << "ink from " << top << " to " << bottom << " crosses the edge of row " << row
                << " (" << place.top() << " to " << place.bottom() << ")";
            ++inkOfRow[row];
        }
        for (int i = 0; i <= last; ++i) {
            EXPECT_EQ(placeInText(i).left(), 0) << i;
            EXPECT_EQ(placeInText(i).width(), label->width()) << i;
            EXPECT_GE(inkOfRow[i], 1) << "no text in row " << i;
        }

        // The keys move the current row: said once each time it moves, always in view, the
        // first row at the very top, the last at the very bottom; no key scrolls past a
        // whole view, so that a sighted reader misses no row.
        QScrollBar *bar = area->verticalScrollBar();
        const QWidget *viewport = area->viewport();
        const auto focusedRow = [&] {
            int focused = -1;
            for (int i = 0; i <= last; ++i) {
                if (list->child(i)->state().focused) {
                    EXPECT_EQ(focused, -1) << "two rows focused: " << focused << " and " << i;
                    focused = i;
                }
            }
            return focused;
        };
        const auto press = [&](Qt::Key key) {
            reader.takeFocused();
            const int from = focusedRow();
            const int value = bar->value();
            QTest::keyClick(keyTarget(), key);
            settle();
            const int to = focusedRow();
            if (to < 0)
                return std::pair(from, to);
            const std::vector<QAccessibleInterface *> said = reader.takeFocused();
            if (reader.isOn() && to == from) {
                EXPECT_TRUE(said.empty()) << "a row said again: " << said.size();
            } else if (reader.isOn()) {
                EXPECT_EQ(said, std::vector<QAccessibleInterface *> { list->child(to) })
                    << "the new row said once";
            }
            QAccessibleInterface *row = list->child(to);
            EXPECT_TRUE(row->state().selected);
            const QRect view(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
            EXPECT_TRUE(view.top() <= row->rect().top() && row->rect().bottom() <= view.bottom())
                << "row " << to << " out of view";
            if (to == 0) {
                EXPECT_EQ(bar->value(), bar->minimum());
            }
            if (to == last) {
                EXPECT_EQ(bar->value(), bar->maximum());
            }
            if (key != Qt::Key_Home && key != Qt::Key_End) {
                EXPECT_LE(std::abs(bar->value() - value), viewport->height());
            }
            return std::pair(from, to);
        };
        EXPECT_EQ(focusedRow(), current);
        const struct {
            const char *name;
            Qt::Key key;
            std::function<bool(int from, int to)> moves;
        } presses[] = {
            { "Home: the first row", Qt::Key_Home, [](int, int to) { return to == 0; } },
            { "Down: the second row", Qt::Key_Down, [](int, int to) { return to == 1; } },
            { "Down: the third row", Qt::Key_Down, [](int, int to) { return to == 2; } },
            { "Up: the second row again", Qt::Key_Up, [](int, int to) { return to == 1; } },
            { "End: the last row", Qt::Key_End, [&](int, int to) { return to == last; } },
            { "Down on the last row: no move", Qt::Key_Down,
                [&](int, int to) { return to == last; } },
            { "Up: the row before the last", Qt::Key_Up,
                [&](int, int to) { return to == last - 1; } },
            { "Page Up: a row above", Qt::Key_PageUp, [](int from, int to) { return to < from; } },
            { "Page Down: a row below", Qt::Key_PageDown,
                [](int from, int to) { return to > from; } },
            { "Home: the first row again", Qt::Key_Home, [](int, int to) { return to == 0; } },
            { "Up on the first row: no move", Qt::Key_Up, [](int, int to) { return to == 0; } },
            { "Page Down from the first row: more than a row on", Qt::Key_PageDown,
                [](int, int to) { return to > 1; } },
        };
        for (const auto &each : presses) {
            SCOPED_TRACE(each.name);
            const auto [from, to] = press(each.key);
            EXPECT_TRUE(each.moves(from, to)) << "from row " << from << " to " << to;
        }
        // Page by page to the last row and back to the first.
        for (const Qt::Key key : { Qt::Key_PageDown, Qt::Key_PageUp }) {
            SCOPED_TRACE(key == Qt::Key_PageDown ? "Page Down to the end" : "Page Up to the top");
            const int end = key == Qt::Key_PageDown ? last : 0;
            for (int page = 0; page < 30 && focusedRow() != end; ++page) {
                const auto [from, to] = press(key);
                ASSERT_TRUE(key == Qt::Key_PageDown ? to > from : to < from)
                    << "from row " << from << " to " << to;
            }
            EXPECT_EQ(focusedRow(), end);
        }
        // Scrolled by the wheel, the current row is one in view.
        QWheelEvent wheel(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        settle();
        ASSERT_GE(focusedRow(), 0);
        const QRect view(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        const QRect row = list->child(focusedRow())->rect();
        EXPECT_TRUE(view.top() <= row.top() && row.bottom() <= view.bottom())
            << "after the wheel, the current row " << focusedRow() << " is out of view";
        current = focusedRow();
        std::printf("list of keys at %d %%: %d rows, %d of %d pixels in view\n", percent,
            int(names.size()), viewport->height(), label->height());
        pressEscape();
        ASSERT_TRUE(becomesActive(widget(form.get())));
    }
}

} // namespace
