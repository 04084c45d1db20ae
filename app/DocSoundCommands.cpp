// The document's Record and Play commands. The view's idle-time update of Record
// (CVarnelView::OnUpdateRecord) shows the recording state as the check mark of the
// Record menu item and toolbar button.
#include "app/CVarnelDoc.h"

void CVarnelDoc::onRecord() {
    recordPending = 1;
    record.RecordSignal(recording);
    recording = 1 - recording;
}

void CVarnelDoc::onPlay() { record.TogglePlay(); }
