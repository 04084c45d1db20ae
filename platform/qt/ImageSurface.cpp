/*
 * Paints on a QImage that the caller owns and must keep alive. moveTo and lineTo share a pen
 * position, and each pixel of a line goes through setPixel and its bounds check.
 */
#include "platform/qt/ImageSurface.h"

#include "platform/LineWalk.h"

namespace varnel {

void ImageSurface::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void ImageSurface::lineTo(int x, int y) {
    WalkLine(x_, y_, x, y, image_.width(), image_.height(), [this](int px, int py) { setPixel(px, py, Rgb{}); });
    // The pen moves on even when the point lies outside the image.
    x_ = x;
    y_ = y;
}

void ImageSurface::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    image_.setPixel(x, y, qRgb(colour.r, colour.g, colour.b));
}

Rgb ImageSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return Rgb{255, 255, 255};
    const QRgb value = image_.pixel(x, y);
    return Rgb{static_cast<std::uint8_t>(qRed(value)), static_cast<std::uint8_t>(qGreen(value)),
               static_cast<std::uint8_t>(qBlue(value))};
}

}  // namespace varnel
