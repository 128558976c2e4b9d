// The run as a table (Ctrl+C) and the graphs as a picture (Ctrl+Shift+C), through the keys
// of the real window.
#include "open_window.h"
#include "qt_widgets.h"
#include "run_table.h"
#include "tick.h"

#include <QClipboard>
#include <QImage>

#include <string>

namespace {

QString clipboardText()
{
    // Gives an empty string when the clipboard holds no text.
    return QApplication::clipboard()->text();
}

/// The readout's number: its caption without prefix and unit.
QString numberOf(const qt::TLabel *readout)
{
    // In "v(t) = 0,20 m/s" the " = " is found at 4, so the number starts at 7; the last space is
    // at 11, which leaves the four characters "0,20". The unit must therefore contain no space of
    // its own.
    const QString caption = readout->caption();
    const qsizetype start = caption.indexOf(QLatin1String(" = ")) + 3;
    return caption.mid(start, caption.lastIndexOf(QLatin1Char(' ')) - start);
}

// The keys are addressed to the form itself, not to the control that has the focus. The clipboard
// belongs to the application, so its content outlives reopen() unless a test clears it.
class RunAsTable : public OpenWindow {
protected:
    void copyTable() { QTest::keyClick(widget(form.get()), Qt::Key_C, Qt::ControlModifier); }
    void copyGraphs()
    {
        QTest::keyClick(widget(form.get()), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }
    /// A fresh window, as the program opens it, for the next row of a table.
    void reopen()
    {
        TearDown();
        SetUp();
    }
    void setSlider(int position)
    {
        // Up lowers the position and the acceleration is its negative, so setSlider(-4) gives a =
        // 4 m/s². The position must lie within -10 to 10: at an end the key moves nothing and the
        // loop would not finish.
        while (widget(form->Speed)->position() > position)
            QTest::keyClick(widget(form->Speed), Qt::Key_Up);
        while (widget(form->Speed)->position() < position)
            QTest::keyClick(widget(form->Speed), Qt::Key_Down);
    }
};

TEST(SampleTime, IsTheTimeOfTheTickThatRecordedTheSample)
{
    // The first tick records t = 0, so sample 501 belongs to t = 50 s. The comparison is exact,
    // without a tolerance: sampleTime has to return the very value the motion held at that tick.
    MotionState state;
    NoDisplay display;
    while (state.n < 501) {
        advanceTick(state, display);
        ASSERT_EQ(sampleTime(state.n), state.t) << "sample " << state.n;
    }
}

TEST_F(RunAsTable, ShortRunInBothSeparators)
{
    // The first tick records the start at rest, so four ticks give the rows 0 to 0,3. The
    // positions fit steps of v · 0,1 + a/2 · 0,01 with the new velocity: 0,02 + 0,01 = 0,03, then
    // another 0,04 + 0,01 makes 0,08.
    const struct {
        const char *locale;
        const char *table;
    } cases[] = {
        { "de_DE.UTF-8",
            "t in s\ts in m\tv in m/s\ta in m/s²\n"
            "0\t0,00\t0,00\t2\n"
            "0,1\t0,03\t0,20\t2\n"
            "0,2\t0,08\t0,40\t2\n"
            "0,3\t0,15\t0,60\t2\n" },
        { "en_GB.UTF-8",
            "t in s\ts in m\tv in m/s\ta in m/s²\n"
            "0\t0.00\t0.00\t2\n"
            "0.1\t0.03\t0.20\t2\n"
            "0.2\t0.08\t0.40\t2\n"
            "0.3\t0.15\t0.60\t2\n" },
    };
    setSlider(-2);
    widget(form->B_Start)->click();
    untilTick(4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        qputenv("LC_ALL", c.locale);
        // The window takes up the changed environment on this event. No tick comes between the
        // cases, so both tables show the same four samples.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(widget(form.get()), &change);
        QApplication::clipboard()->clear();
        copyTable();
        EXPECT_EQ(clipboardText(), QString::fromUtf8(c.table));
    }
}

TEST_F(RunAsTable, EveryRowAsTheReadoutsShowedIt)
{
    // Forward, braking, turning round: signs, rescaled graphs and a pause on the way.
    const struct {
        // Tick 1 moves nothing, so 59 steps at a = 4 give v = 23,6 m/s; 60 steps at -7 bring it to
        // -18,4, and the last leg coasts backwards. Both 7 and 23,6 exceed the scales of a fresh
        // start, 5 and 10.
        int slider;
        int untilTick;
    } legs[] = { { -4, 60 }, { 7, 120 }, { 0, 150 } };
    QStringList expected { QString::fromUtf8("t in s\ts in m\tv in m/s\ta in m/s²") };
    widget(form->B_Start)->click();
    for (const auto &leg : legs) {
        setSlider(leg.slider);
        while (form->Motion.n < leg.untilTick) {
            ticks(1);
            // Read after each tick in the table's column order t, s, v, a, so a copied row must
            // match the text shown at that moment, rounding and separator included.
            expected << QStringList { numberOf(widget(form->L_Zeit)), numberOf(widget(form->L_Ort)),
                numberOf(widget(form->L_Geschwindigkeit)),
                numberOf(widget(form->L_Beschleunigung)) }
                            .join(QLatin1Char('\t'));
        }
        // Stop pauses and Start resumes without resetting n, so a pause adds no row. The run is
        // going again after the last leg, which is why clearing it below takes two presses of
        // Stop.
        widget(form->B_Stop)->click();
        widget(form->B_Start)->click();
    }
    ASSERT_LT(form->Motion.v, 0.0);
    copyTable();
    EXPECT_EQ(clipboardText(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // Clear wipes the graphs, not the record: the last run can still be copied.
    widget(form->B_Stop)->click();
    widget(form->B_Stop)->click();
    // Without this the table copied above would still be there, and the comparison would pass even
    // if the key did nothing.
    QApplication::clipboard()->clear();
    copyTable();
    EXPECT_EQ(clipboardText(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(RunAsTable, WithoutSamplesNothingIsCopied)
{
    // A marker: a key that copied an empty table or picture would replace it.
    const QString before = QStringLiteral("vorher");
    QApplication::clipboard()->setText(before);
    copyTable();
    EXPECT_EQ(clipboardText(), before);
    copyGraphs();
    EXPECT_EQ(clipboardText(), before);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    // Started, but not one tick yet.
    widget(form->B_Start)->click();
    copyTable();
    copyGraphs();
    EXPECT_EQ(clipboardText(), before);
    EXPECT_EQ(form->Motion.n, 0);
}

TEST_F(RunAsTable, GraphsAsOnePicturePixelForPixel)
{
    setSlider(-3);
    widget(form->B_Start)->click();
    untilTick(120);
    copyGraphs();
    const QImage picture = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(500, 542 - 80));
    const uint32_t background = widget(form->Bild1)->canvas().background();
    int checked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            uint32_t colour = background;
            for (const qt::TPaintBox *graph :
                { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) }) {
                // Row y of the picture is row y + 80 of the window; less the graph's top it is the
                // row on that graph's own surface. Rows outside all three graphs keep the
                // background colour.
                const int row = y + 80 - graph->y();
                if (row >= 0 && row < graph->height())
                    colour = graph->canvas().pixel(x, row);
            }
            // The mask drops the alpha byte that QImage::pixel returns above the colour.
            ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFFu, colour) << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 500 * 462);
}

TEST_F(RunAsTable, AfterClearBothKeysGiveTheLastRun)
{
    // What the window showed before "Clear" is the reference: after it the graphs are wiped
    // and the picture must come from the record alone.
    const struct {
        const char *run;
        int slider;
        int brakeAt; // from this tick on the slider is at -slider, 0 for never
        int last;
        int pastTheEnd; // ticks after the last sample, which move nothing
    } runs[] = {
        { "paused after a short run", -3, 0, 37, 0 },
        { "braking, turned round, rescaled", -4, 60, 170, 0 },
        { "a run to its end, ticking on", -1, 0, 501, 4 },
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.run);
        // Replaces the window of SetUp or of the previous row, so that neither slider nor record
        // carries over.
        reopen();
        setSlider(run.slider);
        widget(form->B_Start)->click();
        while (form->Motion.n < run.last) {
            if (form->Motion.n == run.brakeAt)
                setSlider(-run.slider);
            ticks(1);
        }
        ticks(run.pastTheEnd);
        widget(form->B_Stop)->click();
        ASSERT_EQ(widget(form->B_Stop)->caption(), "Clear");
        QApplication::clipboard()->clear();
        copyTable();
        const QString table = clipboardText();
        copyGraphs();
        const QImage shown
            = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // Two blank pictures would also be equal, so the reference must first prove to contain
        // curves.
        int red = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                red += (shown.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
        ASSERT_GT(red, 100) << "the curves are in the picture";

        widget(form->B_Stop)->click();
        ASSERT_TRUE(widget(form->B_Stop)->isHidden()) << "cleared";
        QApplication::clipboard()->clear();
        copyTable();
        EXPECT_EQ(clipboardText(), table);
        // The clipboard holds the table now, so a key that did nothing would yield a null image,
        // which differs from the reference.
        copyGraphs();
        const QImage copied
            = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(copied, shown) << "the picture of the run that Ctrl+C copies";
        for (const qt::TPaintBox *graph :
            { widget(form->Bild1), widget(form->Bild2), widget(form->Bild3) })
            EXPECT_EQ(graph->canvas().pixel(250, 75), graph->canvas().background())
                << "the window's graphs stay wiped";
    }
}

} // namespace
