#pragma once
// A thread with its own event loop for the Qt audio objects, so that capture and
// playback run whether or not the caller's thread spins an event loop. run() executes
// a function on that thread and waits for it.
#include <QObject>
#include <QThread>
#include <utility>

namespace varnel {

class AudioThread {
public:
    AudioThread() {
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~AudioThread() {
        thread_.quit();
        thread_.wait();
    }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    template <typename F>
    void run(F function) {
        if (QThread::currentThread() == &thread_) {
            function();
            return;
        }
        QMetaObject::invokeMethod(&context_, std::move(function), Qt::BlockingQueuedConnection);
    }

    // The object whose thread the audio objects live on.
    QObject* context() { return &context_; }

private:
    QThread thread_;
    QObject context_;
};

}  // namespace varnel
