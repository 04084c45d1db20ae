#pragma once
// A tone, and a tree of a stretch of it made through the interval dialog, for the tests
// of the views linked to their source.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "core/TreeFormat.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/ExchangeDialog.h"

namespace linkedfx {

using apptest::Pcm16;
using apptest::WavBytes;


// Pointer input sent to the view itself, shown or not (the frames may lie behind each other).
inline void Send(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}
inline void Move(QWidget* view, QPoint at) { Send(view, QEvent::MouseMove, at); }
inline void Click(QWidget* view, QPoint at) {
    Send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

constexpr std::uint32_t kFirst = 1000, kLength = 4096, kInterval = 3;

inline std::vector<std::int16_t> Tone() {
    std::vector<std::int16_t> samples(60'000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::sin(static_cast<double>(i) * 0.011) * 6000.0 +
                                               std::sin(static_cast<double>(i) * 0.17) * 2500.0);
    return samples;
}

class LinkedTreeTest : public apptest::AppFixture {
protected:
    // The source's view, then the tree `command` makes of [kFirst, kFirst + kLength x kInterval).
    void MakeTree(int command) {
        Start();
        app_->workbench().OpenDocumentFile(Write("tone.wav", WavBytes(1, 16, 11025, Pcm16(Tone()))));
        Idle();
        source_ = frame().activeView();
        const varnel::ui::DialogRunner previous = varnel::ui::SetDialogRunner([](varnel::ui::ExchangeDialog& d) {
            auto& dialog = dynamic_cast<CDialog2&>(d);
            dialog.defaultMode = 0;
            dialog.first = kFirst;
            dialog.length = kLength;
            dialog.interval = kInterval;
            dialog.levels = 64;
            dialog.WriteValues();
            dialog.OnOk();
            return dialog.result();
        });
        frame().Dispatch(command);
        varnel::ui::SetDialogRunner(previous);
        Idle();
        tree_ = frame().activeView();
        ASSERT_NE(tree_, source_) << (messages_.shown().empty() ? "" : messages_.shown().back());
        ASSERT_EQ(tree_->GetDocument()->record().wavHeader.formatTag, varnel::WAVE_FORMAT_VARNEL);
        tree_->window()->resize(600, 400);
        source_->window()->resize(600, 400);
        QCoreApplication::processEvents();
    }

    varnel::Span SourceSpan(std::uint64_t from, std::uint64_t to) const {
        to = std::min<std::uint64_t>(to, kLength);
        return {kFirst + from * kInterval, kFirst + (to - 1) * kInterval + 1};
    }

    CVarnelView* source_ = nullptr;
    CVarnelView* tree_ = nullptr;
};


}  // namespace linkedfx
