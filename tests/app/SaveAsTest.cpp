// Save As with the wave filter adds ".wav" to a name typed without one. A file of the
// completed name that exists already is replaced only when the user agrees to it.
#include <QAbstractButton>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/CommandIds.h"

using namespace apptest;

namespace {
using SaveAsTest = AppFixture;

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Drives one Save As: types `name` (a file name in the proposed folder) into the file dialog and accepts; a replace
// question is answered with `replace`; a dialog still open after that is cancelled.
struct SaveAsDriver {
    bool typed = false;
    bool submitted = false;
    bool asked = false;

    bool Run(CVarnelDoc& doc, const QString& name, QMessageBox::StandardButton replace) {
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = true;
                box->button(replace)->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (submitted) dialog->reject();
                if (typed) return;
                typed = true;
                // Typed and accepted from a call of its own once the dialog has shown
                // its folder (which selects the proposed name): a replace question
                // waits in that call while this timer goes on driving.
                QTimer::singleShot(200, dialog, [this, dialog, name] {
                    submitted = true;
                    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(name);
                    static_cast<QDialog*>(dialog)->accept();
                });
            }
        });
        driver.start(10);
        const bool saved = doc.DoSaveAs();
        driver.stop();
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
