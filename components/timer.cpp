#include "timer.h"
#include "form.h"

TTimer::TTimer(TForm &owner) : TTimer(owner, makeTimerNative(*this, owner)) { }

TTimer::TTimer(TForm &owner, TimerNative native) : TComponent(native.native), m_grid(*native.port)
{
    owner.adopt(this);
    m_grid.restart();
}
