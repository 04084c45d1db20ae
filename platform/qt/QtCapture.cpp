/*
 * Records from a Qt input device into blocks the owner queues. open checks the device index and
 * the format, then builds a stream whose QAudioSource writes into a BlockWriter, which passes the
 * bytes on to the CaptureQueue. The Qt objects are made, started, stopped and destroyed on the
 * stream's own AudioThread, and each of these calls waits until that thread is done.
 */
#include "platform/qt/QtCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include "platform/CaptureQueue.h"
#include "platform/qt/AudioThread.h"

namespace varnel {

namespace {

// At 44100 Hz, 16 bits and one channel this is 2205 frames, a source buffer of 4410 bytes.
constexpr qint64 kBufferMicroseconds = 50000;

// Where the QAudioSource writes what it captured: straight into the queued block.
class BlockWriter final : public QIODevice {
public:
    explicit BlockWriter(CaptureQueue& queue) : queue_(queue) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reports the full length whatever the queue does with the bytes, so the source sees no short
    // write.
    qint64 writeData(const char* data, qint64 len) override {
        if (len > 0) queue_.deliver(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(len));
        return len;
    }

private:
    CaptureQueue& queue_;
};

class QtCaptureStream final : public CaptureStream {
public:
    QtCaptureStream(const QAudioDevice& device, const QAudioFormat& format, std::function<void()> notify)
        : queue_(std::move(notify)) {
        thread_.run([&] {
            writer_ = std::make_unique<BlockWriter>(queue_);
            source_ = std::make_unique<QAudioSource>(device, format);
            // A short buffer: what the source still holds when it stops is lost.
            source_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
        });
        queue_.notifyOpened();
    }
    // Must close before the members go: otherwise the source and the writer would be destroyed on
    // the caller's thread instead of the one they live on.
    ~QtCaptureStream() override { close(); }

    int prepare(CaptureBlock& block) override { return queue_.prepare(block); }
    int unprepare(CaptureBlock& block) override { return queue_.unprepare(block); }
    int queue(CaptureBlock& block) override { return queue_.queue(block); }

    int start() override {
        int result = queue_.start();
        if (result != kCaptureOk) return result;
        thread_.run([&] {
            // A source that is already running is left alone, so another start does not interrupt
            // it.
            if (source_->state() == QAudio::StoppedState) source_->start(writer_.get());
            if (source_->error() != QAudio::NoError) result = kCaptureFailed;
        });
        return result;
    }

    int stop() override {
        if (queue_.closed()) return kCaptureBadDevice;
        // The source may hand over what it still holds while it stops; the block is
        // handed back after that.
        thread_.run([&] {
            if (source_) source_->stop();
        });
        return queue_.stop();
    }

    int close() override {
        if (queue_.closed()) return kCaptureOk;
        thread_.run([&] {
            // The source goes before the writer it writes to, and the queue is closed after both,
            // so no late delivery reaches a closed queue.
            source_.reset();
            writer_.reset();
        });
        queue_.close();
        return kCaptureOk;
    }

private:
    CaptureQueue queue_;
    AudioThread thread_;
    std::unique_ptr<BlockWriter> writer_;    // lives on thread_
    std::unique_ptr<QAudioSource> source_;  // lives on thread_
};

QAudioFormat ToQt(const CaptureFormat& format) {
    QAudioFormat f;
    f.setSampleRate(static_cast<int>(format.sampleRate));
    f.setChannelCount(format.channels);
    f.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return f;
}

}  // namespace

unsigned QtCapture::deviceCount() { return static_cast<unsigned>(QMediaDevices::audioInputs().size()); }

int QtCapture::capabilities(unsigned device, CaptureCaps& caps) {
    // The list is fetched anew, so the index is checked against the devices present now, which may
    // differ from those deviceCount counted.
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (device >= static_cast<unsigned>(inputs.size())) return kCaptureBadDevice;
    caps.name = inputs[static_cast<qsizetype>(device)].description().toStdString();
    return kCaptureOk;
}

int QtCapture::open(unsigned device, const CaptureFormat& format, std::function<void()> notify,
                    std::unique_ptr<CaptureStream>& stream) {
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (device >= static_cast<unsigned>(inputs.size())) return kCaptureBadDevice;
    if (format.formatTag != 1 || (format.bitsPerSample != 8 && format.bitsPerSample != 16)) return kCaptureBadFormat;
    const QAudioDevice& input = inputs[static_cast<qsizetype>(device)];
    const QAudioFormat qtFormat = ToQt(format);
    if (!input.isFormatSupported(qtFormat)) return kCaptureBadFormat;
    // Set after every check has passed: a refused open leaves the caller's stream as it was.
    stream = std::make_unique<QtCaptureStream>(input, qtFormat, std::move(notify));
    return kCaptureOk;
}

}  // namespace varnel
