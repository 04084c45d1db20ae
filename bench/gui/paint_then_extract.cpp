// A level double-clicked out of a tree in the workbench, on Qt's offscreen platform:
// with the canvas invalid, as after any change, so that the click redraws it (Qt's
// fill, then the drawing) before extracting, against the same click on a drawn canvas
// with the upper vector state cleared by hand. Qt's fill leaves that state set; left
// set, the extraction's SSE code runs several times slower on some processors. The
// tree is level 3 of the demo's maxima tree (512 samples, 16 levels) stretched to
// 2^23 frames, so each click builds a 16 MiB signal. Prints the medians and their
// ratio measured in this run.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/Workbench.h"
#include "core/DocumentFile.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "platform/VectorState.h"
#include "ui/CVarnelView.h"

namespace {

constexpr std::uint32_t kExtent = 1u << 23;
constexpr std::uint32_t kLevel = 3;
constexpr int kRuns = 5;

bool WriteTree(const std::string& path) {
    CVarnel demo;
    varnel::ReadDocument(demo, std::string(VARNEL_EXAMPLES) + "/demo.wav");
    demo.MaximaTree(0, 512, 1, 16, false, false, varnel::TREE_MAXIMA);
    std::memcpy(demo.pvdData.data() + varnel::kHeaderSize + offsetof(varnel::TreeHead, extent), &kExtent,
                sizeof kExtent);
    CVarnel tree;
    if (!tree.AdoptResult(demo.pvdData)) return false;
    varnel::WriteDocument(tree, path);
    return true;
}

// The milliseconds of one double-click at row y; the new document is then adopted
// at the idle pass (not timed).
double Click(CVarnelApp& app, CVarnelView& view, int y) {
    const QPointF at(20, y);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendEvent(&view, &click);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    app.workbench().OnIdle();
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QTemporaryDir scratch;
    const std::string path = scratch.filePath(QStringLiteral("tree.wav")).toStdString();
    if (!WriteTree(path)) return 1;

    CVarnelApp app;
    if (!app.InitInstance({QStringLiteral("-Embedding")})) return 1;
    CMainFrame& main = *app.mainFrame();
    main.show();
    CVarnelDoc* tree = app.workbench().OpenDocumentFile(QString::fromStdString(path));
    if (!tree) return 1;
    CVarnelView& view = *tree->views().front();
    view.resize(300, 400);
    QCoreApplication::processEvents();
    // The first row of level 3 in the first band.
    const int band = view.height() / tree->record().wavHeader.channels;
    const int levels = static_cast<int>(tree->record().treeHead.levels);
    const int y = static_cast<int>((kLevel * band + levels - 1) / levels);

    std::vector<double> afterPainting, clean;
    for (int run = 0; run < kRuns; ++run) {
        view.InvalidateView();
        afterPainting.push_back(Click(app, view, y));
        view.InvalidateView();
        view.canvas();
        varnel::ClearUpperVectorState();
        clean.push_back(Click(app, view, y));
    }
    const double painted = Median(afterPainting), cleared = Median(clean);
    std::printf("double-click extraction of level %u (%u frames), median of %d, measured in this run:\n", kLevel,
                kExtent, kRuns);
    std::printf("  canvas redrawn by the click       %8.1f ms\n", painted);
    std::printf("  canvas drawn, vector state clear  %8.1f ms\n", cleared);
    std::printf("  ratio                             %8.2f x\n", painted / cleared);
    return 0;
}
