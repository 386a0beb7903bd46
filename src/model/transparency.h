// The transparency a picture's file gave its palette entries, kept with the picture so that saving
// or converting it writes the same transparency back.
#pragma once

#include <array>
#include <cstdint>

namespace kelvra::model {

// The opacity of each palette entry, 0 fully transparent to 255 opaque. A picture without
// transparency has every entry at 255.
struct Transparency {
    static constexpr std::uint8_t opaque = 255;
    std::array<std::uint8_t, 256> alpha = all_opaque();

    static constexpr std::array<std::uint8_t, 256> all_opaque() {
        std::array<std::uint8_t, 256> values{};
        values.fill(opaque);
        return values;
    }
    // One fully transparent entry, as a GIF or a mask colour gives it.
    static Transparency with_clear_entry(int index) {
        Transparency t;
        if (index >= 0 && index < 256) t.alpha[static_cast<std::size_t>(index)] = 0;
        return t;
    }
    bool any() const { return table_length() > 0; }
    // The entries up to the last one below opaque: what a PNG tRNS chunk holds. 0 for none.
    int table_length() const {
        for (int i = 255; i >= 0; --i)
            if (alpha[static_cast<std::size_t>(i)] != opaque) return i + 1;
        return 0;
    }
    // The lowest fully transparent entry, -1 for none.
    int first_clear_entry() const {
        for (int i = 0; i < 256; ++i)
            if (alpha[static_cast<std::size_t>(i)] == 0) return i;
        return -1;
    }
    bool operator==(const Transparency&) const = default;
};

}  // namespace kelvra::model
