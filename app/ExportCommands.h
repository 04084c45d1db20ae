#pragma once
// File > Export... and File > Export Picture... of the active document and view.
#include <QString>
#include <memory>

#include "io/ExportTable.h"

class CVarnelDoc;
class CVarnelView;
class QWidget;

// Export...: asks for a file (CSV, JSON or NPY, by its extension) and writes the
// document's table. Cancel writes nothing; a failure throws (and writes nothing).
void ExportDocument(CVarnelDoc& document, QWidget* parent);
// Export Picture...: asks for a file and writes the view's drawing as it shows it (its
// size, zoom and envelope) with the frame, rulers and title of varnel-cli render
// --axes, as SVG for an .svg name and as PNG for a .png one.
void ExportPicture(CVarnelView& view, QWidget* parent);

// The table Export... writes: the numbers kept when the document's result was made,
// while its samples are still that result; otherwise the document's own content, its
// tree times from the stretch the notes give.
std::unique_ptr<varnel::io::ExportTable> ExportTableOf(const CVarnelDoc& document);
