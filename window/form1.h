#pragma once

#include "button.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "motion_graphs.h"
#include "motion_state.h"
#include "paint_box.h"
#include "tick.h"
#include "timer.h"
#include "track_bar.h"

/// The motion record of the program: one for its whole life, all zero at start. Only the
/// event handlers of `TForm1` change it.
extern MotionState Motion;

/// The main window "Simulation von Bewegungen": three graphs, four readouts, the street
/// scene and the run controls. The run state lives in the captions of `B_Start` and
/// `B_Stop` and in whether `Timer1` is enabled:
///
/// | state   | B_Start  | B_Stop          | Timer1   |
/// |---------|----------|-----------------|----------|
/// | Idle    | "Start"  | hidden, "Stop"  | disabled |
/// | Running | "Start"  | "Stop"          | enabled  |
/// | Paused  | "weiter" | "Clear"         | disabled |
/// | Resumed | "weiter" | "Stop"          | enabled  |
///
/// Every handler runs on the GUI thread, one event at a time.
class TForm1 : public TForm, private MotionDisplay {
public:
    TForm1();

    // The components, in creation order: later ones lie above earlier ones.
    TPaintBox *Bild1;
    TLabel *L_Zeit;
    TLabel *L_Beschleunigung;
    TLabel *L_Geschwindigkeit;
    TLabel *L_Ort;
    TPaintBox *Bild3;
    TPaintBox *Bild2;
    TImage *Baum1;
    TImage *Baum2;
    TImage *Baum3;
    TImage *Baum4;
    TImage *Baum5;
    TImage *Autorechts;
    TImage *Autolinks;
    TImage *Auto;
    TImage *Baake1;
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TButton *B_Start;
    TTrackBar *Speed;
    TButton *B_Stop;
    TButton *B_Exit;
    TTimer *Timer1;

    // Event handlers.
    void B_StartClick();
    void B_StopClick();
    void B_ExitClick();
    void SpeedChange();
    void Timer1Timer();

private:
    // The display effects of a tick.
    void DrawAxes() override;
    void EraseGraph(GraphArea area) override;
    void DrawCurves() override;
    void ShowReadouts() override;
    void ShowCarPicture() override;
    void MoveScenery() override;

    void announceReadouts(bool announce);
    MotionGraphs graphs();
};
