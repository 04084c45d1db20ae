#pragma once
// What the workbench tests share: one QApplication on the offscreen platform, settings
// kept in a private folder, a started workbench per test whose message boxes are
// collected (questions answered from a script), and small WAV files written by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "core/PcmHeader.h"
#include "core/WaveHeader.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace apptest {

inline QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    // Never destroyed: destroying it among the static objects at exit crashes inside Qt.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The bytes of a canonical PCM WAV file.
inline std::vector<std::uint8_t> WavBytes(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate,
                                          const std::vector<std::uint8_t>& payload) {
    const varnel::WaveHeader h =
        varnel::PcmHeader(channels, bits, rate, static_cast<std::uint32_t>(payload.size()));
    std::vector<std::uint8_t> bytes(sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// A started workbench (no splash) with a private settings folder.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path() + "/settings");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + "/settings");
    }

    void TearDown() override { app_.reset(); }

    // Starts with the given arguments; "-Embedding" keeps the splash away.
    void Start(QStringList arguments = {}) {
        arguments.prepend(QStringLiteral("-Embedding"));
        app_ = std::make_unique<CVarnelApp>();
        ASSERT_TRUE(app_->InitInstance(arguments));
        varnel::Services services = varnel::services();
        services.messages = &messages_;
        varnel::installServices(services);
        QCoreApplication::processEvents();
    }

    QString Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const QString path = dir_.filePath(QString::fromStdString(name));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    CMainFrame& frame() { return *app_->mainFrame(); }
    CVarnelDoc* active() { return frame().activeDocument(); }
    std::vector<QString> Titles() {
        std::vector<QString> titles;
        for (const auto& doc : app_->workbench().documents()) titles.push_back(doc->GetTitle());
        return titles;
    }
    // Lets posted events (deferred deletes of closed frames) run, then one idle pass.
    void Idle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        app_->workbench().OnIdle();
    }

    QTemporaryDir dir_;
    varnel::ConsoleMessages messages_{nullptr, nullptr};
    std::unique_ptr<CVarnelApp> app_;
};

// Stands in for the splash's timer: notes the time asked for and ends the splash
// when the test says that time has passed.
class SplashClock {
public:
    SplashClock() {
        previous_ = CSplashWnd::SetTimer([this](CSplashWnd&, int milliseconds, std::function<void()> expire) {
            milliseconds_ = milliseconds;
            expire_ = std::move(expire);
        });
    }
    ~SplashClock() { CSplashWnd::SetTimer(previous_); }
    int asked() const { return milliseconds_; }
    void pass() {
        if (expire_) std::exchange(expire_, {})();
    }

private:
    CSplashWnd::Timer previous_;
    int milliseconds_ = 0;
    std::function<void()> expire_;
};

}  // namespace apptest
