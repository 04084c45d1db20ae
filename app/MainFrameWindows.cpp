// The main frame's list of open windows in the Window menu, and files dropped on it.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/Workbench.h"
#include "io/ImportHint.h"
#include "platform/Boundary.h"
#include "platform/Failure.h"

namespace {

QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    return files;
}

}  // namespace

void CMainFrame::ListWindows(QMenu& menu) {
    for (QAction* item : windowItems_) {
        menu.removeAction(item);
        delete item;
    }
    windowItems_.clear();
    const auto frames = mdiArea_->subWindowList();
    if (frames.isEmpty()) return;
    windowItems_.push_back(menu.addSeparator());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QMdiSubWindow* frame = frames[i];
        auto* child = qobject_cast<CChildFrame*>(frame);
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child ? child->caption() : frame->windowTitle()));
        item->setCheckable(true);
        item->setChecked(frame == mdiArea_->activeSubWindow());
        if (child && child->document())
            item->setToolTip(child->document()->GetPathName());
        connect(item, &QAction::triggered, this, [this, shown = QPointer<QMdiSubWindow>(frame)] {
            if (shown) mdiArea_->setActiveSubWindow(shown);
        });
        windowItems_.push_back(item);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // Each file opens as File Open opens it, or through Import when it is a file that
    // Import reads and Open does not; one that fails shows why and the others still
    // open.
    for (const QString& file : files) {
        bool importInstead = false;
        varnel::Guarded([&] {
            app_.workbench().OpenDocumentFile(file, [&](const varnel::Failure& failure) {
                importInstead = varnel::io::ImportOpensInstead(failure.what(), QFile::encodeName(file).toStdString());
                return importInstead;
            });
        });
        if (importInstead) app_.ImportFile(file);
    }
}
