// TEMPORARY: handlers not yet built. Each line goes when its handler is defined in its
// own file; this file goes when the list is empty.
#include <QAction>
#include <QMouseEvent>

#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "ui/CVarnelView.h"

void CVarnelView::OnUpdateRecord(QAction*) {}
void CVarnelDoc::onRecord() {}
void CVarnelDoc::onPlay() {}
