/*
 * Paints the icons with plain QPainter calls on transparent pixmaps. ToolbarIcon runs one drawing
 * from the icons namespace through a function pointer; each drawing first calls start for the
 * black pen and then combines the shared helpers. The helpers change the painter's pen, brush or
 * font and do not restore them, so the order of calls inside a drawing matters. AppIcon reuses the
 * tree helper at double scale.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>


namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

QColor Blue() { return QColor(0, 0, 160); }

void start(QPainter& p) { p.setPen(Qt::black); }

// The outline is one pixel wide and drawn around the size given, so a page covers w + 1 by h + 1
// pixels: FileNew's 9 by 12 at (3, 1) fills columns 3 to 12 and rows 1 to 13.
void page(QPainter& p, int x, int y, int w, int h) {
    p.setBrush(Qt::white);
    p.drawRect(x, y, w, h);
}

// Joins 14 points whose 13 steps span the given number of full periods. The curve is centred
// between top and bottom but not clipped to them: SmoothLevel's amplitude 5 between 1 and 13
// swings around 7, from 2 to 12. The sine is subtracted because y grows downwards, so the first
// swing goes up.
void wave(QPainter& p, double amplitude, double cycles, int top, int bottom) {
    QPainterPath path;
    const double mid = (top + bottom) / 2.0;
    for (int x = 1; x <= 14; ++x) {
        const double y = mid - amplitude * std::sin((x - 1) * cycles * 2 * M_PI / 13.0);
        if (x == 1) path.moveTo(x, y);
        else path.lineTo(x, y);
    }
    // A brush left by an earlier step would fill the area under the open path.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Bars stand on row 13, one pixel wide with a one-pixel gap: height 11 fills rows 3 to 13, and
// seven bars from x0 = 1 take columns 1, 3 and so on to 13. The pen is off so that no outline
// widens them, and it stays off for whatever the caller draws next.
void bars(QPainter& p, const int* heights, int count, int x0, QColor colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) p.drawRect(x0 + i * 2, 14 - heights[i], 1, heights[i]);
}

// A branching tree of midpoint paths: three paths that merge downwards.
void tree(QPainter& p, QColor colour) {
    // The width is in the painter's units, so it grows with the scale AppIcon sets.
    p.setPen(QPen(colour, 1));
    p.drawLine(3, 1, 5, 6);
    p.drawLine(7, 1, 5, 6);
    p.drawLine(5, 6, 8, 13);
    p.drawLine(12, 1, 11, 7);
    p.drawLine(11, 7, 8, 13);
}

void letter(QPainter& p, const QString& text, QRect box) {
    QFont font = p.font();
    // A size in pixels, not points, keeps the letter the same on screens of different resolution.
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

namespace icons {

void FileNew(QPainter& p) {
    start(p);
    page(p, 3, 1, 9, 12);
}

void Record(QPainter& p) {
    start(p);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(3, 2, 10, 10);
}

void FileOpen(QPainter& p) {
    start(p);
    p.setBrush(QColor(230, 200, 80));
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

void LoadEeg(QPainter& p) {
    start(p);
    const QColor blue = Blue();
    p.setPen(blue);
    // The two curves stay apart: this one swings between 1.5 and 5.5, the next between 8.5 and
    // 12.5.
    wave(p, 2.0, 3.0, 1, 6);
    wave(p, 2.0, 2.0, 8, 13);
}

void Play(QPainter& p) {
    start(p);
    p.setBrush(QColor(0, 150, 0));
    const QPoint triangle[3] = {{4, 2}, {12, 7}, {4, 12}};
    p.drawPolygon(triangle, 3);
}

void FileSave(QPainter& p) {
    start(p);
    p.setBrush(QColor(60, 60, 160));
    p.drawRect(1, 1, 13, 12);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
}

void FilePrint(QPainter& p) {
    start(p);
    page(p, 4, 1, 7, 5);
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(1, 6, 13, 6);
}

void EditCut(QPainter& p) {
    start(p);
    p.drawLine(4, 1, 10, 9);
    p.drawLine(11, 1, 5, 9);
    p.drawEllipse(2, 9, 4, 4);
    p.drawEllipse(9, 9, 4, 4);
}

void EditCopy(QPainter& p) {
    start(p);
    page(p, 1, 1, 8, 9);
    // Drawn second, its white fill hides the overlapped corner of the first sheet, which makes it
    // lie in front.
    page(p, 6, 4, 8, 9);
}

void EditPaste(QPainter& p) {
    start(p);
    p.setBrush(QColor(180, 140, 80));
    p.drawRect(1, 2, 10, 11);
    page(p, 6, 5, 8, 9);
}

void Fft(QPainter& p) {
    start(p);
    const QColor blue = Blue();
    const int h[] = {11, 8, 5, 6, 3, 2, 1};
    bars(p, h, 7, 1, blue);
}

void Resample2n(QPainter& p) {
    start(p);
    letter(p, QStringLiteral("2n"), QRect(0, 0, kWidth, kHeight));
}

void Histogram(QPainter& p) {
    start(p);
    const int h[] = {2, 5, 9, 12, 9, 5, 2};
    bars(p, h, 7, 1, Qt::black);
}

void SmoothLevel(QPainter& p) {
    start(p);
    const QColor blue = Blue();
    p.setPen(blue);
    wave(p, 5.0, 1.0, 1, 13);
}

void SmoothFft(QPainter& p) {
    start(p);
    const QColor blue = Blue();
    p.setPen(blue);
    wave(p, 5.0, 1.0, 1, 13);
    // Comes after the wave because letter switches the pen to black.
    letter(p, QStringLiteral("F"), QRect(8, 7, 8, 8));
}

void TreeHistogram(QPainter& p) {
    start(p);
    tree(p, QColor(0, 120, 0));
    const int h[] = {3, 5, 2};
    bars(p, h, 3, 9, Qt::black);
}

void MaximaSkeleton(QPainter& p) {
    start(p);
    p.setPen(Qt::black);
    // Rows 1, 4, 7, 10 and 13 get points whose spacing widens downwards: row 1 has columns 3, 7
    // and 11 (step 4), row 13 only 3 and 10 (step 7).
    for (int r = 1; r < 14; r += 3)
        for (int c = 2 + (r % 2); c < 15; c += 4 + r / 4) p.drawPoint(c, r);
}

void MaximaTree(QPainter& p) {
    start(p);
    tree(p, Qt::black);
}

void FullHistogram(QPainter& p) {
    start(p);
    const int h[] = {4, 8, 12, 7, 10, 3, 1};
    bars(p, h, 7, 1, QColor(0, 120, 0));
}

void FullTree(QPainter& p) {
    start(p);
    const QColor blue = Blue();
    tree(p, blue);
    p.setPen(blue);
    p.drawLine(1, 13, 14, 13);
}

void Test(QPainter& p) {
    start(p);
    const QColor blue = Blue();
    p.setBrush(Qt::white);
    p.drawRect(1, 5, 13, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // With no pen the fill covers exactly columns 2 to 8 and rows 6 to 9, just inside the outline,
    // leaving columns 9 to 13 white.
    p.drawRect(2, 6, 7, 4);
}

void AppAbout(QPainter& p) {
    start(p);
    letter(p, QStringLiteral("?"), QRect(0, 0, kWidth, kHeight));
}

void WindowTileHorz(QPainter& p) {
    start(p);
    page(p, 1, 1, 13, 5);
    // The first page ends at row 6, so row 7 stays clear between the two.
    page(p, 1, 8, 13, 5);
}

void WindowTileVert(QPainter& p) {
    start(p);
    page(p, 1, 1, 5, 12);
    page(p, 8, 1, 5, 12);
}

}  // namespace icons

QIcon ToolbarIcon(IconDrawing draw) {
    QPixmap pixmap(kWidth, kHeight);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (draw) draw(painter);
    // The painter is still in scope, so it must be ended before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon AppIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 240, 230));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(1, 1, 29, 29);
    // Set after the frame, which is in real pixels; the tree's foot at (8, 13) then lands at (16,
    // 26).
    p.scale(2.0, 2.0);
    tree(p, Qt::black);
    p.end();
    return QIcon(pixmap);
}
