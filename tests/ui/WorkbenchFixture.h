#pragma once
// A running workbench for the view and command tests: the application with its main
// frame (no splash, settings in Qt's test locations), message boxes collected, and
// helpers that open signal and tree documents from small files.
#include <QFileDialog>
#include <QStandardPaths>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/CChildFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "core/DocumentFile.h"
#include "core/ImportFixtures.h"
#include "core/Varnel.h"
#include "ui/CVarnelView.h"
#include "ui/FileDialogRunner.h"

#include "DialogTestSupport.h"

namespace uitest {

// Answers the next file dialog (File Open, Import, Export) with `path`, or cancels it
// when `path` is empty, at once and without showing it: the dialog checks the choice
// as it would on OK. Later dialogs run as before.
inline void AnswerFileDialog(const QString& path) {
    auto previous = std::make_shared<varnel::ui::FileDialogRunner>();
    *previous = varnel::ui::SetFileDialogRunner([path, previous](QFileDialog& dialog) {
        varnel::ui::SetFileDialogRunner(*previous);
        if (path.isEmpty()) {
            dialog.reject();
            return QString();
        }
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept();  // QFileDialog checks the choice first
        if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().front();
    });
}

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        QStandardPaths::setTestModeEnabled(true);
        app_ = std::make_unique<CVarnelApp>();
        ASSERT_TRUE(app_->InitInstance({QStringLiteral("-Embedding")}));
        messages_ = std::make_unique<CollectedMessages>();
    }
    void TearDown() override {
        messages_.reset();
        app_.reset();
    }

    CVarnelDoc* OpenFile(const std::string& path) {
        CVarnelDoc* document = app_->workbench().OpenDocumentFile(QString::fromStdString(path));
        EXPECT_NE(document, nullptr) << path;
        return document;
    }
    static CVarnelView* ViewOf(CVarnelDoc* document) { return document->views().front(); }
    std::size_t DocumentCount() const { return app_->workbench().documents().size(); }

    // A stereo 16-bit signal with a few slow waves and some wobble, so that its
    // smoothing levels differ from each other.
    static std::string WriteStereoSignal(const std::string& name, std::size_t frames) {
        std::vector<std::int16_t> samples(2 * frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i);
            samples[2 * i] = static_cast<std::int16_t>(9000 * std::sin(t / 37.0) + 3000 * std::sin(t / 5.3) +
                                                       1500 * std::sin(t * 1.7));
            samples[2 * i + 1] = static_cast<std::int16_t>(8000 * std::cos(t / 23.0) + 2500 * std::sin(t / 3.1));
        }
        const std::string path = importfx::ScratchPath(name);
        importfx::WriteBytes(path, importfx::WavBytes(2, 16, 11025, importfx::Words(samples)));
        return path;
    }

    // A tree document file built from the signal file by `build`, as saved by the
    // workbench after adopting the result.
    template <class Build>
    static std::string WriteTree(const std::string& name, const std::string& signal, Build build) {
        CVarnel source;
        varnel::ReadDocument(source, signal);
        build(source);
        CVarnel tree;
        EXPECT_TRUE(tree.AdoptResult(source.pvdData));
        const std::string path = importfx::ScratchPath(name);
        varnel::WriteDocument(tree, path);
        return path;
    }

    static std::vector<std::uint8_t> Bytes(const varnel::HeapBlock& block) {
        return {block.data(), block.data() + block.size()};
    }

    std::unique_ptr<CVarnelApp> app_;
    std::unique_ptr<CollectedMessages> messages_;
};

}  // namespace uitest
