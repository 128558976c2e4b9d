#pragma once

#include "audio_graph.h"

#include <functional>

class TForm1;
class TGraphCursor;
class TSound;

/// The graphs as sound, for a pupil who cannot see them; silent until asked for by its keys.
///
/// - F8 plays a graph in about 4 s (`sound::renderAudioGraph`): the graph that has the
///   keyboard (the one the cursor is pinned in), else v(t). The pinned cursor's value is
///   marked by a short pause before it. Shift+F8 plays from the pinned cursor to the end.
///   Only while the graphs can be read (paused, or a run at its end).
/// - F9 turns the live tone on or off: during a run, each tick adds 100 ms of a quiet tone
///   that follows v(t), louder with |a(t)| (`sound::LiveTone`). Off when the program starts,
///   and again after "Clear".
/// - F8 again or Escape stops the sound at once (Escape also turns the live tone off), and so
///   do "Start", "Stop", "weiter" and "Clear".
///
/// A screen reader hears one short notice for each key ("v(t) als Ton") and nothing while the
/// sound plays; without an audio output it hears once that no sound can be played.
class GraphSound {
public:
    /// Over the graphs of `form`, whose `cursor` marks a tick; `readable` says whether the
    /// graphs can be read now.
    GraphSound(TForm1 &form, TGraphCursor &cursor, std::function<bool()> readable);

    /// F8 and Shift+F8.
    void playGraph(bool fromCursor);
    /// F9.
    void toggleLiveTone();
    bool liveToneOn() const { return m_live; }
    /// Escape while something plays: silence, and the live tone off.
    void escape();
    /// A run control was clicked: the graph's sound stops; after "Clear" the live tone is off.
    void runControlClicked();
    /// A tick of the run's timer has been handled.
    void ticked();

    TSound *sound() const { return m_sound; }

private:
    /// Stops what plays and notes that nothing does.
    void silence();
    /// Escape is the sound's while something plays, the controls' otherwise.
    void followPlaying();

    TForm1 &m_form;
    TGraphCursor &m_cursor;
    std::function<bool()> m_readable;
    TSound *m_sound = nullptr;
    bool m_live = false;
    sound::LiveTone m_tone;
    // What plays now: a graph, or the live tone (when neither, nothing).
    bool m_graphPlaying = false;
    // The number of samples at the live tone's last tick: a tick that adds none adds no sound.
    int m_liveSamples = -1;
};
