#include "form1.h"

#include "readouts.h"
#include "regional_settings.h"
#include "run_table.h"
#include "scenery.h"
#include "tick.h"

namespace {

template<typename Component>
Component *place(Component *component, const char *name, int left, int top, int width, int height)
{
    component->setName(name);
    component->setBounds(Rect { left, top, width, height });
    return component;
}

TLabel *label(TForm &form, const char *name, const char *caption, int left, int top)
{
    auto *component = new TLabel(form, caption);
    component->setName(name);
    component->move(left, top);
    return component;
}

TButton *button(TForm &form, const char *name, const char *caption, int left, int top)
{
    // A screen reader names a button by its current caption, "weiter" and "Clear" included.
    return place(new TButton(form, caption), name, left, top, 75, 25);
}

TImage *image(
    TForm &form, const char *picture, const char *name, int left, int top, int width, int height)
{
    return place(new TImage(form, picture), name, left, top, width, height);
}

/// What a screen reader says of a graph or a picture.
void describe(TControl *component, const char *name, const char *description = nullptr)
{
    component->setAccessibleName(name);
    if (description)
        component->setAccessibleDescription(description);
}

Font msSansSerif(int characterHeight)
{
    // The layout was made for MS Sans Serif; Liberation Sans has the closest widths here.
    return Font { { "MS Sans Serif", "Liberation Sans", "Arial", "Sans Serif" }, characterHeight };
}

/// An acceleration in m/s² as the readout shows it, without its "a(t) = ".
std::string acceleration(double a)
{
    return accelerationText(a, decimalSeparator());
}

} // namespace

/// The acceleration readout of the motion now.
std::string TForm1::accelerationCaption() const
{
    return accelerationReadout(Motion.a, decimalSeparator());
}

bool TForm1::runEnded() const
{
    const bool ticking = m_runState == RunState::Running || m_runState == RunState::Resumed;
    return ticking && sampleTime(Motion.n + 1) > runDuration;
}

TForm1::TForm1()
{
    setName("Form1");
    setCaption("Simulation von Bewegungen");
    setIcon("icon");
    setTextColour(0x000000);
    setFont(msSansSerif(19));

    Bild1 = place(new TPaintBox(*this, 500, 150), "Bild1", 8, 80, 500, 150);
    L_Zeit = label(*this, "L_Zeit", "t =", 512, 80);
    // The system colour of inactive window borders.
    L_Zeit->setColor(0xB4B4B4);
    L_Beschleunigung = label(*this, "L_Beschleunigung", "a(t) =", 512, 456);
    L_Geschwindigkeit = label(*this, "L_Geschwindigkeit", "v(t) =", 512, 304);
    L_Ort = label(*this, "L_Ort", "s(t) =", 512, 144);
    Bild3 = place(new TPaintBox(*this, 500, 150), "Bild3", 8, 392, 500, 150);
    Bild2 = place(new TPaintBox(*this, 500, 150), "Bild2", 8, 240, 500, 150);

    Baum1 = image(*this, "tree", "Baum1", 18, -2, 53, 59);
    Baum2 = image(*this, "tree", "Baum2", 154, -2, 53, 59);
    Baum3 = image(*this, "tree", "Baum3", 393, -2, 53, 59);
    Baum4 = image(*this, "tree", "Baum4", 535, -2, 53, 59);
    Baum5 = image(*this, "tree", "Baum5", 713, -2, 53, 59);
    Autorechts = image(*this, "car_left", "Autorechts", 276, 56, 53, 25);
    Autolinks = image(*this, "car_right", "Autolinks", 276, 56, 53, 25);
    Auto = image(*this, "car_front", "Auto", 286, 53, 43, 28);
    Baake1 = image(*this, "beacon", "Baake1", 328, 32, 9, 25);
    describe(Bild1, "s(t)", "Ort s in m über der Zeit t in s");
    describe(Bild2, "v(t)", "Geschwindigkeit v in m/s über der Zeit t in s");
    describe(Bild3, "a(t)", "Beschleunigung a in m/s\u00B2 über der Zeit t in s");
    for (TImage *item : { Baum1, Baum2, Baum3, Baum4, Baum5 })
        describe(item, "Baum");
    describe(Autorechts, "Auto von der Seite, nach links gewandt");
    describe(Autolinks, "Auto von der Seite, nach rechts gewandt");
    describe(Auto, "Auto von vorn");
    describe(Baake1, "Bake");
    // Two of the trees stay hidden for good; the scenery still moves them.
    Baum3->hide();
    Baum5->hide();
    Autorechts->hide();
    Autolinks->hide();

    Label1 = label(*this, "Label1", "+", 616, 352);
    Label2 = label(*this, "Label2", "0 -", 608, 429);
    Label3 = label(*this, "Label3", "-", 620, 504);
    // The marks beside the slider say nothing its description does not: a reader skips them.
    for (TLabel *mark : { Label1, Label2, Label3 })
        mark->setDecorative(true);
    Label4 = new TLabel(*this, "");
    Label4->setName("Label4");
    Label4->setFont(msSansSerif(11));
    Label4->setCaption("Schubkraftregler");
    Label4->move(616, 336);

    B_Start = button(*this, "B_Start", "Start", 696, 368);
    Speed = place(new TTrackBar(*this), "Speed", 632, 352, 50, 180);
    Speed->setAccessibleName("Schubkraftregler");
    Speed->setAccessibleDescription("Beschleunigung des Autos, von 10 m/s\u00B2 oben \u00FCber 0 "
                                    "in der Mitte bis -10 m/s\u00B2 unten");
    // Read out as the acceleration the position sets: the number in m/s², the text in the
    // readout's format, and the name with that text, so that the unit is heard with the value
    // ("Schubkraftregler, 3 m/s²").
    Speed->setValueNegated(true);
    Speed->setValueText([](int position) { return acceleration(-static_cast<double>(position)); });
    B_Stop = button(*this, "B_Stop", "Stop", 696, 408);
    B_Stop->hide();
    B_Exit = button(*this, "B_Exit", "Exit", 696, 512);
    for (TButton *b : { B_Start, B_Stop, B_Exit })
        b->setFont(msSansSerif(11));
    setTabOrder({ B_Start, Speed, B_Stop, B_Exit });
    // The readouts as the screen shows them, top to bottom.
    setStatusBar({ L_Zeit, L_Ort, L_Geschwindigkeit, L_Beschleunigung });
    B_Start->setFocus();

    Timer1 = new TTimer(*this);
    Timer1->setName("Timer1");
    Timer1->setInterval(100);
    Timer1->setEnabled(false);

    B_Start->OnClick = [this] { B_StartClick(); };
    B_Stop->OnClick = [this] { B_StopClick(); };
    B_Exit->OnClick = [this] { B_ExitClick(); };
    Speed->OnChange = [this] { SpeedChange(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };

    setOuterBounds(-4, -4, 808, 580);
}

void TForm1::B_StartClick()
{
    // "Start" (a fresh start) while cleared or running from a fresh start; "weiter" otherwise.
    if (m_runState == RunState::Cleared || m_runState == RunState::Running) {
        B_Stop->show();
        repaintAll();
        Baum1->setLeft(18);
        Baum2->setLeft(154);
        Baum3->setLeft(383);
        Baum4->setLeft(535);
        Baum5->setLeft(713);
        // The beacon keeps the place the scenery moved it to.
        Auto->show();
        Autorechts->hide();
        Autolinks->hide();
        freshStartReset(Motion);
        m_runState = RunState::Running;
    } else {
        B_Stop->setCaption("Stop");
        m_runState = RunState::Resumed;
    }
    Timer1->setEnabled(true);
    announceReadouts(false);
}

void TForm1::B_StopClick()
{
    // "Stop" (a pause) unless paused, where it is "Clear".
    if (m_runState != RunState::Paused) {
        m_runState = RunState::Paused;
        Timer1->setEnabled(false);
        announceReadouts(true);
        B_Start->setCaption("weiter");
        B_Stop->setCaption("Clear");
        // A paused car faces the class, whatever its velocity.
        Autorechts->hide();
        Autolinks->hide();
        Auto->show();
    } else {
        m_runState = RunState::Cleared;
        repaintAll();
        B_Start->setCaption("Start");
        // The focus must not pass on to "Exit", where the learner's next Space would end
        // the program: it goes to the button that begins the next run.
        const bool stopHadFocus = B_Stop->focused();
        B_Stop->hide();
        if (stopHadFocus)
            B_Start->setFocus();
        B_Stop->setCaption("Stop");
    }
}

void TForm1::B_ExitClick()
{
    close();
}

void TForm1::SpeedChange()
{
    thrustChange(Motion, Speed->position());
    L_Beschleunigung->setCaption(accelerationCaption());
    if (growScale(Motion.a, Motion.aMax))
        EraseGraph(GraphArea::Acceleration);
}

void TForm1::Timer1Timer()
{
    // A tick moves the scenery, swaps the car's picture and resizes the readouts: the
    // scroll range needs to follow only where they all end up.
    const bool endedBefore = runEnded();
    disableAlign();
    advanceTick(Motion, *this);
    enableAlign();
    // The end of a run is heard once, with what the readouts show then; a sighted pupil sees
    // the readouts stand still, a blind one would hear nothing.
    if (!endedBefore && runEnded()) {
        std::string notice = "Lauf beendet: ";
        for (const TLabel *readout : { L_Zeit, L_Ort, L_Geschwindigkeit, L_Beschleunigung })
            notice += readout->caption() + (readout == L_Beschleunigung ? "" : "; ");
        announce(notice);
    }
}

void TForm1::announceReadouts(bool announce)
{
    // Ten new readouts a second would drown a screen reader; between runs each change is
    // worth hearing. While quiet, the readouts still read as what they show.
    for (TLabel *readout : { L_Zeit, L_Beschleunigung, L_Geschwindigkeit, L_Ort })
        readout->setAnnouncesChanges(announce);
}

MotionGraphs TForm1::graphs()
{
    return MotionGraphs { Bild1->canvas(), Bild2->canvas(), Bild3->canvas() };
}

void TForm1::DrawAxes()
{
    MotionGraphs g = graphs();
    ::DrawAxes(g, Mapping);
}

void TForm1::EraseGraph(GraphArea area)
{
    MotionGraphs g = graphs();
    ::EraseGraph(g, area);
}

void TForm1::DrawCurves()
{
    MotionGraphs g = graphs();
    ::DrawCurves(g, Motion, Mapping);
}

void TForm1::ShowReadouts()
{
    const std::string point = decimalSeparator();
    L_Zeit->setCaption(timeReadout(Motion.t, point));
    L_Beschleunigung->setCaption(accelerationCaption());
    L_Geschwindigkeit->setCaption(velocityReadout(Motion.v, point));
    L_Ort->setCaption(positionReadout(Motion.s, point));
}

void TForm1::ShowCarPicture()
{
    // Three exact comparisons: a tiny negative velocity still shows the car facing left.
    if (Motion.v < 0) {
        Autorechts->show();
        Autolinks->hide();
        Auto->hide();
    }
    if (Motion.v == 0) {
        Autorechts->hide();
        Autolinks->hide();
        Auto->show();
    }
    if (Motion.v > 0) {
        Autorechts->hide();
        Autolinks->show();
        Auto->hide();
    }
}

void TForm1::MoveScenery()
{
    const int shift = sceneryShift(Motion.v);
    const int width = outerWidth();
    for (TImage *item : { Baum1, Baake1, Baum2, Baum3, Baum4, Baum5 })
        item->setLeft(wrapLeft(item->left(), shift, width));
}
