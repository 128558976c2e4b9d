#include "form1.h"

#include "readouts.h"
#include "regional_settings.h"
#include "scenery.h"
#include "teacher_tools.h"

#include <QAccessible>
#include <QFont>
#include <QIcon>

MotionState Motion;

namespace {

QImage picture(const char *name)
{
    return QImage(QStringLiteral(":/pictures/%1.png").arg(name));
}

template<typename Component>
Component *place(Component *component, const char *name, int left, int top, int width, int height)
{
    component->setObjectName(QString::fromLatin1(name));
    component->setGeometry(left, top, width, height);
    return component;
}

TLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top)
{
    auto *component = new TLabel(parent, caption);
    component->setObjectName(QString::fromLatin1(name));
    component->move(left, top);
    return component;
}

TButton *button(QWidget *parent, const char *name, const QString &caption, int left, int top)
{
    // A screen reader names a button by its current caption, "weiter" and "Clear" included.
    return place(new TButton(parent, caption), name, left, top, 75, 25);
}

/// What a screen reader says of a graph or a picture.
void describe(QWidget *component, const char *name, const char *description = nullptr)
{
    component->setAccessibleName(QString::fromUtf8(name));
    if (description)
        component->setAccessibleDescription(QString::fromUtf8(description));
}

void setLeft(QWidget *component, int left)
{
    component->move(left, component->y());
}

QFont msSansSerif(int characterHeight)
{
    QFont font;
    // The layout was made for MS Sans Serif; Liberation Sans has the closest widths here.
    font.setFamilies({ QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial"), QStringLiteral("Sans Serif") });
    font.setPixelSize(characterHeight);
    return font;
}

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

std::string separator()
{
    return decimalSeparator().toStdString();
}

/// An acceleration in m/s² as the readout shows it, without its "a(t) = ".
QString acceleration(double a)
{
    return text(AccelerationText(a, separator()));
}

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Simulation von Bewegungen"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setFont(msSansSerif(19));

    QWidget *client = clientArea();
    Bild1 = place(new TPaintBox(client, 500, 150), "Bild1", 8, 80, 500, 150);
    L_Zeit = label(client, "L_Zeit", QStringLiteral("t ="), 512, 80);
    // The system colour of inactive window borders.
    L_Zeit->setColor(QColor(180, 180, 180));
    L_Beschleunigung = label(client, "L_Beschleunigung", QStringLiteral("a(t) ="), 512, 456);
    L_Geschwindigkeit = label(client, "L_Geschwindigkeit", QStringLiteral("v(t) ="), 512, 304);
    L_Ort = label(client, "L_Ort", QStringLiteral("s(t) ="), 512, 144);
    Bild3 = place(new TPaintBox(client, 500, 150), "Bild3", 8, 392, 500, 150);
    Bild2 = place(new TPaintBox(client, 500, 150), "Bild2", 8, 240, 500, 150);

    const QImage tree = picture("tree");
    Baum1 = place(new TImage(client, tree), "Baum1", 18, -2, 53, 59);
    Baum2 = place(new TImage(client, tree), "Baum2", 154, -2, 53, 59);
    Baum3 = place(new TImage(client, tree), "Baum3", 393, -2, 53, 59);
    Baum4 = place(new TImage(client, tree), "Baum4", 535, -2, 53, 59);
    Baum5 = place(new TImage(client, tree), "Baum5", 713, -2, 53, 59);
    Autorechts = place(new TImage(client, picture("car_left")), "Autorechts", 276, 56, 53, 25);
    Autolinks = place(new TImage(client, picture("car_right")), "Autolinks", 276, 56, 53, 25);
    Auto = place(new TImage(client, picture("car_front")), "Auto", 286, 53, 43, 28);
    Baake1 = place(new TImage(client, picture("beacon")), "Baake1", 328, 32, 9, 25);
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

    Label1 = label(client, "Label1", QStringLiteral("+"), 616, 352);
    Label2 = label(client, "Label2", QStringLiteral("0 -"), 608, 429);
    Label3 = label(client, "Label3", QStringLiteral("-"), 620, 504);
    // The marks beside the slider say nothing its description does not: a reader skips them.
    for (TLabel *mark : { Label1, Label2, Label3 })
        mark->setDecorative(true);
    Label4 = new TLabel(client, QString());
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(msSansSerif(11));
    Label4->setCaption(QStringLiteral("Schubkraftregler"));
    Label4->move(616, 336);

    B_Start = button(client, "B_Start", QStringLiteral("Start"), 696, 368);
    Speed = place(new TTrackBar(client), "Speed", 632, 352, 50, 180);
    Speed->setAccessibleName(QStringLiteral("Schubkraftregler"));
    Speed->setAccessibleDescription(
        QStringLiteral("Beschleunigung des Autos, von 10 m/s\u00B2 oben \u00FCber 0 in der Mitte "
                       "bis -10 m/s\u00B2 unten"));
    // Read out as the acceleration the position sets: the number in m/s², the text in the
    // readout's format, and the name with that text, so that the unit is heard with the value
    // ("Schubkraftregler, 3 m/s²").
    Speed->setValueNegated(true);
    Speed->setValueText(
        [](int position) { return acceleration(-static_cast<double>(position)); });
    B_Stop = button(client, "B_Stop", QStringLiteral("Stop"), 696, 408);
    B_Stop->hide();
    B_Exit = button(client, "B_Exit", QStringLiteral("Exit"), 696, 512);
    for (TButton *b : { B_Start, B_Stop, B_Exit })
        b->setFont(msSansSerif(11));
    setTabOrder(B_Start, Speed);
    setTabOrder(Speed, B_Stop);
    setTabOrder(B_Stop, B_Exit);
    B_Start->setFocus();

    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setEnabled(false);

    connect(B_Start, &QPushButton::clicked, this, &TForm1::B_StartClick);
    connect(B_Stop, &QPushButton::clicked, this, &TForm1::B_StopClick);
    connect(B_Exit, &QPushButton::clicked, this, &TForm1::B_ExitClick);
    connect(Speed, &TTrackBar::changed, this, &TForm1::SpeedChange);
    connect(Timer1, &TTimer::timer, this, &TForm1::Timer1Timer);

    setOuterBounds(-4, -4, 808, 580);

    // Tools for the teacher, each out of sight until its key is pressed.
    new TeacherTools(*this);
}

void TForm1::B_StartClick()
{
    if (B_Start->caption() == QLatin1String("Start")) {
        B_Stop->show();
        repaintAll();
        setLeft(Baum1, 18);
        setLeft(Baum2, 154);
        setLeft(Baum3, 383);
        setLeft(Baum4, 535);
        setLeft(Baum5, 713);
        // The beacon keeps the place the scenery moved it to.
        Auto->show();
        Autorechts->hide();
        Autolinks->hide();
        FreshStartReset(Motion);
    } else {
        B_Stop->setCaption(QStringLiteral("Stop"));
    }
    Timer1->setEnabled(true);
    announceReadouts(false);
}

void TForm1::B_StopClick()
{
    if (B_Stop->caption() == QLatin1String("Stop")) {
        Timer1->setEnabled(false);
        announceReadouts(true);
        B_Start->setCaption(QStringLiteral("weiter"));
        B_Stop->setCaption(QStringLiteral("Clear"));
        // A paused car faces the class, whatever its velocity.
        Autorechts->hide();
        Autolinks->hide();
        Auto->show();
    } else {
        repaintAll();
        B_Start->setCaption(QStringLiteral("Start"));
        // The focus must not pass on to "Exit", where the learner's next Space would end
        // the program: it goes to the button that begins the next run.
        const bool stopHadFocus = B_Stop->hasFocus() || focusWidget() == B_Stop;
        B_Stop->hide();
        if (stopHadFocus)
            B_Start->setFocus(Qt::OtherFocusReason);
        B_Stop->setCaption(QStringLiteral("Stop"));
    }
}

void TForm1::B_ExitClick()
{
    close();
}

void TForm1::SpeedChange()
{
    ThrustChange(Motion, Speed->position());
    L_Beschleunigung->setCaption(accelerationReadout());
    if (GrowScale(Motion.a, Motion.aMax))
        EraseGraph(GraphArea::Bild3);
}

void TForm1::Timer1Timer()
{
    // A tick moves the scenery, swaps the car's picture and resizes the readouts: the
    // scroll range needs to follow only where they all end up.
    disableAlign();
    AdvanceTick(Motion, *this);
    enableAlign();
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

TPaintBox *TForm1::plotArea(GraphArea area) const
{
    switch (area) {
    case GraphArea::Bild1:
        return Bild1;
    case GraphArea::Bild2:
        return Bild2;
    case GraphArea::Bild3:
        break;
    }
    return Bild3;
}

void TForm1::DrawAxes()
{
    MotionGraphs g = graphs();
    ::DrawAxes(g);
}

void TForm1::EraseGraph(GraphArea area)
{
    plotArea(area)->erase();
}

void TForm1::DrawCurves()
{
    MotionGraphs g = graphs();
    ::DrawCurves(g, Motion);
}

QString TForm1::accelerationReadout() const
{
    return text(AccelerationReadout(Motion.a, separator()));
}

void TForm1::ShowReadouts()
{
    const std::string point = separator();
    L_Zeit->setCaption(text(TimeReadout(Motion.t, point)));
    L_Beschleunigung->setCaption(accelerationReadout());
    L_Geschwindigkeit->setCaption(text(VelocityReadout(Motion.v, point)));
    L_Ort->setCaption(text(PositionReadout(Motion.s, point)));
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
    const int shift = SceneryShift(Motion.v);
    const int width = outerWidth();
    for (TImage *item : { Baum1, Baake1, Baum2, Baum3, Baum4, Baum5 })
        setLeft(item, WrapLeft(item->x(), shift, width));
}
