#pragma once
// A drawing surface over a QImage (32-bit RGB): the view's canvas, and the picture
// printed on paper. Lines are one pixel wide, black, without their end point; pixels
// outside the image are neither painted nor read (they read as white).
#include <QImage>

#include "platform/Surface.h"

namespace varnel {

class ImageSurface final : public Surface {
public:
    explicit ImageSurface(QImage& image) : image_(image) {}
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void setPixel(int x, int y, Rgb colour) override;
    Rgb pixel(int x, int y) const override;

private:
    QImage& image_;
    int x_ = 0, y_ = 0;
};

}  // namespace varnel
