// Save As with the wave filter adds ".wav" to a name typed without one. A file of the
// completed name that exists already is replaced only when the user agrees to it.
#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "app/CommandIds.h"
#include "ui/FileDialogRunner.h"

#include "AppTestSupport.h"

using namespace apptest;

namespace {
using SaveAsTest = AppFixture;

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Drives one Save As: types `name` (a file name in the proposed folder) into the file
// dialog and accepts, at once and without showing it; the dialog's question before
// replacing a file is answered with `replace` as soon as it runs; a dialog that has not
// accepted after that is cancelled.
struct SaveAsDriver {
    bool typed = false;
    bool asked = false;

    bool Run(CVarnelDoc& doc, const QString& name, QMessageBox::StandardButton replace) {
        const varnel::ui::FileDialogRunner previous = varnel::ui::SetFileDialogRunner([&](QFileDialog& dialog) {
            if (!dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) return QString();
            typed = true;
            dialog.selectFile(name);
            // The question, if the dialog asks one, is the first thing its own event
            // loop runs.
            QTimer::singleShot(0, &dialog, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->button(replace)->click();
                }
            });
            static_cast<QDialog&>(dialog).accept();
            if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
                dialog.reject();
                return QString();
            }
            return dialog.selectedFiles().front();
        });
        const bool saved = doc.DoSaveAs();
        varnel::ui::SetFileDialogRunner(previous);
        return saved;
    }
};

}  // namespace

TEST_F(SaveAsTest, ANameWithoutSuffixDoesNotSilentlyReplaceTheWaveFileOfThatName) {
    const QString kept = Write("take.wav", WavBytes(1, 16, 8000, Pcm16({7, 7, 7})));
    const QByteArray before = Contents(kept);
    const QString source = Write("source.wav", WavBytes(1, 16, 11025, Pcm16({1, 2, 3, 4, 5, 6})));
    Start({source});
    CVarnelDoc* doc = active();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();

    SaveAsDriver refuse;
    EXPECT_FALSE(refuse.Run(*doc, QStringLiteral("take"), QMessageBox::No));
    ASSERT_TRUE(refuse.typed);
    EXPECT_TRUE(refuse.asked);
    EXPECT_EQ(Contents(kept), before);
    EXPECT_TRUE(doc->IsModified());

    SaveAsDriver agree;
    EXPECT_TRUE(agree.Run(*doc, QStringLiteral("take"), QMessageBox::Yes));
    EXPECT_TRUE(agree.asked);
    EXPECT_EQ(Contents(kept), Contents(source));
    EXPECT_EQ(doc->GetTitle(), "take.wav");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SaveAsTest, ANewNameWithoutSuffixIsSavedAsAWaveFileWithoutQuestion) {
    const QString source = Write("source.wav", WavBytes(1, 16, 11025, Pcm16({1, 2, 3, 4, 5, 6})));
    Start({source});
    CVarnelDoc* doc = active();
    ASSERT_NE(doc, nullptr);
    SaveAsDriver driver;
    EXPECT_TRUE(driver.Run(*doc, QStringLiteral("fresh"), QMessageBox::No));
    EXPECT_FALSE(driver.asked);
    EXPECT_EQ(Contents(dir_.filePath("fresh.wav")), Contents(source));
    EXPECT_EQ(doc->GetTitle(), "fresh.wav");
}
