// Where the workbench's own code takes over from Qt's painting, the upper vector state
// is clear: Qt's raster fills leave it set, and the engine's SSE code would then run
// several times slower (platform/VectorState.h).
#include <functional>

#include "WorkbenchFixture.h"
#include "app/ExportCommands.h"
#include "platform/Services.h"
#include "support/UpperVectorState.h"

namespace {

// Whether the state was in use when an operation put up its progress bar, near its
// start.
class StateAtProgress final : public varnel::Progress {
public:
    void begin(int, int, int) override {
        ++begins;
        inUse = vectorstate::UpperInUse();
    }
    void stepIt() override {}
    void end() override {}

    int begins = 0;
    bool inUse = true;
};

class VectorState : public uitest::ViewFixture {};

}  // namespace

TEST_F(VectorState, ClearWhereOurCodeTakesOverFromPainting) {
    if (!vectorstate::Readable()) GTEST_SKIP() << "the processor does not report the upper vector state";
    const std::string signal = WriteStereoSignal("vector-state.wav", 4096);
    CVarnelDoc* document = OpenFile(signal);
    CVarnelDoc* tree = OpenFile(WriteTree("vector-state-tree.wav", signal, [](CVarnel& r) {
        r.MaximaTree(0, 4096, 1, 64, false, false, 0);
    }));
    ASSERT_TRUE(document && tree);
    CVarnelView* treeView = ViewOf(tree);
    treeView->resize(300, 400);

    // Each case returns whether the state was in use where our code took over.
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        // Qt's fill of the canvas sets the state; the drawing after it is ours.
        {"canvas redrawn", [&] {
             treeView->InvalidateView();
             treeView->canvas();
             return vectorstate::UpperInUse();
         }},
        {"file dialog cancelled", [&] {
             uitest::AnswerFileDialog({});
             ExportPicture(*ViewOf(document), ViewOf(document));
             return vectorstate::UpperInUse();
         }},
        // Import's engine work, after its channel dialog.
        {"new document filled", [&] {
             bool inUse = true;
             app_->workbench().OpenUntitled([&](CVarnel&) { inUse = vectorstate::UpperInUse(); });
             return inUse;
         }},
        // The dialog's painting sets the state; the operation puts up its progress bar
        // near its start.
        {"Smooth Level after its dialog", [&] {
             uitest::ScopedRunner runner([](varnel::ui::ExchangeDialog& dialog) {
                 dialog.show();
                 dialog.grab();
                 vectorstate::SetUpperInUse();
                 return varnel::ui::kDialogOk;
             });
             StateAtProgress progress;
             varnel::Services services = varnel::services();
             services.progress = &progress;
             const varnel::Services previous = varnel::installServices(services);
             ViewOf(document)->onSmoothLevel();
             varnel::installServices(previous);
             EXPECT_EQ(progress.begins, 1);
             return progress.inUse;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vectorstate::SetUpperInUse();
        EXPECT_FALSE(c.run());
    }
}
