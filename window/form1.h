#pragma once

#include "button.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "motion_graphs.h"
#include "motion_state.h"
#include "paint_box.h"
#include "plot_mapping.h"
#include "tick.h"
#include "timer.h"
#include "track_bar.h"

/// The main window "Simulation von Bewegungen": three graphs, four readouts, the street
/// scene and the run controls. The run state is `runState()`; the captions of `B_Start` and
/// `B_Stop` and whether `Timer1` is enabled show it:
///
/// | state   | B_Start  | B_Stop          | Timer1   |
/// |---------|----------|-----------------|----------|
/// | Cleared | "Start"  | hidden, "Stop"  | disabled |
/// | Running | "Start"  | "Stop"          | enabled  |
/// | Paused  | "weiter" | "Clear"         | disabled |
/// | Resumed | "weiter" | "Stop"          | enabled  |
///
/// A run that reached its end (`runEnded()`) stays Running or Resumed, with ticks that
/// change nothing, until "Start" or "Stop".
///
/// Every handler runs on the GUI thread, one event at a time.
class TForm1 : public TForm, private MotionDisplay {
public:
    /// Where the run stands.
    enum class RunState {
        Cleared, ///< before the first run, and after "Clear"
        Running, ///< a run from a fresh start
        Paused, ///< "Stop" pressed
        Resumed, ///< "weiter" pressed
    };

    TForm1();

    RunState runState() const { return m_runState; }
    /// Whether the run goes on no more: it has reached its end, its ticks change nothing.
    bool runEnded() const;

    /// The motion record: all zero at start, changed only by the event handlers.
    MotionState Motion {};
    /// The graphs' mapping, set each time their axes are drawn.
    PlotMapping Mapping { 0, 0, 0, 0 };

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
    std::string accelerationCaption() const;
    MotionGraphs graphs();

    RunState m_runState = RunState::Cleared;
};
