// Hover linking in the workbench on Qt's offscreen platform: a 10-minute 16-bit mono
// 44100 Hz recording and its maxima tree of 65536 positions over the whole of it, side
// by side, the spectrogram shown under the recording. Each pointer move over the tree is
// sent as an event and the windows are then painted (the orange mark, the ring, the
// level drawn once it has arrived): the mean and the longest time of a move, against
// the 16 ms of a frame (the first move, which indexes the tree, apart). Then the time from a new level to its drawing on the recording.
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/CommandIds.h"
#include "app/Workbench.h"
#include "core/PcmHeader.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/ExchangeDialog.h"
#include "ui/ScaleScrubber.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint64_t kFrames = std::uint64_t{kRate} * 600;
constexpr std::uint32_t kLength = 65536;

void WriteRecording(const QString& path) {
    const varnel::WaveHeader header = varnel::PcmHeader(1, 16, kRate, static_cast<std::uint32_t>(kFrames * 2));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    std::mt19937 engine(5);
    std::normal_distribution<double> noise(0, 1500);
    std::vector<std::int16_t> samples(kFrames);
    for (std::uint64_t i = 0; i < kFrames; ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.002) + noise(engine));
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
}

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("ten.wav"));
    WriteRecording(path);

    CVarnelApp app;
    if (!app.InitInstance({QStringLiteral("-Embedding")})) return 1;
    // The analysis's message boxes are collected, not waited on.
    varnel::ConsoleMessages messages(nullptr, nullptr);
    varnel::Services services = varnel::services();
    services.messages = &messages;
    varnel::installServices(services);
    CMainFrame& main = *app.mainFrame();
    main.resize(1400, 700);
    main.show();
    if (!app.workbench().OpenDocumentFile(path)) return 1;
    CChildFrame& sourceFrame = *main.activeFrame();
    varnel::ui::SetDialogRunner([](varnel::ui::ExchangeDialog& d) {
        auto& dialog = dynamic_cast<CDialog2&>(d);
        dialog.defaultMode = 0;
        dialog.first = 0;
        dialog.length = kLength;
        dialog.interval = static_cast<std::uint32_t>(kFrames / kLength);
        dialog.levels = 64;
        dialog.WriteValues();
        dialog.OnOk();
        return dialog.result();
    });
    main.Dispatch(cmd::MaximaTree);
    app.workbench().OnIdle();
    CVarnelView& tree = *main.activeView();
    if (tree.GetDocument()->record().wavHeader.formatTag != varnel::WAVE_FORMAT_VARNEL) {
        std::fprintf(stderr, "no tree was made\n");
        return 1;
    }
    main.mdiArea()->tileSubWindows();
    sourceFrame.SetSpectrogram(true);
    QCoreApplication::processEvents();

    // Pointer moves across the tree, each followed by the paint it causes.
    const int moves = 400;
    double total = 0, longest = 0, first = 0;
    for (int i = 0; i < moves; ++i) {
        const QPointF at((i * 37) % tree.width(), (i * 13) % tree.height());
        QElapsedTimer clock;
        clock.start();
        QMouseEvent move(QEvent::MouseMove, at, tree.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&tree, &move);
        QCoreApplication::processEvents();
        const double ms = Milliseconds(clock);
        if (i == 0) {
            first = ms;  // the tree's index and the copy of its stretch are made here
            continue;
        }
        total += ms;
        longest = std::max(longest, ms);
    }
    // A new level: from the pointer's row to the level drawn on the recording.
    ScaleScrubber& scrubber = *ScaleScrubber::Of(&tree);
    bool shown = false;
    double preview = -1;
    QElapsedTimer clock;
    QObject::connect(&scrubber, &ScaleScrubber::levelShown, [&](int) { shown = true; });
    QObject::connect(&scrubber, &ScaleScrubber::previewShown, [&](int) {
        QCoreApplication::processEvents();  // its paint
        preview = Milliseconds(clock);
    });
    clock.start();
    scrubber.SetLevel(scrubber.level().value_or(0) == 40 ? 41 : 40);
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    const double level = Milliseconds(clock);

    std::printf("10-minute 44100 Hz recording, maxima tree of %u positions (%u records), measured in this run:\n",
                kLength, tree.GetDocument()->record().treeHead.count1);
    std::printf("  first pointer move over the tree (index and stretch made): %.3f ms\n", first);
    std::printf("  pointer move over the tree, painted: mean %.3f ms, longest %.3f ms (budget 16 ms)\n",
                total / (moves - 1), longest);
    if (preview >= 0) std::printf("  a new level's preview drawn on the recording: %.1f ms (budget 200 ms)\n", preview);
    std::printf("  a new level of the tree's stretch drawn exactly on the recording: %.1f ms\n", level);
    return 0;
}
