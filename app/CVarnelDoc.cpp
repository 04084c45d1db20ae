#include "app/CVarnelDoc.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/HandOff.h"
#include "platform/Boundary.h"
#include "core/ChannelMerge.h"
#include "core/DocumentFile.h"
#include "platform/Services.h"
#include "ui/CVarnelView.h"

CVarnelDoc::CVarnelDoc() = default;

CVarnelDoc::~CVarnelDoc() { varnel::ForgetDocument(*this); }

void CVarnelDoc::SetTitle(const QString& title) {
    title_ = title;
    for (CChildFrame* shown : frames()) shown->setWindowTitle(title);
}

void CVarnelDoc::SetModifiedFlag(bool modified) { modified_ = modified; }

void CVarnelDoc::SamplesChanging() { summaries.samplesChanging(); }

void CVarnelDoc::SamplesChanged() {
    summaries.samplesChanging();
    ++generation_;
}

void CVarnelDoc::OnOpenDocument(const QString& path) {
    const std::uint32_t merges = varnel::CompletedChannelMerges();
    SamplesChanging();
    struct Changed {
        CVarnelDoc& doc;
        ~Changed() { doc.SamplesChanged(); }
    } changed{*this};
    history.clear();
    varnel::ReadDocument(record, QFile::encodeName(path).toStdString());
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    // A file read into a merge with the active signal no longer equals the document.
    modified_ = varnel::CompletedChannelMerges() != merges;
}

void CVarnelDoc::OnSaveDocument(const QString& path) {
    varnel::WriteDocument(record, QFile::encodeName(path).toStdString());
    path_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    modified_ = false;
    if (CVarnelApp* app = CVarnelApp::instance()) app->AddToRecentFileList(path_);
}

bool CVarnelDoc::DoFileSave() {
    if (path_.isEmpty()) return DoSaveAs();
    return varnel::Guarded([this] { OnSaveDocument(path_); });
}

bool CVarnelDoc::DoSaveAs() {
    QWidget* parent = CVarnelApp::instance() ? CVarnelApp::instance()->mainFrame() : nullptr;
    QString proposed = path_.isEmpty() ? title_ + QStringLiteral(".wav") : path_;
    const QString filters = QString::fromLatin1(kWaveFilter) + ";;" + QString::fromLatin1(kAllFilesFilter);
    QFileDialog dialog(parent, QStringLiteral("Save As"), proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With the wave filter a name typed without suffix gets ".wav". The dialog adds it
    // itself, so that its question before replacing an existing file is about the name
    // that is written.
    auto suffixFor = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == QString::fromLatin1(kWaveFilter) ? QStringLiteral("wav") : QString());
    };
    suffixFor(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString path = dialog.selectedFiles().front();
    if (path.isEmpty()) return false;
    return varnel::Guarded([&] { OnSaveDocument(path); });
}

bool CVarnelDoc::SaveModified() {
    if (!modified_) return true;
    const std::string question = "Save changes to " + title_.toStdString() + "?";
    switch (varnel::messages().show(question, varnel::Messages::Buttons::YesNoCancel,
                                    varnel::Messages::Icon::Warning)) {
        case varnel::Messages::Answer::Yes: return DoFileSave();
        case varnel::Messages::Answer::No: return true;
        default: return false;
    }
}

void CVarnelDoc::AddView(CVarnelView* view) { views_.push_back(view); }

void CVarnelDoc::RemoveView(CVarnelView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

std::vector<CChildFrame*> CVarnelDoc::frames() const {
    std::vector<CChildFrame*> result;
    for (CVarnelView* view : views_) {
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
