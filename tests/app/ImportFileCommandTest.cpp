// File > Import... on a real workbench: the file dialog, the channel dialog for three
// or more channels and for EEG, the new untitled modified document, failures that
// open nothing, and File Open's refusals that point to Import.
#include <QComboBox>
#include <QPushButton>

#include "io/ImportFileFixtures.h"
#include "io/ImportText.h"
#include "app/ImportChannelDialog.h"
#include "ui/WorkbenchFixture.h"

using uitest::AnswerFileDialog;
using uitest::Click;
using uitest::ControlOf;
using uitest::ScopedRunner;
using varnel::ui::ExchangeDialog;
using varnel::ui::kDialogCancel;
using varnel::ui::kDialogOk;

namespace {

// Runs the import command from the file dialog to the finished document and compares what the
// document holds with the same file imported directly through the library. The fixture queues the
// file's name, then answers the channel dialog through a callback and counts how often it
// appeared, so a test can also prove that it did not. Input files are written by the tests
// themselves with known samples. The last test turns to the ordinary open path and checks when its
// refusal mentions the import command.
constexpr int kList = 1100;

// The workbench's records and the test's own dither with the tests' fixed seed, so
// that the workbench's import and the test's give the same samples (by the clock, two
// imports a second apart would differ).
class ImportFile : public uitest::ViewFixture {
protected:
    // Runs File > Import... on the file; the channel dialog, if it comes, is answered
    // by `answer` (which returns the dialog's result).
    void Import(const std::string& path, std::function<int(ExchangeDialog&)> answer = nullptr) {
        // Counts for one import only, so a test can run several and check each by itself.
        dialogs_ = 0;
        ScopedRunner runner([&](ExchangeDialog& dialog) {
            ++dialogs_;
            dialog.show();
            EXPECT_EQ(dialog.windowTitle(), "Import");
            // With no callback given, an unexpected dialog is cancelled instead of waiting for
            // input, and the test then fails on its count or on the missing document.
            return answer ? answer(dialog) : kDialogCancel;
        });
        // Has to be queued first, because onImport asks for the file before it returns.
        AnswerFileDialog(QString::fromStdString(path));
        app_->onImport();
    }
    // Picks the list's item and clicks OK.
    static std::function<int(ExchangeDialog&)> Pick(int index, QStringList* items = nullptr) {
        // The callback runs later, inside Import, so the index is copied; the list behind the
        // pointer must outlive that call.
        return [index, items](ExchangeDialog& dialog) {
            auto* list = ControlOf<QComboBox>(dialog, kList);
            if (items)
                for (int i = 0; i < list->count(); ++i) items->append(list->itemText(i));
            list->setCurrentIndex(index);
            Click(ControlOf<QPushButton>(dialog, kDialogOk));
            return dialog.result();
        };
    }
    const CVarnelDoc* Newest() const { return app_->workbench().documents().back().get(); }

    int dialogs_ = 0;
};

std::vector<int> Samples(const CVarnel& record) { return iofx::Samples(record); }

std::string FourChannels() {
    const std::string path = testfx::TestScratchPath("four.wav");
    std::vector<int> samples;
    iofx::Values values(3);
    // 500 frames of four interleaved channels. They are stored with 24 bits, so bringing them down
    // to the record's 16 bits involves the dither, and the comparison with a direct import depends
    // on the shared seed.
    for (int i = 0; i < 4 * 500; ++i) samples.push_back(values.next());
    iofx::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 4, 32000, samples);
    return path;
}

}  // namespace

TEST_F(ImportFile, ThreeOrMoreChannelsAskForAChannelOrTheMix) {
    const std::string path = FourChannels();
    const struct {
        // List positions count from 0 and channels from 1, so position 2 is channel 3. The mix
        // follows the four channels, at position 4.
        int index;
        varnel::io::ImportChoice choice;
    } cases[] = {{2, [] { varnel::io::ImportChoice c; c.channel = 3; return c; }()},
                 {4, [] { varnel::io::ImportChoice c; c.mix = true; return c; }()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        QStringList items;
        // The documents of earlier cases stay open, so the check is for one more than before, not
        // for a fixed number.
        const std::size_t before = DocumentCount();
        Import(path, Pick(c.index, &items));
        EXPECT_EQ(dialogs_, 1);
        EXPECT_EQ(items, QStringList({"Channel 1", "Channel 2", "Channel 3", "Channel 4", "Mix of all 4 channels (their mean)"}));
        ASSERT_EQ(DocumentCount(), before + 1);
        const CVarnelDoc* document = Newest();
        EXPECT_TRUE(document->GetTitle().startsWith("Varnel")) << document->GetTitle().toStdString();
        EXPECT_TRUE(document->GetPathName().isEmpty());
        EXPECT_TRUE(document->IsModified());
        EXPECT_EQ(document->record().wavHeader.channels, 1);
        EXPECT_EQ(document->record().wavHeader.sampleRate, 32000u);
        CVarnel expected;
        // A second, independent import of the same file with the choice set directly, so the test
        // covers that the dialog's position reaches the importer as the right choice.
        iofx::Import(path, c.choice, expected);  // with the same seed as the workbench's
        EXPECT_EQ(Samples(document->record()), Samples(expected));
        EXPECT_TRUE(messages_->shown().empty());
    }
}

TEST_F(ImportFile, EegSignalsArePickedByLabelAndTheScaleIsShown) {
    const std::string path = testfx::TestScratchPath("rec.edf");
    // Each entry gives label, samples per second, digital range, physical range, unit and samples.
    // 256 samples at 128 per second and 128 at 64 both last two seconds, so the signals span the
    // same time at different rates.
    iofx::WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS,
                   {{"Fp1", 128, -32768, 32767, -3200, 3200, "uV", std::vector<int>(256, 12)},
                    {"ECG", 64, -1000, 1000, -5, 5, "mV", std::vector<int>(128, -7)}});
    QStringList items;
    Import(path, Pick(1, &items));
    EXPECT_EQ(items, QStringList({"1: Fp1 (128 samples/s, uV)", "2: ECG (64 samples/s, mV)"}));
    const CVarnelDoc* document = Newest();
    EXPECT_EQ(document->record().wavHeader.sampleRate, 64u);
    // The stored digital values arrive unscaled; the conversion to millivolts is only reported in
    // the message.
    EXPECT_EQ(Samples(document->record()), std::vector<int>(128, -7));
    ASSERT_EQ(messages_->shown().size(), 1u);
    // The scale is the physical range over the digital one: 10 mV / 2000 steps = 0.005 mV. The
    // offset is 0 because -1000 x 0.005 already gives the physical minimum of -5, so a sample of
    // -7 stands for -0.035 mV.
    EXPECT_EQ(messages_->shown()[0], "Physical scale: 0.005 mV per LSB, offset 0 mV (physical = sample x scale + offset)");
}

TEST_F(ImportFile, MonoAndStereoOpenWithoutADialog) {
    const std::string path = testfx::TestScratchPath("stereo.flac");
    // The values are 32-bit with the 16-bit sample in the upper half, so 1 << 16 is stored as 1
    // and -(2 << 16) as -2. Four values make two stereo frames.
    iofx::WriteSound(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, {1 << 16, -(2 << 16), 3 << 16, 4 << 16});
    Import(path);
    EXPECT_EQ(dialogs_, 0);
    EXPECT_EQ(Newest()->record().wavHeader.channels, 2);
    EXPECT_EQ(Samples(Newest()->record()), (std::vector<int>{1, -2, 3, 4}));
}

TEST_F(ImportFile, CancelAndFailuresOpenNothing) {
    const std::string text = testfx::TestScratchPath("notes.txt");
    testfx::WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    const std::size_t before = DocumentCount();
    // Four channels are needed here, as a mono or stereo file would open without reaching the
    // dialog.
    Import(FourChannels(), [](ExchangeDialog& dialog) {
        Click(ControlOf<QPushButton>(dialog, kDialogCancel));
        return dialog.result();
    });
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(messages_->shown().empty());

    Import(text);
    EXPECT_EQ(DocumentCount(), before);
    ASSERT_EQ(messages_->shown().size(), 1u);
    // A search from the end limited to position 0 finds the text only at the very start, so the
    // message must begin with the full path; the reason after it is left open.
    EXPECT_EQ(messages_->shown()[0].rfind(text + ": cannot be imported: ", 0), 0u) << messages_->shown()[0];

    messages_->clear();
    // This time the file dialog itself is cancelled, which must be as silent as cancelling the
    // channel dialog.
    AnswerFileDialog(QString());
    app_->onImport();
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(messages_->shown().empty());
}

// File > Open (and Load EEG) keep their refusal; the box adds Import only for a file
// that Import reads.
TEST_F(ImportFile, OpenRefusalsOfImportableFilesNameImport) {
    const std::string flac = testfx::TestScratchPath("song.flac");
    iofx::WriteSound(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, std::vector<int>(100, 1 << 16));
    // A proper RIFF file that passes the format check and is refused only for its sample size, so
    // the hint is tested on a second kind of refusal.
    const std::string wav24 = testfx::TestScratchPath("deep.wav");
    iofx::WriteSound(wav24, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 8000, std::vector<int>(100, 1 << 16));
    const std::string text = testfx::TestScratchPath("notes.txt");
    testfx::WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    const std::string hint = "\nUse File > Import... to open this file.";
    const struct {
        std::string path;
        std::string box;
    } cases[] = {{flac, "Not a RIFF format in Wav File!" + hint},
                 {wav24, "Not 8 or 16 bits per sample in Wav File! (24 bits)" + hint},
                 {text, "Not a RIFF format in Wav File!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        messages_->clear();
        const std::size_t before = DocumentCount();
        EXPECT_EQ(app_->workbench().OpenDocumentFile(QString::fromStdString(c.path)), nullptr);
        EXPECT_EQ(DocumentCount(), before);
        ASSERT_EQ(messages_->shown().size(), 1u);
        EXPECT_EQ(messages_->shown()[0], c.box);
    }

    // Load EEG misreads an EDF header as its own format.
    const std::string edf = testfx::TestScratchPath("rec.edf");
    iofx::WriteEdf(edf, EDFLIB_FILETYPE_EDFPLUS, {{"Fp1", 4, -100, 100, -1, 1, "uV", {1, 2, 3, 4}}});
    messages_->clear();
    // Arms the reading mode directly, as the Load EEG dialog would, so that the next open takes
    // the file for EEG.
    app_->workbench().readModes().eegChannel = 1;
    EXPECT_EQ(app_->workbench().OpenDocumentFile(QString::fromStdString(edf)), nullptr);
    ASSERT_EQ(messages_->shown().size(), 1u);
    const std::string& box = messages_->shown()[0];
    // Only the ending and one phrase are compared, since the box also holds other text around the
    // refusal.
    EXPECT_EQ(box.substr(box.size() - hint.size()), hint);
    EXPECT_NE(box.find("Wrong number of channels - too many!!!!!!!!!!!!!!\n"), std::string::npos) << box;
}
