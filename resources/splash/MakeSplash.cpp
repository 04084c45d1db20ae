// make-splash OUT.png: draws the start-up picture with the workbench's own engine. A
// test signal (a few tones and a sweep) is analysed into a maxima tree for the left
// panel and smoothed at a series of levels for the stack of traces in the right
// panel; a raised caption box carries the name and version.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "core/Varnel.h"
#include "platform/qt/ImageSurface.h"
#include "resources/PictureSignal.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 317;
// Draws the record into a panel image of the given size, black on white.
QImage Picture(CVarnel& record, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    varnel::ImageSurface surface(image);
    record.Draw(surface, 0, 0, width, height);
    return image;
}

void Bevel(QPainter& p, const QRect& r, bool raised) {
    const QColor light(255, 255, 255), dark(128, 128, 128);
    p.setPen(raised ? light : dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? dark : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-splash OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pictures::FixDitherSeed();

    CVarnel signal;
    pictures::FillSignal(signal);
    const QRect left(12, 12, 242, 293), right(266, 12, 242, 293);

    signal.MaximaTree(0, pictures::kSamples, 1, 192, false, false, varnel::TREE_MAXIMA);
    CVarnel tree;
    tree.AdoptResult(signal.pvdData);
    signal.pvdData.release();
    const QImage treePicture = Picture(tree, left.width() - 4, left.height() - 4);

    QImage splash(kWidth, kHeight, QImage::Format_RGB888);
    splash.fill(QColor(192, 192, 192));
    QPainter p(&splash);
    Bevel(p, splash.rect().adjusted(0, 0, -1, -1), true);
    Bevel(p, splash.rect().adjusted(4, 4, -5, -5), false);
    for (const QRect& panel : {left, right}) {
        p.fillRect(panel, Qt::white);
        Bevel(p, panel.adjusted(-1, -1, 0, 0), false);
    }
    p.drawImage(left.topLeft() + QPoint(2, 2), treePicture);

    // Right panel: the signal smoothed at rising levels, one trace per strip.
    const int traces = 9;
    const int strip = (right.height() - 4) / traces;
    for (int i = 0; i < traces; ++i) {
        std::uint32_t c1 = 0, c2 = 0;
        signal.SmoothLevel(0.05 + 0.1 * i, &c1, &c2, 0);
        CVarnel smoothed;
        smoothed.AdoptResult(signal.pvdData);
        signal.pvdData.release();
        QImage trace = Picture(smoothed, right.width() - 4, strip);
        p.drawImage(right.left() + 2, right.top() + 2 + i * strip, trace);
    }

    // The raised caption box.
    const QRect caption(150, 214, 220, 78);
    p.fillRect(caption, QColor(192, 192, 192));
    Bevel(p, caption, true);
    Bevel(p, caption.adjusted(1, 1, -1, -1), true);
    QFont name(QStringLiteral("Serif"));
    name.setPixelSize(34);
    name.setBold(true);
    name.setItalic(true);
    p.setFont(name);
    p.setPen(QColor(0, 0, 128));
    p.drawText(caption.adjusted(0, 4, 0, -26), Qt::AlignCenter, QStringLiteral("Varnel"));
    QFont version(QStringLiteral("Sans"));
    version.setPixelSize(13);
    p.setFont(version);
    p.setPen(Qt::black);
    p.drawText(caption.adjusted(0, 50, 0, -6), Qt::AlignCenter, QStringLiteral("Version 1.0"));
    p.end();

    if (!splash.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make-splash: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
