#pragma once
// An SVG picture's polylines and points replayed on a raster with the surface calls
// they stand for (its text elements are left out), after checking that it is
// well-formed XML.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/RasterSurface.h"
#include "support/XmlCheck.h"

namespace testfx {

// The SVG's lines and points drawn on a raster with the surface calls they stand for.
inline std::vector<std::uint8_t> Replay(const std::string& svg, int width, int height) {
    varnel::RasterSurface raster(width, height);
    const std::string problem = testfx::XmlProblem(svg, [&](const std::string& name, const auto& attributes) {
        if (name == "polyline") {
            std::istringstream points(attributes.at("points"));
            int x, y, n = 0;
            char comma;
            while (points >> x >> comma >> y) {
                if (n++ == 0)
                    raster.moveTo(x, y);
                else
                    raster.lineTo(x, y);
            }
        } else if (name == "path") {
            std::istringstream d(attributes.at("d"));
            char m;
            int x, y;
            char comma;
            std::string rest(8, ' ');
            while (d >> m >> x >> comma >> y && d.read(rest.data(), 8)) {
                EXPECT_EQ(m, 'M');
                EXPECT_EQ(rest, "h1v1h-1z");
                raster.setPixel(x, y, varnel::Rgb{});
            }
        }
    });
    EXPECT_EQ(problem, "");
    return raster.rgb();
}


}  // namespace testfx
