#include "drawing/shapes.h"

namespace kelvra::drawing {

// 64 bits hold A^2 B^2 for radii up to about 46000 each, more than any picture that fits in memory.
EllipseTest::EllipseTest(int rx, int ry)
    : a2((static_cast<std::int64_t>(rx) + 1) * (rx + 1)),
      b2((static_cast<std::int64_t>(ry) + 1) * (ry + 1)),
      a2b2(a2 * b2) {}

}  // namespace kelvra::drawing
