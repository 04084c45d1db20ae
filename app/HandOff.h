#pragma once
// The hand-off of a result from the document whose command produced it to a new
// document, and the globals it shares with the status line (all on the user-interface
// thread, unlocked).
//
//   Idle      g_pendingResult empty, g_resultSource null
//   Creating  g_pendingResult set,   g_resultSource null  (the new document is being made)
//   Pending   g_pendingResult set,   g_resultSource set   (adopted at the next idle pass
//                                                          by a view of another document)
//
// g_activeRecord (core/Globals.h) is the record of the document whose view was updated
// last. No global ever names a closed document, record or frame: closing clears them.
#include "platform/HeapBlock.h"

class CVarnelDoc;
class QStatusBar;

// The result waiting to be adopted (owning; empty when none). Publishing a new result
// while one is pending releases the old one.
extern varnel::HeapBlock g_pendingResult;
// The document whose command produced the pending result; null when none.
extern CVarnelDoc* g_resultSource;
// The signal buffer of g_activeRecord, published by the view's idle update for one
// refresh of the status line, which clears it.
extern varnel::HeapBlock* g_activeBuffer;
// The status bar of the child frame whose status line was refreshed last; long
// operations put their progress bar over its pane 0.
extern QStatusBar* g_statusBar;

namespace varnel {

// Hands the result the last operation left in source's record to a new document: the
// record's pvdData moves into g_pendingResult (an operation without result leaves it
// empty), a new empty document is created and made active, and only then
// g_resultSource = &source. Call it right after running a result-producing operation
// on source's record. Returns the new document.
CVarnelDoc* PublishResult(CVarnelDoc& source);

// Clears every hand-off global that names this document or its record.
void ForgetDocument(const CVarnelDoc& document);
// Clears g_statusBar when it names this status bar.
void ForgetStatusBar(const QStatusBar* bar);

}  // namespace varnel
