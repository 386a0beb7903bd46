// Writing bytes only where a flag row says so, a whole row at a time: the painted pixels of a
// paintbrush stamp go into the page and onto the screen this way.
#pragma once

#include <cstdint>
#include <cstring>

namespace kelvra::display {

namespace blend_detail {

using Block = std::uint8_t __attribute__((vector_size(16)));

inline Block load(const std::uint8_t* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

inline void store(std::uint8_t* p, Block b) { std::memcpy(p, &b, sizeof b); }

// Runs of 16 bytes, the last one overlapping the one before: blending a byte twice with the same
// flag and value gives the same byte, so no byte-by-byte tail is needed. The last run is computed
// before the others are stored, so that its load never waits for their stores.
template <typename Value, typename Scalar>
void blend(std::uint8_t* target, const std::uint8_t* flags, int count, Value value, Scalar scalar) {
    constexpr int size = static_cast<int>(sizeof(Block));
    if (count < size) {
        for (int i = 0; i < count; ++i)
            if (flags[i] != 0) target[i] = scalar(i);
        return;
    }
    const auto blended = [&](int i) {
        const Block set = reinterpret_cast<Block>(load(flags + i) != 0);
        return (load(target + i) & ~set) | (value(i) & set);
    };
    const Block last = blended(count - size);
    for (int i = 0; i + size < count; i += size) store(target + i, blended(i));
    store(target + count - size, last);
}

}  // namespace blend_detail

// target[i] = values[i] where flags[i] is non-zero, for i < count; `values` must not overlap `target`.
inline void copy_where_set(std::uint8_t* target, const std::uint8_t* values, const std::uint8_t* flags, int count) {
    blend_detail::blend(
        target, flags, count, [values](int i) { return blend_detail::load(values + i); },
        [values](int i) { return values[i]; });
}

// target[i] = colour where flags[i] is non-zero, for i < count.
inline void fill_where_set(std::uint8_t* target, std::uint8_t colour, const std::uint8_t* flags, int count) {
    const blend_detail::Block colours = blend_detail::Block{} + colour;
    blend_detail::blend(
        target, flags, count, [colours](int) { return colours; }, [colour](int) { return colour; });
}

}  // namespace kelvra::display
