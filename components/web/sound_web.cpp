// The sound's port in the page: the browser's Web Audio. Nothing of it is made before the
// program first wants a sound (a key pressed, which lets the page's audio start); then one
// audio context plays the buffers given, each right after the one before.
#include "form.h"
#include "native_web.h"
#include "sound.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

namespace web {

class Sound;

namespace {

std::vector<Sound *> &sounds()
{
    static std::vector<Sound *> list;
    return list;
}

} // namespace

class Sound : public NativeComponent, public SoundPort {
public:
    explicit Sound(TSound &face) : m_face(face) { sounds().push_back(this); }
    ~Sound() override
    {
        stop();
        std::erase(sounds(), this);
    }

    bool available() override { return web_sound_available() != 0; }

    void append(const std::vector<int16_t> &samples) override
    {
        web_sound_append(
            this, samples.data(), static_cast<int>(samples.size()), TSound::sampleRate);
    }

    void stop() override { web_sound_stop(this); }

    void drained() { m_face.drained(); }

private:
    TSound &m_face;
};

} // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_sound_drained(void *sound)
{
    const std::vector<web::Sound *> &all = web::sounds();
    // A sound gone since its buffers were given has stopped them; this is only a safety net.
    if (std::find(all.begin(), all.end(), sound) != all.end()) {
        static_cast<web::Sound *>(sound)->drained();
        web::afterEvent();
    }
}

} // extern "C"

SoundNative makeSoundNative(TSound &sound, TForm &)
{
    auto *port = new web::Sound(sound);
    return { port, port };
}
