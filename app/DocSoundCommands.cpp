// The document's Record and Play commands, and the view's idle-time update of Record,
// which shows the recording state as the check mark of the Record menu item and
// toolbar button (they share one action).
#include <QAction>

#include "app/CVarnelDoc.h"
#include "ui/CVarnelView.h"

void CVarnelDoc::onRecord() {
    recordPending = 1;
    record.RecordSignal(recording);
    recording = 1 - recording;
}

void CVarnelDoc::onPlay() { record.TogglePlay(); }

void CVarnelView::OnUpdateRecord(QAction* recordAction) {
    CVarnelDoc* doc = GetDocument();
    if (!doc) return;
    auto check = [recordAction](bool on) {
        if (recordAction) recordAction->setChecked(on);
    };
    if (doc->recording == 1) {
        check(true);
        // The start was refused ("Rewrite this file?" answered Cancel).
        if (doc->record.rewriteAnswer == 2) {
            check(false);
            doc->recording = 0;
        }
    } else if (doc->recordPending == 1) {
        doc->SetModifiedFlag(true);
        InvalidateView();
        check(false);
        doc->recordPending = 0;
    }
}
