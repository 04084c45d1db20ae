// Saving, closing and exiting with modified documents; the About box.
#include <QLabel>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/AboutDialog.h"
#include "app/CommandIds.h"
#include "core/DocumentFile.h"
#include "platform/Failure.h"

using namespace apptest;
using Answer = varnel::Messages::Answer;

namespace {
using DocumentTest = AppFixture;
}

TEST_F(DocumentTest, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
    Start();
    CVarnelDoc* doc = app_->workbench().OpenDocumentFile();
    doc->SetModifiedFlag();
    // The answer has to be scripted before the command, because the question is raised and
    // answered inside Dispatch.
    messages_.script({Answer::Cancel});
    frame().Dispatch(cmd::FileClose);
    EXPECT_EQ(messages_.shown(), std::vector<std::string>{"Save changes to Varnel1?"});
    EXPECT_EQ(app_->workbench().documents().size(), 1u);

    messages_.script({Answer::No});
    frame().activeFrame()->close();
    // The document list is read only after Idle, so a removal that is finished from the event loop
    // is counted too.
    Idle();
    EXPECT_TRUE(app_->workbench().documents().empty());
}

TEST_F(DocumentTest, SavingWritesTheFileRenamesAndClearsTheFlag) {
    // Four 16-bit samples take 4 * 2 = 8 bytes, which is the dataSize expected when the saved file
    // is read back.
    const QString path = Write("in.wav", WavBytes(1, 16, 11025, Pcm16({0, 100, 0, -100})));
    Start({path});
    CVarnelDoc* doc = active();
    doc->SetModifiedFlag();
    const QString out = dir_.filePath("out.wav");
    doc->OnSaveDocument(out);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "out.wav");
    EXPECT_EQ(frame().activeFrame()->caption(), "out.wav");
    // A separate record reads the file from disk, so the check doesn't depend on what the open
    // document holds in memory.
    CVarnel reread;
    varnel::ReadDocument(reread, out.toStdString());
    EXPECT_EQ(reread.wavHeader.dataSize, 8u);
    // Save of a document with a file writes there without asking.
    doc->SetModifiedFlag();
    // The flag was set again just before, so its clearing here is the work of this save and not
    // left over from OnSaveDocument.
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, ASaveThatFailsShowsItsTextAndKeepsTheDocumentModified) {
    Start();
    CVarnelDoc* doc = app_->workbench().OpenDocumentFile();
    doc->SetModifiedFlag();
    // The directory doesn't exist, so the file can't be created. The failure reaches the caller as
    // an exception, and title and flag must still be those from before the attempt.
    EXPECT_THROW(doc->OnSaveDocument(dir_.filePath("no/such/dir/x.wav")), varnel::Failure);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "Varnel1");
}

TEST_F(DocumentTest, ExitAsksForEachModifiedDocumentAndCancelStops) {
    Start();
    app_->workbench().OpenDocumentFile()->SetModifiedFlag();
    app_->workbench().OpenDocumentFile();
    app_->workbench().OpenDocumentFile()->SetModifiedFlag();
    // Varnel2 is unmodified and gets no question, so two answers serve three documents. The No for
    // Varnel1 must not close it yet: after the Cancel at Varnel3 all three are still open.
    messages_.script({Answer::No, Answer::Cancel});
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(messages_.shown(), (std::vector<std::string>{"Save changes to Varnel1?", "Save changes to Varnel3?"}));
    EXPECT_EQ(app_->workbench().documents().size(), 3u);
    // The earlier No isn't remembered. A new exit asks about both modified documents again and
    // needs two answers.
    messages_.script({Answer::No, Answer::No});
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(app_->workbench().documents().empty());
}

TEST_F(DocumentTest, NewWindowShowsTheSameDocumentWhichGoesWithItsLastFrame) {
    Start();
    CVarnelDoc* doc = app_->workbench().OpenDocumentFile();
    frame().Dispatch(cmd::WindowNew);
    EXPECT_EQ(doc->views().size(), 2u);
    doc->SetModifiedFlag();
    frame().activeFrame()->close();  // not the last frame: no question
    Idle();
    EXPECT_TRUE(messages_.shown().empty());
    ASSERT_EQ(app_->workbench().documents().size(), 1u);
    messages_.script({Answer::No});
    frame().activeFrame()->close();
    Idle();
    EXPECT_TRUE(app_->workbench().documents().empty());
}

TEST_F(DocumentTest, AboutBoxShowsItsCaptionAndText) {
    Start();
    QString caption, text;
    // The About box is modal, so Dispatch returns only once it is closed. The timer is queued
    // first and fires inside the box's own event loop, where it reads the texts and accepts the
    // box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        // Without a box the strings stay empty and the expectations below fail, instead of a null
        // pointer being used.
        if (!box) return;
        caption = box->windowTitle();
        text = box->findChild<QLabel*>("text")->text();
        box->accept();
    });
    frame().Dispatch(cmd::AppAbout);
    EXPECT_EQ(caption, "About Varnel");
    EXPECT_EQ(text, "Varnel Audio Version 1.0");
}
