#pragma once
// Every file dialog of the workbench runs through RunFileDialog: the caller sets the
// dialog up (caption, folder or proposed name, filters, open or save) and gets the
// chosen file. The default runs the dialog modally; tests install a runner that
// answers at once, so that no test waits on a modal dialog.
#include <QString>
#include <functional>

class QFileDialog;

namespace varnel::ui {

// Answers `dialog` and returns the chosen file, empty when cancelled.
using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;
// Installs `runner` (an empty one restores the modal default); returns the previous one.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);

// Runs `dialog` through the installed runner: the first file chosen, empty when cancelled.
QString RunFileDialog(QFileDialog& dialog);

}  // namespace varnel::ui
