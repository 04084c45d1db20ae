/*
 * Checks GaussRadius and GaussValue against each other and against fixed radii.
 */
#include <gtest/gtest.h>

#include "dsp/Gauss.h"

namespace {

TEST(Gauss, RadiusAndValueAreInverse) {
    for (double x : {1.0, 0.5, 1e-4, 1e-10, 1e-100, 1e-256}) {
        EXPECT_NEAR(varnel::GaussValue(varnel::GaussRadius(x)) / x, 1.0, 1e-12) << x;
    }
    EXPECT_EQ(varnel::GaussRadius(1.0), 0.0);
    EXPECT_EQ(varnel::GaussValue(0.0), 1.0);
}

TEST(Gauss, RadiiTheKernelsAreBuiltFrom) {
    EXPECT_NEAR(varnel::GaussRadius(1e-10), 6.786140424415112, 1e-14);
    EXPECT_NEAR(varnel::GaussRadius(1e-4), 4.291932052578694, 1e-14);
    EXPECT_NEAR(varnel::GaussRadius(1e-256), 34.335456420629555, 1e-13);
    // The radius grows with the square root of the logarithm: 256 / 4 = 64, so 1e-256 lies 8 times
    // as far out as 1e-4.
    EXPECT_NEAR(varnel::GaussRadius(1e-256) * 0.125, varnel::GaussRadius(1e-4), 1e-14);
}

}  // namespace
