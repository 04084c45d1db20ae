#pragma once
// Print and Print Preview of a view: the record draws itself through the view's
// drawing entry onto a picture of the view's client size, which goes onto the page at
// the printer's device resolution (one picture pixel per device pixel).
class CVarnelView;
class QPrinter;

void PrintView(CVarnelView& view);         // 57607: the print dialog, then the page
void PrintPreviewView(CVarnelView& view);  // 57609
// Paints the view's picture on the printer's first page.
void PaintViewOnPrinter(CVarnelView& view, QPrinter& printer);
