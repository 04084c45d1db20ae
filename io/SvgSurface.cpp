/*
 * Builds an SVG drawing as text while the drawing calls come in. Lines, pixels, texts and images
 * each collect in a string of their own, already as markup, and document() joins these strings in
 * a fixed order, so what covers what depends on the kind of element, not on the order of the
 * calls. moveTo and lineTo share the current point and one polyline in progress, which joins the
 * finished lines at the next moveTo or document() call.
 */
#include "io/SvgSurface.h"

#include <cstdio>

#include "platform/SafeOutput.h"

namespace varnel::io {

namespace {

// Packs x into the high 32 bits and y into the low 32: (1, 2) gives 0x0000000100000002. Going
// through uint32_t keeps a negative y from spreading its sign bits over x.
std::uint64_t Key(int x, int y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
}

void Append(std::string& out, int x, int y) {
    out += std::to_string(x);
    out += ',';
    out += std::to_string(y);
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // XML 1.0 has no place for the other control characters.
                out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out;
}

}  // namespace

SvgSurface::SvgSurface(int width, int height) : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}

void SvgSurface::endPolyline() {
    // A space separates points, so finding one means the polyline has at least two.
    if (open_ && polyline_.find(' ') != std::string::npos) {
        lines_ += "<polyline points=\"";
        lines_ += polyline_;
        lines_ += "\"/>\n";
    }
    open_ = false;
    polyline_.clear();
}

void SvgSurface::moveTo(int x, int y) {
    endPolyline();
    x_ = x;
    y_ = y;
}

void SvgSurface::lineTo(int x, int y) {
    // The start point is written only when a line follows: moveTo(2,3), lineTo(5,3), lineTo(5,7)
    // gives "2,3 5,3 5,7".
    if (!open_) {
        open_ = true;
        Append(polyline_, x_, y_);
    }
    polyline_ += ' ';
    Append(polyline_, x, y);
    x_ = x;
    y_ = y;
}

void SvgSurface::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (colour != Rgb{}) return;  // the drawing sets black pixels only; others stay background
    // The set keeps a pixel painted twice from adding a second square to the path. Pixel (4, 2)
    // adds "M4,2h1v1h-1z".
    if (!set_.insert(Key(x, y)).second) return;
    points_ += 'M';
    Append(points_, x, y);
    points_ += "h1v1h-1z";
}

Rgb SvgSurface::pixel(int x, int y) const {
    return set_.count(Key(x, y)) ? Rgb{} : Rgb{255, 255, 255};
}

void SvgSurface::text(int x, int y, const std::string& line, Anchor anchor) {
    const char* name = anchor == Anchor::Start ? "start" : anchor == Anchor::End ? "end" : "middle";
    // The line is escaped here because document() pastes texts_ in as it stands.
    texts_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" text-anchor=\"" + name +
              "\">" + Escaped(line) + "</text>\n";
}

std::string SvgSurface::document() const {
    // Closing the polyline changes members although the method is const. The current point stays,
    // so a later lineTo starts a new polyline from there.
    SvgSurface& self = const_cast<SvgSurface&>(*this);
    self.endPolyline();
    const std::string w = std::to_string(width_), h = std::to_string(height_);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"white\"/>\n";
    out += images_;
    // Only the lines are shifted by half a pixel; the squares of points_ already cover whole
    // pixels.
    out += "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" transform=\"translate(0.5 0.5)\">\n" + lines_ + "</g>\n";
    if (!points_.empty()) out += "<path fill=\"black\" d=\"" + points_ + "\"/>\n";
    if (!texts_.empty())
        out += "<g font-family=\"DejaVu Sans Mono, monospace\" font-size=\"10\" fill=\"black\">\n" + texts_ + "</g>\n";
    out += "</svg>\n";
    return out;
}

void SvgSurface::image(int x, int y, int width, int height, const std::vector<std::uint8_t>& png) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string data;
    data.reserve((png.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < png.size(); i += 3) {
        const std::uint32_t rest = static_cast<std::uint32_t>(png.size() - i);
        // Base64: three bytes make 24 bits, written as four 6-bit digits. Missing bytes count as
        // zero and their digits become '=', so a single byte 0x4D gives "TQ==".
        const std::uint32_t v = std::uint32_t{png[i]} << 16 | (rest > 1 ? std::uint32_t{png[i + 1]} << 8 : 0) |
                                (rest > 2 ? png[i + 2] : 0);
        data += kDigits[v >> 18 & 63];
        data += kDigits[v >> 12 & 63];
        data += rest > 1 ? kDigits[v >> 6 & 63] : '=';
        data += rest > 2 ? kDigits[v & 63] : '=';
    }
    images_ += "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) +
               "\" image-rendering=\"pixelated\" href=\"data:image/png;base64," + data + "\"/>\n";
}

void SvgSurface::write(const std::string& path) const {
    const std::string text = document();
    SaveBytes(path, text.data(), text.size(), "Failed to write " + path);
}

}  // namespace varnel::io
