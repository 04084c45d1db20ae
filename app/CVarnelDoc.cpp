/*
 * Ties a record to a file on disk and to the views that show it. Opening replaces the record
 * within EditSamples(); DoFileSave() and DoSaveAs() both write through OnSaveDocument(). They
 * return whether the file has been written, and SaveModified() passes that on to tell its caller
 * whether it may go ahead. Views are registered from outside, and the frames are found from them,
 * not stored.
 */
#include "app/CVarnelDoc.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/Workbench.h"
#include "core/DocumentFile.h"
#include "platform/Boundary.h"
#include "platform/Services.h"
#include "ui/CVarnelView.h"
#include "ui/FileDialogRunner.h"

CVarnelDoc::CVarnelDoc(Workbench* workbench) : workbench_(workbench) {}

CVarnelDoc::~CVarnelDoc() = default;

void CVarnelDoc::OnOpenDocument(const QString& path, varnel::ReadModes* modes) {
    EditSamples([&](CVarnel& record) {
        bool merged = false;
        history.clear();
        if (modes) {
            // armed lives to the end of this block and so spans the read.
            varnel::ArmedRead armed(record.readModes, *modes);
            varnel::ReadDocument(record, QFile::encodeName(path).toStdString());
            merged = modes->merged;
        } else {
            varnel::ReadDocument(record, QFile::encodeName(path).toStdString());
        }
        path_ = QFileInfo(path).absoluteFilePath();
        SetTitle(QFileInfo(path).fileName());
        // A file read into a merge with the active signal no longer equals the document.
        SetModifiedFlag(merged);
    });
}

void CVarnelDoc::OnSaveDocument(const QString& path) {
    // Writing comes first: if it throws, the path, the title and the modified flag stay as they
    // were and fileUsed is not emitted.
    varnel::WriteDocument(operand(), QFile::encodeName(path).toStdString());
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    SetModifiedFlag(false);
    if (workbench_) emit workbench_->fileUsed(path_);
}

bool CVarnelDoc::DoFileSave() {
    if (path_.isEmpty()) return DoSaveAs();
    return varnel::Guarded([this] { OnSaveDocument(path_); });
}

bool CVarnelDoc::DoSaveAs() {
    QWidget* parent = workbench_ ? workbench_->mainFrame() : nullptr;
    QString proposed = path_.isEmpty() ? GetTitle() + QStringLiteral(".wav") : path_;
    const QString filters = QString::fromLatin1(kWaveFilter) + ";;" + QString::fromLatin1(kAllFilesFilter);
    QFileDialog dialog(parent, QStringLiteral("Save As"), proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With the wave filter a name typed without suffix gets ".wav". The dialog adds it
    // itself, so that its question before replacing an existing file is about the name
    // that is written.
    auto suffixFor = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == QString::fromLatin1(kWaveFilter) ? QStringLiteral("wav") : QString());
    };
    // filterSelected reports only later choices, so the filter shown at the start is handled by a
    // direct call.
    suffixFor(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
    const QString path = varnel::ui::RunFileDialog(dialog);
    if (path.isEmpty()) return false;
    return varnel::Guarded([&] { OnSaveDocument(path); });
}

bool CVarnelDoc::SaveModified() {
    if (!IsModified()) return true;
    const std::string question = "Save changes to " + GetTitle().toStdString() + "?";
    switch (varnel::messages().show(question, varnel::Messages::Buttons::YesNoCancel,
                                    varnel::Messages::Icon::Warning)) {
        // A save that fails or is cancelled in its dialog gives false, the same as Cancel, so the
        // caller does not go on with unsaved changes.
        case varnel::Messages::Answer::Yes: return DoFileSave();
        case varnel::Messages::Answer::No: return true;
        default: return false;
    }
}

void CVarnelDoc::AddView(CVarnelView* view) { views_.push_back(view); }

// A view has to be removed before it is deleted, since frames() follows the stored pointers.
void CVarnelDoc::RemoveView(CVarnelView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

std::vector<CChildFrame*> CVarnelDoc::frames() const {
    std::vector<CChildFrame*> result;
    for (CVarnelView* view : views_) {
        // Climbs through whatever widgets lie between view and frame. A view outside a frame adds
        // nothing, and two views in one frame list it twice.
        for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
            if (auto* frame = qobject_cast<CChildFrame*>(up)) {
                result.push_back(frame);
                break;
            }
        }
    }
    return result;
}

CChildFrame* CVarnelDoc::frame() const {
    auto all = frames();
    return all.empty() ? nullptr : all.front();
}
