#include "app/HandOff.h"

#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "core/Globals.h"

varnel::HeapBlock g_pendingResult;
CVarnelDoc* g_resultSource = nullptr;
varnel::HeapBlock* g_activeBuffer = nullptr;
QStatusBar* g_statusBar = nullptr;

namespace varnel {

CVarnelDoc* PublishResult(CVarnelDoc& source) {
    // Creating: the result is pending but has no source yet, so nothing adopts it
    // while the new document comes up. Moving replaces (and releases) an older result
    // that was never adopted.
    g_pendingResult = std::move(source.record.pvdData);
    g_resultSource = nullptr;
    CVarnelDoc* created = CVarnelApp::instance()->OpenDocumentFile();
    g_resultSource = &source;
    return created;
}

void ForgetDocument(const CVarnelDoc& document) {
    if (g_resultSource == &document) g_resultSource = nullptr;
    if (g_activeRecord == &document.record) g_activeRecord = nullptr;
    if (g_activeBuffer == &document.record.pBuffer) g_activeBuffer = nullptr;
}

void ForgetStatusBar(const QStatusBar* bar) {
    if (g_statusBar == bar) g_statusBar = nullptr;
}

}  // namespace varnel
