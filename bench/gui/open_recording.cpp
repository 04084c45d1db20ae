// Opening a 1-hour 16-bit stereo 11025 Hz recording (a 440 Hz tone with tremolo and
// noise, written to a scratch file) in the workbench on Qt's offscreen platform: the
// time until its window is shown and drawn, the time until its min/max summary is
// built in the background, the longest the window thread waited on its timer while
// that ran (how long input would wait), and a redraw of the view with and without the
// envelope against the record's own drawing. Prints the figures measured in this run.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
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
#include "platform/headless/RasterSurface.h"
#include "ui/CVarnelView.h"

namespace {

constexpr std::uint32_t kRate = 11025;
constexpr std::uint64_t kFrames = std::uint64_t{kRate} * 3600;

void WriteRecording(const QString& path) {
    const auto dataSize = static_cast<std::uint32_t>(kFrames * 4);
    const varnel::WaveHeader header = varnel::PcmHeader(2, 16, kRate, dataSize);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    std::mt19937 engine(3);
    std::uniform_int_distribution<int> noise(-300, 300);
    std::vector<std::int16_t> block;
    for (std::uint64_t i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = 12000.0 * (0.6 + 0.4 * std::sin(6.283185307179586 * 3 * t)) * std::sin(6.283185307179586 * 440 * t);
        block.push_back(static_cast<std::int16_t>(v + noise(engine)));
        block.push_back(static_cast<std::int16_t>(-v / 2 + noise(engine)));
        if (block.size() == 1 << 20 || i + 1 == kFrames) {
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
            block.clear();
        }
    }
}

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// The mean time of `runs` redraws of the view (drawing into its canvas and showing it).
double Redraw(CVarnelView& view, int runs) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < runs; ++i) {
        view.InvalidateView();
        view.repaint();
    }
    return Milliseconds(clock) / runs;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("hour.wav"));
    WriteRecording(path);

    CVarnelApp app;
    if (!app.InitInstance({QStringLiteral("-Embedding")})) return 1;
    CMainFrame& main = *app.mainFrame();
    main.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    CVarnelDoc* document = app.workbench().OpenDocumentFile(path);
    if (!document) return 1;
    CChildFrame& frame = *main.activeFrame();
    frame.showMaximized();
    frame.view()->repaint();
    QCoreApplication::processEvents();
    const double shown = Milliseconds(clock);

    // While the summary builds, a timer every 5 ms measures how late the window thread
    // answers it.
    double longestWait = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, Milliseconds(tick) - 5);
        tick.restart();
    });
    probe.start();
    while (document->summaries.building()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.stop();
    QCoreApplication::processEvents();
    const double summarised = Milliseconds(clock);

    CVarnelView& view = *frame.view();
    const double withEnvelope = Redraw(view, 50);
    main.Dispatch(cmd::ViewEnvelope);
    const double plain = Redraw(view, 50);
    main.Dispatch(cmd::ZoomIn);
    main.Dispatch(cmd::ZoomIn);
    main.Dispatch(cmd::ViewEnvelope);
    const double zoomedEnvelope = Redraw(view, 50);
    varnel::RasterSurface surface(view.width(), view.height());
    QElapsedTimer own;
    own.start();
    for (int i = 0; i < 50; ++i) document->operand().Draw(surface, 0, 0, view.width(), view.height());
    const double today = Milliseconds(own) / 50;

    std::printf("1-hour 16-bit stereo %u Hz recording (%llu frames), view %d x %d, measured in this run:\n", kRate,
                static_cast<unsigned long long>(kFrames), view.width(), view.height());
    std::printf("  window shown and drawn     %8.1f ms after File Open\n", shown);
    std::printf("  summary built (background) %8.1f ms after File Open; the window thread waited at most %.1f ms\n",
                summarised, longestWait);
    std::printf("  view redraw at fit, envelope on  %7.3f ms = %6.2f x the record's own drawing (%.3f ms)\n",
                withEnvelope, withEnvelope / today, today);
    std::printf("  view redraw at fit, envelope off %7.3f ms = %6.2f x\n", plain, plain / today);
    std::printf("  view redraw zoomed x4, envelope  %7.3f ms = %6.2f x\n", zoomedEnvelope, zoomedEnvelope / today);
    return 0;
}
