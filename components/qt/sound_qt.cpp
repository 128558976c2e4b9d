// The sound's port on Qt: Qt Multimedia's audio output, fed from a queue of samples as it asks
// for them. Without Qt Multimedia (or without an audio device) nothing can be played.
#include "form.h"
#include "form_qt.h"
#include "native_qt.h"
#include "sound.h"

#include <QObject>

#include <deque>
#include <memory>

#ifdef BEWEGUNGEN_AUDIO
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#endif

namespace qt {

namespace {

#ifdef BEWEGUNGEN_AUDIO
/// The samples given and not yet taken by the audio output, read as the bytes it plays.
class SampleQueue : public QIODevice {
public:
    explicit SampleQueue(QObject *parent) : QIODevice(parent) { open(QIODevice::ReadOnly); }

    void append(const std::vector<int16_t> &samples)
    {
        for (const int16_t sample : samples) {
            const auto bits = static_cast<uint16_t>(sample);
            m_bytes.push_back(static_cast<char>(bits & 0xFF));
            m_bytes.push_back(static_cast<char>(bits >> 8));
        }
        emit readyRead();
    }
    void clear() { m_bytes.clear(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return static_cast<qint64>(m_bytes.size()) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maximum) override
    {
        // Whole samples only.
        const qint64 count = std::min<qint64>(maximum, static_cast<qint64>(m_bytes.size())) & ~1;
        std::copy_n(m_bytes.begin(), count, data);
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + count);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::deque<char> m_bytes;
};
#endif

class Sound : public QObject, public SoundPort {
public:
    Sound(TSound &face, QObject *parent) : QObject(parent), m_face(face) { }

    bool available() override
    {
#ifdef BEWEGUNGEN_AUDIO
        return !QMediaDevices::defaultAudioOutput().isNull();
#else
        return false;
#endif
    }

    void append(const std::vector<int16_t> &samples) override
    {
#ifdef BEWEGUNGEN_AUDIO
        if (!m_sink) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            QAudioFormat format;
            format.setSampleRate(TSound::sampleRate);
            format.setChannelCount(1);
            format.setSampleFormat(QAudioFormat::Int16);
            if (device.isNull() || !device.isFormatSupported(format))
                return;
            m_sink = std::make_unique<QAudioSink>(device, format);
            // A fifth of a second ahead at most: a stop is heard at once, and the live tone
            // keeps close to the ticks it follows.
            m_sink->setBufferSize(TSound::sampleRate / 5 * 2);
            m_queue = new SampleQueue(this);
            m_queue->append(samples);
            QObject::connect(
                m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
                    // Idle: the queue is empty and the device has played all it had.
                    if (state == QAudio::IdleState && m_queue && m_queue->bytesAvailable() == 0)
                        m_face.drained();
                });
            m_sink->start(m_queue);
            return;
        }
        m_queue->append(samples);
#else
        (void)samples;
#endif
    }

    void stop() override
    {
#ifdef BEWEGUNGEN_AUDIO
        if (m_sink) {
            m_sink->disconnect(this);
            m_sink->stop();
            m_sink.reset();
            delete m_queue;
            m_queue = nullptr;
        }
#endif
    }

private:
    TSound &m_face;
#ifdef BEWEGUNGEN_AUDIO
    std::unique_ptr<QAudioSink> m_sink;
    SampleQueue *m_queue = nullptr;
#endif
};

} // namespace

} // namespace qt

SoundNative makeSoundNative(TSound &sound, TForm &owner)
{
    auto *port = new qt::Sound(sound, qt::native<qt::TForm>(owner));
    return { qt::nativeOf(port), port };
}
