#include "platform/qt/QtPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>

#include "platform/PlayableWav.h"
#include "platform/qt/AudioThread.h"

namespace varnel {

struct QtPlayer::Impl {
    AudioThread thread;
    // Both live on the thread. The buffer holds the player's own copy of the sound,
    // so the record may resize or release its buffer while the sound plays.
    std::unique_ptr<QBuffer> sound;
    std::unique_ptr<QAudioSink> sink;

    void release() {  // on the thread
        if (sink) sink->stop();
        sink.reset();
        sound.reset();
    }
};

QtPlayer::QtPlayer() : impl_(std::make_unique<Impl>()) {}

QtPlayer::~QtPlayer() {
    impl_->thread.run([this] { impl_->release(); });
}

bool QtPlayer::play(const std::uint8_t* image, std::size_t size) {
    PlayableWav wav;
    if (size != 0 && !ParsePlayableWav(image, size, wav)) return false;
    QByteArray copy(reinterpret_cast<const char*>(wav.payload), static_cast<qsizetype>(wav.payloadBytes));
    bool started = true;
    impl_->thread.run([&] {
        impl_->release();
        if (copy.isEmpty()) return;  // an empty sound: nothing to play
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull()) {
            started = false;
            return;
        }
        QAudioFormat format;
        format.setSampleRate(static_cast<int>(wav.sampleRate));
        format.setChannelCount(wav.channels);
        format.setSampleFormat(wav.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        impl_->sound = std::make_unique<QBuffer>();
        impl_->sound->setData(copy);
        impl_->sound->open(QIODevice::ReadOnly);
        impl_->sink = std::make_unique<QAudioSink>(output, format);
        QAudioSink* sink = impl_->sink.get();
        // A sound that has played to its end gives its output stream back.
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
            if (state == QAudio::IdleState) sink->stop();
        });
        sink->start(impl_->sound.get());
        if (sink->error() != QAudio::NoError) {
            impl_->release();
            started = false;
        }
    });
    return started;
}

bool QtPlayer::stop() {
    impl_->thread.run([this] { impl_->release(); });
    return true;
}

}  // namespace varnel
