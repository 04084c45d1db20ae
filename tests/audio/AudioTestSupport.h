#pragma once
// What the workbench sound tests share: one QApplication on the offscreen platform, a
// started workbench whose message boxes are collected and whose sound card is
// scripted, and a record filled with a few samples.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/CommandIds.h"
#include "core/Varnel.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "platform/headless/ScriptedCapture.h"
#include "platform/headless/ScriptedPlayer.h"
#include "support/SignalFixtures.h"

namespace audiotest {

inline QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    // The offscreen platform by argument: the environment names the sound server.
    static int argc = 3;
    static char name[] = "test_audio";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    static QApplication app(argc, argv);
    return app;
}

// A started workbench (no splash). Its message boxes are collected; with
// `scriptedSound` its capture and player are the scripted ones, otherwise the Qt ones
// the workbench installed.
class SoundBench {
public:
    explicit SoundBench(bool scriptedSound) {
        App();
        app_ = std::make_unique<CVarnelApp>();
        EXPECT_TRUE(app_->InitInstance({QStringLiteral("-Embedding")}));
        varnel::Services s = varnel::services();
        s.messages = &messages;
        if (scriptedSound) {
            s.capture = &capture;
            s.player = &player;
        }
        varnel::installServices(s);
    }
    ~SoundBench() { app_.reset(); }  // closes the documents before the scripted sound card goes
    SoundBench(const SoundBench&) = delete;
    SoundBench& operator=(const SoundBench&) = delete;

    CVarnelApp& app() { return *app_; }
    QAction* action(int command) { return app_->mainFrame()->action(command); }
    void trigger(int command) { action(command)->trigger(); }
    // Presses an accelerator of the main frame; false when no command is bound to it.
    bool press(const QKeySequence& keys, int expectedCommand) {
        for (QShortcut* shortcut : app_->mainFrame()->findChildren<QShortcut*>()) {
            if (shortcut->key() != keys) continue;
            EXPECT_EQ(shortcut->property("command").toInt(), expectedCommand);
            emit shortcut->activated();
            return true;
        }
        return false;
    }
    // The check mark of the Record toolbar button.
    bool recordButtonChecked() {
        for (QToolBar* bar : app_->mainFrame()->findChildren<QToolBar*>())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action(cmd::Record))))
                return button->isChecked();
        ADD_FAILURE() << "no Record button on the toolbar";
        return false;
    }

    varnel::ConsoleMessages messages{nullptr, nullptr};
    varnel::ScriptedCapture capture;
    varnel::ScriptedPlayer player;

private:
    std::unique_ptr<CVarnelApp> app_;
};

// Gives the record `samples` as a 16-bit mono 11025 Hz signal, as a read leaves it.
inline void LoadSamples(CVarnel& record, const std::vector<std::int16_t>& samples) {
    testfx::LoadSignal(record, testfx::PcmHeader(1, 16, static_cast<std::uint32_t>(samples.size() * 2)), samples);
}

}  // namespace audiotest
