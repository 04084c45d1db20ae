#pragma once
// Print and Print Preview of a view: the record draws itself through the view's
// drawing entry onto a picture of the view's client size, which goes onto the page at
// the printer's device resolution (one picture pixel per device pixel).
class CVarnelView;
class QPrinter;
class QWidget;

// 57607: the print dialog (over parent), then the page.
void PrintView(CVarnelView& view, QPrinter& printer, QWidget* parent);
// 57609
void PrintPreviewView(CVarnelView& view, QPrinter& printer, QWidget* parent);
// Paints the view's picture on the printer's first page.
void PaintViewOnPrinter(CVarnelView& view, QPrinter& printer);
