// File > Import...: any sound file libsndfile reads, or one signal of an EDF/EDF+/BDF
// recording, opens as a new untitled document, marked modified since no file holds
// it yet. A file of three or more channels, and every EEG recording, first asks
// which channel or signal to take. A failure shows its box and opens nothing.
#include "app/ImportFileCommand.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/ImportChannelDialog.h"
#include "io/ImportFile.h"
#include "io/ImportHint.h"
#include "io/ImportText.h"
#include "platform/Boundary.h"
#include "platform/Services.h"
#include "ui/FileDialogRunner.h"

namespace {

constexpr const char* kImportFilters =
    "Sound Files (*.wav *.wave *.flac *.ogg *.oga *.opus *.aif *.aiff *.aifc *.w64 *.rf64 *.caf *.au *.snd *.mp3);;"
    "EEG Recordings, EDF/BDF (*.edf *.bdf);;"
    "All Files (*.*)";
constexpr const char* kImportHint = "Use File > Import... to open this file.";

// What the user should know about the samples: a rounded rate, clipping, the scale.
std::string ReportText(const varnel::io::ImportReport& report) {
    std::string text;
    auto line = [&text](const std::string& more) { text += (text.empty() ? "" : "\n") + more; };
    for (const auto& warning : report.warnings) line(warning);
    if (report.clipped) line(varnel::io::ClippedText(report.clipped));
    if (report.scale) line(*report.scale);
    return text;
}

// What the caption says of the choice: the channel, the mix or the EEG signal taken.
std::string ChoiceText(const varnel::io::ImportLayout& layout, const varnel::io::ImportChoice& choice) {
    if (choice.mix) return "mix";
    if (choice.label) return "signal " + *choice.label;
    if (layout.kind == varnel::io::ImportKind::Eeg) {
        const unsigned index = choice.channel.value_or(1);
        if (index >= 1 && index <= layout.eegSignals.size()) return "signal " + layout.eegSignals[index - 1].label;
    }
    if (choice.channel) return "channel " + std::to_string(*choice.channel);
    return {};
}

}  // namespace

void CVarnelApp::onImport() {
    QFileDialog chooser(mainFrame(), QStringLiteral("Import"), QString(), QString::fromLatin1(kImportFilters));
    chooser.setFileMode(QFileDialog::ExistingFile);
    const QString path = varnel::ui::RunFileDialog(chooser);
    if (path.isEmpty()) return;
    ImportFile(path);
}

void CVarnelApp::ImportFile(const QString& path) {
    const std::string file = QFile::encodeName(path).toStdString();
    varnel::Guarded([&] {
        auto source = varnel::io::OpenImport(file);
        varnel::io::ImportChoice choice;
        const varnel::io::ImportLayout& layout = source->layout();
        if (layout.kind == varnel::io::ImportKind::Eeg || varnel::io::NeedsChoice(layout)) {
            ImportChannelDialog dialog(layout, QFileInfo(path).fileName(), mainFrame());
            if (dialog.Run() != varnel::ui::kDialogOk) return;
            choice = dialog.choice();
        }
        const std::string detail = ChoiceText(layout, choice);
        varnel::io::ImportReport report;
        CVarnelDoc* document = workbench_.OpenUntitled([&](CVarnel& record) {
            report = varnel::io::Import(*source, file, choice, record);
            source.reset();
        });
        // The document names the file it came from and knows its samples' units.
        varnel::ResultOrigin& origin = document->notes.origin;
        origin.command = "Import";
        origin.source = QFileInfo(path).fileName().toStdString();
        origin.sourceFile = QFileInfo(path).absoluteFilePath().toStdString();
        origin.detail = detail;
        origin.sourceRate = document->record().wavHeader.sampleRate;
        if (report.physical)
            origin.physical = varnel::PhysicalUnits{report.physical->perUnit, report.physical->offset,
                                                    report.physical->dimension};
        document->notes.fingerprint = Fingerprint(document->record().pBuffer);
        document->NotesChanged();
        if (const std::string text = ReportText(report); !text.empty()) varnel::messages().ok(text);
    });
}

void ShowOpenFailure(const varnel::Failure& failure, const QString& path) {
    if (!varnel::io::ImportOpensInstead(failure.what(), QFile::encodeName(path).toStdString())) {
        varnel::ShowFailure(failure);
        return;
    }
    varnel::ShowFailure(varnel::Failure(std::string(failure.what()) + "\n" + kImportHint, failure.kind()));
}
