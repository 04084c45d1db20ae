// Load EEG and Add Channel on a real workbench: their dialog, the armed reading mode
// and the File Open that follows.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "ui/WorkbenchFixture.h"

using uitest::AnswerFileDialog;
using uitest::Click;
using uitest::ControlOf;
using uitest::ScopedRunner;
using uitest::Type;
using varnel::ui::ExchangeDialog;
using varnel::ui::kDialogCancel;
using varnel::ui::kDialogOk;

namespace {

// Drives the two import commands that work by arming a reading mode: a dialog sets the mode, and
// the file opened next is read under it, which disarms it again. Each test installs a runner that
// answers the command's own dialog and queues the file dialog's answer before calling the command,
// since both dialogs come up inside that call. The results are then checked sample by sample
// against signals generated here, along with the messages shown and the state of the mode.
// Cancelling the first dialog does not stop a command; it goes on with the presets.
QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

class ImportCommands : public uitest::ViewFixture {
protected:
    // Opens the file and lets the idle pass publish its record as the active one.
    CVarnelDoc* OpenActive(const std::string& path) {
        CVarnelDoc* document = OpenFile(path);
        // Add Channel looks at the workbench's active record, which is set by the idle pass and
        // not by opening the file.
        app_->workbench().OnIdle();
        EXPECT_EQ(app_->workbench().activeRecord(), &document->record());
        return document;
    }

    // New documents are appended, so the last one is the newest; at least one must be open.
    const CVarnelDoc* Newest() const { return app_->workbench().documents().back().get(); }
};

importfx::Eeg TwoChannelEeg() {
    importfx::Eeg eeg;
    // The first word runs over -5..4 and the second over -32..31. Their different periods and
    // peaks make a mix-up of channels visible in the imported samples, and the expected gain
    // differs for each.
    for (int f = 0; f < 1000; ++f)
        eeg.frames.push_back({static_cast<std::int16_t>(f % 10 - 5), static_cast<std::int16_t>(f % 64 - 32), 1, 2});
    return eeg;
}

TEST_F(ImportCommands, LoadEegImportsTheChosenChannel) {
    const std::string path = importfx::ScratchPath("workbench.eeg");
    importfx::WriteBytes(path, TwoChannelEeg().Bytes());
    struct Case {
        bool cancel;  // Cancel in the channel dialog keeps the preset 1
        const char* channel;
        // The word is the channel's zero-based place in the frame. Each gain is 32767 divided by
        // the channel's largest magnitude, rounded down: 32767 / 32 gives 1023 and 32767 / 5 gives
        // 6553, so the loudest sample comes near full scale without overflowing.
        int word, gain;
    };
    for (const Case c : {Case{false, "2", 1, 1023}, Case{true, "2", 0, 6553}}) {
        ScopedRunner runner([&](ExchangeDialog& dialog) {
            dialog.show();
            EXPECT_EQ(ControlOf<QLineEdit>(dialog, 1000)->text(), "1");
            // Typed in the cancelled case too, to show that the entry is dropped and channel 1 is
            // read.
            Type(ControlOf<QLineEdit>(dialog, 1000), c.channel);
            Click(ControlOf<QPushButton>(dialog, c.cancel ? kDialogCancel : kDialogOk));
            return dialog.result();
        });
        messages_->clear();
        const std::size_t documents = DocumentCount();
        AnswerFileDialog(QString::fromStdString(path));
        app_->onLoadEeg();
        ASSERT_EQ(DocumentCount(), documents + 1);
        const CVarnelDoc* imported = Newest();
        EXPECT_EQ(imported->GetTitle(), "workbench.eeg");
        EXPECT_FALSE(imported->IsModified());
        // The armed channel holds for one read; left set, it would make the next ordinary File
        // Open read its file as EEG.
        EXPECT_EQ(app_->workbench().readModes().eegChannel, 0u);
        ASSERT_EQ(messages_->shown().size(), 1u);
        EXPECT_NE(messages_->shown()[0].find(c.cancel ? "\nCurrent Channel = Fp1" : "\nCurrent Channel = O2"),
                  std::string::npos);
        const CVarnel& record = imported->record();
        EXPECT_EQ(record.wavHeader.sampleRate, 11025u);
        // 1000 frames give one 16-bit sample each, so 2000 bytes.
        ASSERT_EQ(record.wavHeader.dataSize, 2000u);
        const auto frames = TwoChannelEeg().frames;
        for (std::size_t f = 0; f < 1000; ++f)
            ASSERT_EQ(record.pSamples16[f], frames[f][static_cast<std::size_t>(c.word)] * c.gain) << f;
        // The next case, and the check below that a refused channel leaves no document, both count
        // on starting with none open.
        app_->workbench().CloseAllDocuments();
    }

    // A channel beyond the frame is refused with the head and opens nothing.
    {
        ScopedRunner beyond([](ExchangeDialog& dialog) {
            Type(ControlOf<QLineEdit>(dialog, 1000), "5");
            Click(ControlOf<QPushButton>(dialog, kDialogOk));
            return dialog.result();
        });
        messages_->clear();
        AnswerFileDialog(QString::fromStdString(path));
        app_->onLoadEeg();
        EXPECT_TRUE(app_->workbench().documents().empty());
        ASSERT_EQ(messages_->shown().size(), 1u);
        EXPECT_NE(messages_->shown()[0].find("ERROR: Wrong number of channels - too many"), std::string::npos);
    }

    // Cancel in the file dialog leaves the channel armed for the next read.
    ScopedRunner runner([](ExchangeDialog& dialog) { return dialog.result(); });
    // An empty name stands for Cancel. No file is read, so nothing consumes the mode, and the
    // preset 1 is still armed afterwards.
    AnswerFileDialog(QString());
    app_->onLoadEeg();
    EXPECT_EQ(app_->workbench().readModes().eegChannel, 1u);
    EXPECT_TRUE(app_->workbench().documents().empty());
}

TEST_F(ImportCommands, AddChannelMergesTheOpenedFileWithTheActiveSignal) {
    const std::string file = importfx::WriteMono16("added.wav", importfx::Ramp(1000, 7000));
    struct Case {
        bool cropEnd, cancel;
        // Index of the first active sample that is kept. The active signal has 1500 samples and
        // the added one 1000, so cutting to the shorter length keeps 500..1499 in one mode and
        // 0..999 in the other.
        int activeFrom;
    };
    for (const Case c : {Case{true, false, 500}, Case{true, true, 0}, Case{false, false, 0}}) {
        CVarnelDoc* active = OpenActive(importfx::WriteMono16("active.wav", importfx::Ramp(1500, 100)));
        ScopedRunner runner([&](ExchangeDialog& dialog) {
            dialog.show();
            // The default must be back each time: the first case picks the other button, and the
            // second would find it still checked if the choice were remembered.
            EXPECT_TRUE(ControlOf<QRadioButton>(dialog, 1014)->isChecked());
            if (c.cropEnd) Click(ControlOf<QRadioButton>(dialog, 1015));
            Click(ControlOf<QPushButton>(dialog, c.cancel ? kDialogCancel : kDialogOk));
            return dialog.result();
        });
        AnswerFileDialog(QString::fromStdString(file));
        app_->onAddChannel();
        ASSERT_EQ(DocumentCount(), 2u);
        CVarnelDoc* merged = app_->workbench().documents().back().get();
        // Untitled, so that Save asks for a name instead of overwriting the added file.
        EXPECT_TRUE(merged->GetTitle().startsWith("Varnel")) << merged->GetTitle().toStdString();
        EXPECT_TRUE(merged->GetPathName().isEmpty());
        EXPECT_TRUE(merged->IsModified()) << "the merged document no longer equals its file";
        EXPECT_EQ(merged->record().wavHeader.channels, 2u);
        // 1000 frames of two 16-bit channels make 4000 bytes.
        ASSERT_EQ(merged->record().wavHeader.dataSize, 4000u);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(merged->record().pSamples16[2 * i], 7000 + i);
            // The added file becomes the first channel and the active signal the second. With
            // activeFrom 500 the second channel runs from 600 to 1599, the end of the active ramp.
            ASSERT_EQ(merged->record().pSamples16[2 * i + 1], 100 + c.activeFrom + i);
        }
        EXPECT_EQ(app_->workbench().readModes().addChannelMode, 0u);
        EXPECT_FALSE(active->IsModified());
        EXPECT_EQ(active->record().wavHeader.channels, 1u);
        EXPECT_EQ(active->record().wavHeader.dataSize, 3000u);
        if (c.cropEnd && !c.cancel) {
            // Save asks for a name; the added file keeps its bytes.
            const QString addedPath = QString::fromStdString(file);
            const QString savedPath = QFileInfo(addedPath).absolutePath() + QStringLiteral("/merged.wav");
            // Read before saving, so that the comparison would notice a save that went to the
            // added file.
            const QByteArray addedBytes = Contents(addedPath);
            AnswerFileDialog(savedPath);
            EXPECT_TRUE(merged->DoFileSave());
            EXPECT_EQ(Contents(addedPath), addedBytes);
            EXPECT_EQ(merged->GetPathName(), savedPath);
            // A 44-byte header followed by the 4000 bytes of samples.
            EXPECT_EQ(Contents(savedPath).size(), 44 + 4000);
        }
        app_->workbench().CloseAllDocuments();
    }
}

TEST_F(ImportCommands, AddChannelNeedsAMonoActiveSignal) {
    int dialogs = 0;
    ScopedRunner runner([&](ExchangeDialog& dialog) {
        ++dialogs;
        return dialog.result();
    });
    EXPECT_EQ(app_->workbench().activeRecord(), nullptr);
    app_->onAddChannel();  // nothing active at all

    const std::string stereo = importfx::ScratchPath("active-stereo.wav");
    importfx::WriteBytes(stereo, importfx::WavBytes(2, 16, 11025, importfx::Words(importfx::Ramp(20, 0))));
    OpenActive(stereo);
    app_->onAddChannel();

    // A missing record and a stereo one get the same refusal, and it comes before the dialog, so
    // the mode is never armed.
    EXPECT_EQ(messages_->shown(), (std::vector<std::string>{"Only for 1 channel!", "Only for 1 channel!"}));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(app_->workbench().readModes().addChannelMode, 0u);
    EXPECT_EQ(DocumentCount(), 1u);
}

}  // namespace
