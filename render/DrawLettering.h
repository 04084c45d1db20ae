#pragma once
// Lines of text on a drawing, for the labels and the title of a picture with axes: a
// raster gets them in a 5 x 7 pixel font, an SVG picture as text elements.
#include <string>

namespace varnel {

class Surface;

enum class Anchor { Start, Middle, End };

class Lettering {
public:
    virtual ~Lettering() = default;
    // A line whose baseline starts, centres or ends (anchor) at (x, y).
    virtual void text(int x, int y, const std::string& line, Anchor anchor) = 0;
};

// Characters are 6 pixels apart (5 of glyph, 1 of space) and stand 7 pixels high on
// the baseline; bytes outside printable ASCII are drawn as '?'.
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kGlyphHeight = 7;

// Sets the glyphs' pixels black on the surface.
class PixelLettering final : public Lettering {
public:
    explicit PixelLettering(Surface& surface) : surface_(surface) {}
    void text(int x, int y, const std::string& line, Anchor anchor) override;

private:
    Surface& surface_;
};

}  // namespace varnel
