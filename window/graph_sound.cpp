#include "graph_sound.h"

#include "form1.h"
#include "graph_cursor.h"
#include "sound.h"

#include <string>
#include <utility>

namespace {

/// What a screen reader calls each graph, top to bottom.
constexpr const char *graphNames[] = { "s(t)", "v(t)", "a(t)" };

/// Silence before the live tone's first 100 ms: the ticks may come a little late without the
/// tone running dry.
constexpr int liveLeadSamples = sound::sampleRate / 20;

} // namespace

GraphSound::GraphSound(TForm1 &form, TGraphCursor &cursor, std::function<bool()> readable)
    : m_form(form), m_cursor(cursor), m_readable(std::move(readable))
{
    static_assert(TSound::sampleRate == sound::sampleRate);
    m_sound = new TSound(m_form);
    m_sound->setName("GraphSound");
    m_sound->OnEnd = [this] {
        m_graphPlaying = false;
        followPlaying();
    };
    m_form.addShortcut(KeyCombination { Key::F8 }, [this] { playGraph(false); });
    m_form.addShortcut(KeyCombination { Key::F8, false, true }, [this] { playGraph(true); });
    m_form.addShortcut(KeyCombination { Key::F9 }, [this] { toggleLiveTone(); });
    m_form.addShortcut(KeyCombination { Key::Escape }, [this] { escape(); });
    followPlaying();
}

void GraphSound::playGraph(bool fromCursor)
{
    if (m_graphPlaying) {
        silence();
        return;
    }
    const MotionState &motion = m_form.Motion;
    if (!m_readable()) {
        m_form.announce("Graphen als Ton erst nach Stop oder nach 50 s");
        return;
    }
    if (!m_sound->available()) {
        m_form.announce("Kein Ton möglich: kein Audiogerät");
        return;
    }
    // The graph that has the keyboard, which the cursor is pinned in if pinned at all.
    const TPaintBox *graphs[] = { m_form.Bild1, m_form.Bild2, m_form.Bild3 };
    int graph = 1;
    bool graphFocused = false;
    for (int i = 0; i < 3; ++i) {
        if (graphs[i]->focused()) {
            graph = i;
            graphFocused = true;
        }
    }
    const SampleHistory *histories[] = { &motion.sHist, &motion.vHist, &motion.aHist };
    const double scales[] = { motion.sMax, motion.vMax, motion.aMax };
    const bool pinned = graphFocused && m_cursor.isPinned();
    const int cursor = pinned ? m_cursor.sample() : 0;
    const int first = fromCursor && cursor > 0 ? cursor : 1;
    sound::AudioGraph played;
    played.scale = scales[graph];
    played.count = motion.n;
    for (int k = first; k <= motion.n; ++k)
        played.values.push_back((*histories[graph])[k]);
    played.mark = cursor > 0 ? cursor - first : -1;
    m_sound->play(sound::renderAudioGraph(played));
    m_graphPlaying = true;
    followPlaying();
    std::string notice = std::string(graphNames[graph]) + " als Ton";
    if (first > 1)
        notice += " ab dem Cursor";
    m_form.announce(notice);
}

void GraphSound::toggleLiveTone()
{
    if (!m_live && !m_sound->available()) {
        m_form.announce("Kein Ton möglich: kein Audiogerät");
        return;
    }
    m_live = !m_live;
    if (!m_live && !m_graphPlaying)
        silence();
    m_liveSamples = -1;
    m_form.announce(m_live ? "Ton zum Lauf an" : "Ton zum Lauf aus");
}

void GraphSound::escape()
{
    m_live = false;
    silence();
}

void GraphSound::runControlClicked()
{
    silence();
    m_liveSamples = -1;
    if (m_form.runState() == TForm1::RunState::Cleared)
        m_live = false;
}

void GraphSound::ticked()
{
    const MotionState &motion = m_form.Motion;
    if (!m_live || m_graphPlaying || motion.n == m_liveSamples)
        return;
    std::vector<int16_t> chunk;
    if (m_liveSamples < 0 || !m_sound->playing()) {
        m_tone.reset();
        chunk.assign(liveLeadSamples, 0);
    }
    m_liveSamples = motion.n;
    const std::vector<int16_t> next = m_tone.next(motion.v, motion.vMax, motion.a);
    chunk.insert(chunk.end(), next.begin(), next.end());
    m_sound->queue(chunk);
    followPlaying();
}

void GraphSound::silence()
{
    m_sound->stop();
    m_graphPlaying = false;
    followPlaying();
}

void GraphSound::followPlaying()
{
    m_form.setShortcutEnabled(KeyCombination { Key::Escape }, m_sound->playing());
}
