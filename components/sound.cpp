/*
 * Hands samples to the port and tracks in m_playing whether an end is still due, so a drain
 * reported after stop() runs no OnEnd.
 */
#include "sound.h"
#include "form.h"

TSound::TSound(TForm &owner) : TSound(owner, makeSoundNative(*this, owner)) { }

TSound::TSound(TForm &owner, SoundNative native) : TComponent(native.native), m_port(*native.port)
{
    owner.adopt(this);
}

bool TSound::available()
{
    return m_port.available();
}

void TSound::play(const std::vector<int16_t> &samples)
{
    stop();
    queue(samples);
}

void TSound::queue(const std::vector<int16_t> &samples)
{
    if (samples.empty())
        return;
    m_playing = true;
    m_port.append(samples);
}

void TSound::stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    m_port.stop();
}

void TSound::drained()
{
    if (!m_playing)
        return;
    // Cleared before OnEnd, so that a handler that queues more samples leaves the flag set.
    m_playing = false;
    if (OnEnd)
        OnEnd();
}
