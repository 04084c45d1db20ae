#pragma once
// The application icon and the 16 x 15 toolbar pictures, drawn in code.
#include <QIcon>

class QPainter;

QIcon AppIcon();

// A toolbar picture: draws on a 16 x 15 transparent pixmap.
using IconDrawing = void (*)(QPainter&);
// The toolbar picture drawn by draw (a transparent one for null).
QIcon ToolbarIcon(IconDrawing draw);

// The toolbar pictures, named after their commands.
namespace icons {
void FileNew(QPainter& p);
void Record(QPainter& p);
void FileOpen(QPainter& p);
void LoadEeg(QPainter& p);
void Play(QPainter& p);
void FileSave(QPainter& p);
void FilePrint(QPainter& p);
void EditCut(QPainter& p);
void EditCopy(QPainter& p);
void EditPaste(QPainter& p);
void Fft(QPainter& p);
void Resample2n(QPainter& p);
void Histogram(QPainter& p);
void SmoothLevel(QPainter& p);
void SmoothFft(QPainter& p);
void TreeHistogram(QPainter& p);
void MaximaSkeleton(QPainter& p);
void MaximaTree(QPainter& p);
void FullHistogram(QPainter& p);
void FullTree(QPainter& p);
void Test(QPainter& p);
void AppAbout(QPainter& p);
void WindowTileHorz(QPainter& p);
void WindowTileVert(QPainter& p);
}  // namespace icons
