// The graphs' sound keys in the real window where no sound can be played (no audio server):
// each key tells a screen reader once why nothing plays, and nothing else changes: not the
// window's pixels, captions or focus, not the graph cursor's own Escape. What plays where
// sound can be played is measured from the audio output itself (sound_x11_test.sh).
#include "graph_cursor.h"
#include "graph_sound.h"
#include "open_window.h"
#include "run_state.h"
#include "sound.h"

#include <QAccessible>

#include <string>

namespace {

class GraphSoundWithoutAudio : public OpenWindow {
protected:
    void SetUp() override
    {
        // No audio server to be found, whatever the machine has: read when the program first
        // looks for an audio output, which is in the test, not before.
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
        OpenWindow::SetUp();
    }
    void TearDown() override
    {
        OpenWindow::TearDown();
        qunsetenv("PULSE_SERVER");
    }

    /// The last notice the window gave a screen reader, or "" if none.
    QString notice() const
    {
        const auto *announcement = widget(form.get())
                                       ->findChild<QWidget *>(QStringLiteral("Announcement"),
                                           Qt::FindDirectChildrenOnly);
        return announcement ? announcement->accessibleName() : QString();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    QImage picture() const
    {
        settle();
        return widget(form.get())->clientArea()->grab().toImage();
    }
};

TEST_F(GraphSoundWithoutAudio, EachKeySaysWhyNothingPlaysAndChangesNothingElse)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool paused;
        const char *notice;
    };
    const Case cases[] = {
        { "F8 before a run", Qt::Key_F8, {}, false,
            "Graphen als Ton erst nach Stop oder nach 50 s" },
        { "Shift+F8 during a run", Qt::Key_F8, Qt::ShiftModifier, false,
            "Graphen als Ton erst nach Stop oder nach 50 s" },
        { "F8 after Stop", Qt::Key_F8, {}, true, "Kein Ton möglich: kein Audiogerät" },
        { "F9 after Stop", Qt::Key_F9, {}, true, "Kein Ton möglich: kein Audiogerät" },
        { "F9 during a run", Qt::Key_F9, {}, false, "Kein Ton möglich: kein Audiogerät" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(tools->graphSound()->sound()->available());
        if (std::string(c.name).find("before") == std::string::npos) {
            widget(form->B_Start)->click();
            ticks(30);
        }
        if (c.paused)
            widget(form->B_Stop)->click();
        const QImage before = picture();
        const std::string captions = form->B_Start->caption() + form->B_Stop->caption()
            + form->L_Geschwindigkeit->caption();
        QWidget *focus = QApplication::focusWidget();
        press(c.key, c.modifiers);
        EXPECT_EQ(notice(), QString::fromUtf8(c.notice));
        EXPECT_FALSE(tools->graphSound()->sound()->playing());
        EXPECT_FALSE(tools->graphSound()->liveToneOn());
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(
            form->B_Start->caption() + form->B_Stop->caption() + form->L_Geschwindigkeit->caption(),
            captions);
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

TEST_F(GraphSoundWithoutAudio, EscapeStillLetsThePinnedCursorGo)
{
    widget(form->B_Start)->click();
    ticks(30);
    widget(form->B_Stop)->click();
    QTest::mouseClick(widget(form->Bild2), Qt::LeftButton, {}, QPoint(20, 40));
    ASSERT_TRUE(tools->graphCursor()->isPinned());
    press(Qt::Key_F8);
    press(Qt::Key_Escape);
    EXPECT_FALSE(tools->graphCursor()->isPinned());
    EXPECT_NE(QApplication::focusWidget(), widget(form->Bild2));
}

} // namespace
