#pragma once

#include "component.h"

#include <cstdint>
#include <functional>
#include <vector>

class TForm;
class TSound;

/// What a sound asks of its platform: play mono 16-bit samples at `TSound::sampleRate`,
/// seamlessly one buffer after the other, and stop. The platform calls `TSound::drained()`
/// once everything it was given has been heard.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    /// Whether the platform can play sound now (an audio device, an audio API). Asked only
    /// when sound is wanted: a program that never plays never opens a device.
    virtual bool available() = 0;
    /// Plays `samples` after whatever the platform was given before and has not played yet,
    /// at once if nothing plays.
    virtual void append(const std::vector<int16_t> &samples) = 0;
    /// Silences everything given so far, at once; no `drained()` follows for it.
    virtual void stop() = 0;
};

/// Made by the back end for a new sound on `owner`: the sound's native part and its port.
struct SoundNative {
    NativeComponent *native;
    SoundPort *port;
};
SoundNative makeSoundNative(TSound &sound, TForm &owner);

/// Sound the program makes itself (its graphs as tones), played on the platform's audio
/// output: nothing on the screen, nothing for a screen reader.
class TSound : public TComponent {
public:
    static constexpr int sampleRate = 44100;

    explicit TSound(TForm &owner);

    /// Whether sound can be played at all; asks the platform each time.
    bool available();
    /// Plays `samples` from their start, in place of whatever plays.
    void play(const std::vector<int16_t> &samples);
    /// Plays `samples` after what plays now, without a gap; at once if nothing plays.
    void queue(const std::vector<int16_t> &samples);
    /// Silences it at once.
    void stop();
    /// Whether something plays or waits to be played.
    bool playing() const { return m_playing; }

    /// Runs once all that was played or queued has been heard (not after `stop()`).
    std::function<void()> OnEnd;

    /// The port: everything given has been heard.
    void drained();

private:
    TSound(TForm &owner, SoundNative native);

    SoundPort &m_port;
    bool m_playing = false;
};
