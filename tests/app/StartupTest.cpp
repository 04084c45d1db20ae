// Start-up with and without a file, files that do not open, the two menus.
#include <QMenuBar>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "platform/Failure.h"

using namespace apptest;

namespace {
using StartupTest = AppFixture;

// Titles come back in bar order with their "&" mnemonics kept, so a comparison with a list also
// fixes the order of the menus and their access keys.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* act : bar->actions()) titles << act->text();
    return titles;
}
}  // namespace

TEST_F(StartupTest, WithoutAFileNoDocumentOpensAndMenu128Shows) {
    Start();
    EXPECT_TRUE(app_->workbench().documents().empty());
    EXPECT_EQ(frame().currentMenu(), cmd::kMenuNoDocument);
    EXPECT_EQ(MenuTitles(frame().menuBar()), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(frame().windowTitle(), "Varnel");
}

TEST_F(StartupTest, WithAFileThatFileOpensWithMenu129) {
    const QString path = Write("tone.wav", WavBytes(1, 16, 11025, Pcm16({0, 5, 0, -5})));
    Start({path});
    ASSERT_EQ(app_->workbench().documents().size(), 1u);
    CVarnelDoc* doc = active();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "tone.wav");
    EXPECT_FALSE(doc->IsModified());
    // Four mono samples of 16 bits take 4 * 2 = 8 bytes.
    EXPECT_EQ(doc->record().wavHeader.dataSize, 8u);
    EXPECT_EQ(frame().currentMenu(), cmd::kMenuDocument);
    EXPECT_EQ(MenuTitles(frame().menuBar()), (QStringList{"&File", "&Edit", "&Test", "&View", "&Window", "&Help"}));
    EXPECT_EQ(app_->recentFiles(), QStringList{QFileInfo(path).absoluteFilePath()});
}

TEST_F(StartupTest, FilesThatDoNotReadShowTheirFailureAndOpenNothing) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    std::vector<std::uint8_t> truncated = WavBytes(1, 16, 11025, Pcm16({1, 2}));
    // Thirty bytes end inside the headers, which take at least 44 bytes in a PCM WAV file, so the
    // read fails before it reaches a sample.
    truncated.resize(30);
    const std::vector<Case> cases = {
        {"short.wav", truncated, varnel::kUnexpectedFileFormat},
    };
    Start();
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below covers this open alone.
        messages_.clear();
        EXPECT_EQ(app_->workbench().OpenDocumentFile(Write(c.name, c.bytes)), nullptr) << c.name;
        ASSERT_EQ(messages_.shown().size(), 1u) << c.name;
        EXPECT_EQ(messages_.shown()[0], c.text) << c.name;
        EXPECT_TRUE(app_->workbench().documents().empty()) << c.name;
    }
    messages_.clear();
    // This name was never written to the folder, so the open itself fails and gives a different
    // message from a file that opens but has the wrong content.
    EXPECT_EQ(app_->workbench().OpenDocumentFile(dir_.filePath("missing.wav")), nullptr);
    EXPECT_EQ(messages_.shown(), std::vector<std::string>{varnel::kFailedToOpenDocument});
    // The workbench goes on: a new document still opens.
    EXPECT_NE(app_->workbench().OpenDocumentFile(), nullptr);
}

// The number in a new title counts the documents made, not those open: after Varnel1 and Varnel2
// are both closed, the next one is Varnel3. The menu goes back to the one without documents only
// when the last document has closed, hence the two closes before it is checked.
TEST_F(StartupTest, MenusFollowTheDocumentsAndNewTitlesCount) {
    Start();
    CVarnelDoc* first = app_->workbench().OpenDocumentFile();
    CVarnelDoc* second = app_->workbench().OpenDocumentFile();
    EXPECT_EQ(first->GetTitle(), "Varnel1");
    EXPECT_EQ(second->GetTitle(), "Varnel2");
    EXPECT_EQ(frame().currentMenu(), cmd::kMenuDocument);
    frame().Dispatch(cmd::FileClose);
    frame().Dispatch(cmd::FileClose);
    Idle();
    EXPECT_TRUE(app_->workbench().documents().empty());
    EXPECT_EQ(frame().currentMenu(), cmd::kMenuNoDocument);
    EXPECT_EQ(app_->workbench().OpenDocumentFile()->GetTitle(), "Varnel3");
}

TEST_F(StartupTest, OpeningAnOpenFileActivatesItsDocument) {
    const QString path = Write("a.wav", WavBytes(1, 8, 8000, {128, 129}));
    Start({path});
    CVarnelDoc* doc = active();
    // The untitled document takes over as the active one. Without it, the last check would hold
    // even if opening the path again activated nothing. The count stays at two because the second
    // open returns the existing document instead of loading the file again.
    app_->workbench().OpenDocumentFile();
    EXPECT_EQ(app_->workbench().OpenDocumentFile(path), doc);
    EXPECT_EQ(app_->workbench().documents().size(), 2u);
    EXPECT_EQ(active(), doc);
}
