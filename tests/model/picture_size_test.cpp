#include "model/picture_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelvra::model {
namespace {

TEST(PictureSizeLimit, AllowsUpToTheLimitInAnyShapeAndSaysWhyBeyondIt) {
    struct Case {
        std::int64_t width, height;
        const char* problem;  // empty: allowed
    };
    const Case cases[] = {
        {1, 1, ""},
        {8192, 8192, ""},
        {1, std::int64_t{1} << 26, ""},
        {std::int64_t{1} << 26, 1, ""},
        {9999, 6711, ""},  // the largest the sizes window can be given with a width of 9999
        {8193, 8192, "8193 x 8192 is too large: at most 67108864 pixels (8192 x 8192)"},
        {9999, 9999, "9999 x 9999 is too large: at most 67108864 pixels (8192 x 8192)"},
        {1, (std::int64_t{1} << 26) + 1, "1 x 67108865 is too large: at most 67108864 pixels (8192 x 8192)"},
        // Sides whose product would not fit in 64 bits.
        {std::int64_t{1} << 40, std::int64_t{1} << 40,
         "1099511627776 x 1099511627776 is too large: at most 67108864 pixels (8192 x 8192)"},
        {0, 480, "0 x 480 has no pixels"},
        {640, -1, "640 x -1 has no pixels"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        EXPECT_EQ(picture_size_problem(k.width, k.height), k.problem);
    }
}

}  // namespace
}  // namespace kelvra::model
