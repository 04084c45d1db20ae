// make-icons DIR: draws the application icon from the workbench's own smoothing. The
// test signal of the start-up picture, smoothed at rising levels, gives one trace per
// band on a rounded blue tile: the multi-level view of a signal that Varnel is about.
// Writes DIR/varnel.svg and DIR/varnel-N.png for each size N; the small sizes keep
// two traces and wider lines so that they stay legible.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "resources/PictureSignal.h"

namespace {

constexpr double kBox = 256;  // the drawing's own units
constexpr int kPoints = 200;
const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Trace {
    std::vector<QPointF> points;
    const char* colour;
};

// The signal smoothed at `level`, as points across band `band` of `bands`.
Trace Smoothed(CVarnel& signal, double level, int band, int bands, const char* colour) {
    std::uint32_t c1 = 0, c2 = 0;
    signal.SmoothLevel(level, &c1, &c2, 0);
    CVarnel smoothed;
    smoothed.AdoptResult(signal.pvdData);
    signal.pvdData.release();
    const auto* samples = reinterpret_cast<const std::int16_t*>(smoothed.pBuffer.data() + varnel::kHeaderSize);
    const std::size_t count = smoothed.wavHeader.dataSize / 2;
    double peak = 1;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(double(samples[i])));
    const double top = 44, height = (212 - top) / bands, centre = top + height * (band + 0.5);
    Trace trace{{}, colour};
    for (int k = 0; k < kPoints; ++k) {
        const std::size_t i = std::min(count - 1, count * std::size_t(k) / (kPoints - 1));
        trace.points.emplace_back(28 + 200.0 * k / (kPoints - 1), centre - samples[i] / peak * height * 0.42);
    }
    return trace;
}

std::vector<Trace> Traces(int count) {
    CVarnel signal;
    pictures::FillSignal(signal);
    const double levels4[] = {0.0, 0.6, 0.75, 0.88}, levels2[] = {0.0, 0.8};
    const char* colours4[] = {"#ffffff", "#cfe3ff", "#9cc6ff", "#ffd166"};
    const char* colours2[] = {"#ffffff", "#ffd166"};
    std::vector<Trace> traces;
    for (int band = 0; band < count; ++band)
        traces.push_back(Smoothed(signal, count == 4 ? levels4[band] : levels2[band], band, count,
                                  count == 4 ? colours4[band] : colours2[band]));
    return traces;
}

constexpr const char* kTile = "#20406e";

bool WriteSvg(const std::string& path, const std::vector<Trace>& traces) {
    std::ofstream svg(path);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"40\" fill=\"" << kTile << "\"/>\n";
    for (const Trace& trace : traces) {
        svg << "<polyline fill=\"none\" stroke=\"" << trace.colour
            << "\" stroke-width=\"6\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        char number[48];
        for (const QPointF& p : trace.points) {
            std::snprintf(number, sizeof number, "%.1f,%.1f ", p.x(), p.y());
            svg << number;
        }
        svg << "\"/>\n";
    }
    svg << "</svg>\n";
    return bool(svg);
}

QImage Png(int size, const std::vector<Trace>& traces) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kBox, size / kBox);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    p.fillPath(tile, QColor(kTile));
    // Lines at least about 1.3 pixels wide at every size.
    const double width = std::max(6.0, 1.3 * kBox / size);
    for (const Trace& trace : traces) {
        p.setPen(QPen(QColor(trace.colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(trace.points.data(), int(trace.points.size()));
    }
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pictures::FixDitherSeed();
    const std::string dir = argv[1];
    const std::vector<Trace> full = Traces(4), small = Traces(2);
    if (!WriteSvg(dir + "/varnel.svg", full)) {
        std::fprintf(stderr, "make-icons: cannot write %s/varnel.svg\n", dir.c_str());
        return 1;
    }
    for (int size : kSizes) {
        const std::string path = dir + "/varnel-" + std::to_string(size) + ".png";
        if (!Png(size, size <= 32 ? small : full).save(QString::fromStdString(path), "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
