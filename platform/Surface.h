#pragma once
// A drawing surface: a current position, a one-pixel solid black pen, and pixels
// that can be set and read. lineTo paints the line from the current position up to,
// but not including, its end point, which becomes the current position.
#include <cstdint>

namespace varnel {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void setPixel(int x, int y, Rgb colour) = 0;
    virtual Rgb pixel(int x, int y) const = 0;
};

}  // namespace varnel
