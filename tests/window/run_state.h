#pragma once

#include "form1.h"
#include "qt_widgets.h"

/// The four run states as the window shows them, or Invalid for any other combination of
/// button captions, Stop's visibility and the timer.
enum class RunState { Idle, Running, Paused, Resumed, Invalid };

inline RunState runStateOf(const TForm1 &form)
{
    const QString start = widget(form.B_Start)->caption();
    const QString stop = widget(form.B_Stop)->caption();
    const bool shown = !widget(form.B_Stop)->isHidden();
    const bool timer = form.Timer1->enabled();
    if (start == "Start" && !shown && stop == "Stop" && !timer)
        return RunState::Idle;
    if (start == "Start" && shown && stop == "Stop" && timer)
        return RunState::Running;
    if (start == "weiter" && shown && stop == "Clear" && !timer)
        return RunState::Paused;
    if (start == "weiter" && shown && stop == "Stop" && timer)
        return RunState::Resumed;
    return RunState::Invalid;
}

/// The run state the window names for itself, in the words above.
inline RunState runStateNamed(const TForm1 &form)
{
    switch (form.runState()) {
    case TForm1::RunState::Cleared:
        return RunState::Idle;
    case TForm1::RunState::Running:
        return RunState::Running;
    case TForm1::RunState::Paused:
        return RunState::Paused;
    case TForm1::RunState::Resumed:
        return RunState::Resumed;
    }
    return RunState::Invalid;
}
