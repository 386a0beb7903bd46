#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/masked_blend.h"

namespace kelvra::display {
namespace {

// Rows shorter than, equal to and longer than one block, with the set flags scattered and at both
// ends; every byte outside the row stays as it was.
TEST(MaskedBlend, WritesExactlyTheFlaggedBytesOfRowsOfAnyLength) {
    for (const int count : {0, 1, 15, 16, 17, 31, 32, 33, 127}) {
        std::vector<std::uint8_t> flags(static_cast<std::size_t>(count)), values(flags.size());
        for (int i = 0; i < count; ++i) {
            const bool set = (i * 7 + 3) % 5 == 0 || i == 0 || i == count - 1;
            flags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(set ? 1 + i % 3 : 0);
            values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(100 + i);
        }
        std::vector<std::uint8_t> copied(flags.size() + 2, 7), filled(flags.size() + 2, 7);
        copy_where_set(copied.data() + 1, values.data(), flags.data(), count);
        fill_where_set(filled.data() + 1, 9, flags.data(), count);
        EXPECT_EQ(copied.front(), 7);
        EXPECT_EQ(copied.back(), 7);
        EXPECT_EQ(filled.back(), 7);
        for (int i = 0; i < count; ++i) {
            const bool set = flags[static_cast<std::size_t>(i)] != 0;
            EXPECT_EQ(copied[static_cast<std::size_t>(i + 1)], set ? 100 + i : 7) << count << " at " << i;
            EXPECT_EQ(filled[static_cast<std::size_t>(i + 1)], set ? 9 : 7) << count << " at " << i;
        }
    }
}

}  // namespace
}  // namespace kelvra::display
