// Closing a document's last frame: while the frame goes, the caption update that its
// closing runs must not reach the document that has just been destroyed.
#include <QObject>
#include <algorithm>
#include <functional>

#include "AppTestSupport.h"
#include "app/CommandIds.h"

using namespace apptest;

namespace {

using ClosedDocumentTest = AppFixture;

struct CloseCase {
    const char* name;
    std::function<void(CMainFrame&, CVarnelApp&)> close;
};

}  // namespace

TEST_F(ClosedDocumentTest, TheActiveDocumentIsNeverADestroyedOne) {
    const CloseCase cases[] = {
        {"File Close", [](CMainFrame& main, CVarnelApp&) { main.Dispatch(cmd::FileClose); }},
        {"close box", [](CMainFrame& main, CVarnelApp&) { main.activeFrame()->close(); }},
        {"close all", [](CMainFrame&, CVarnelApp& app) { app.workbench().CloseAllDocuments(); }},
        {"Exit", [](CMainFrame& main, CVarnelApp&) { main.Dispatch(cmd::AppExit); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        app_->workbench().OpenDocumentFile();
        app_->workbench().OpenDocumentFile();
        Idle();
        int checks = 0;
        bool stale = false;
        // The caption differs from what the next update writes, so every update during
        // the close shows up as a title change.
        const auto connection = QObject::connect(&frame(), &QWidget::windowTitleChanged, [&] {
            ++checks;
            const CVarnelDoc* shown = frame().activeDocument();
            if (!shown) return;
            const auto& docs = app_->workbench().documents();
            stale |= std::none_of(docs.begin(), docs.end(), [&](const auto& d) { return d.get() == shown; });
        });
        for (int i = 0; i < 2 && frame().activeFrame(); ++i) {
            frame().setWindowTitle(QStringLiteral("before close"));
            c.close(frame(), *app_);
            Idle();
        }
        QObject::disconnect(connection);
        EXPECT_GT(checks, 0);
        EXPECT_FALSE(stale);
        EXPECT_TRUE(app_->workbench().documents().empty());
        EXPECT_EQ(frame().windowTitle(), QStringLiteral("Varnel"));
        app_.reset();
    }
}
