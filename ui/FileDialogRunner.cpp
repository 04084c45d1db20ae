#include "ui/FileDialogRunner.h"

#include <QFileDialog>
#include <utility>

namespace varnel::ui {

namespace {

FileDialogRunner& Runner() {
    static FileDialogRunner runner;
    return runner;
}

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }

QString RunFileDialog(QFileDialog& dialog) {
    // A copy: the runner may install another one while it runs.
    if (const FileDialogRunner runner = Runner()) return runner(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace varnel::ui
