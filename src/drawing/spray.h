// The spray: bursts of paintbrush stamps at random points of a disc around the paintbrush.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::drawing {

// The spray menu's values.
struct SpraySettings {
    bool mono = true;  // one colour; otherwise every colour with a flow, from a random first one
    int size = 31;     // 1..256: the disc's diameter
    int delay = 1;     // 0..10
    int mono_flow = 10;  // 1..99: stamps tried per burst in mono mode
    int init_flow = 0;   // 0..49: the flow a colour gets when it is picked in the menu
    std::array<std::uint8_t, 256> flow{};  // 0..49: stamps tried per colour and burst in multi mode
};

SpraySettings& spray_settings();
void reset_spray_settings();

// One burst around (x, y) for the left or the right button. stamp(x, y, colour) stamps the
// paintbrush; random() gives the next value 0..32767 of the program's generator, called in a
// fixed order so that a seeded burst always lands the same. The caller hides the cursor.
template <typename Stamp, typename Random>
void spray(const SpraySettings& settings, platform::MouseButton button, int x, int y, std::uint8_t fore_colour,
           std::uint8_t back_colour, Stamp&& stamp, Random&& random) {
    const int size = settings.size < 1 ? 1 : settings.size;
    const int r = size >> 1;
    const auto one_point = [&](std::uint8_t colour) {
        const int dx = random() % size - r;
        const int dy = random() % size - r;
        if (dx * dx + dy * dy <= r * r) stamp(x + dx, y + dy, colour);
    };
    if (settings.mono) {
        const std::uint8_t colour = button == platform::MouseButton::left ? fore_colour : back_colour;
        for (int i = 0; i < settings.mono_flow; ++i) one_point(colour);
        return;
    }
    const bool upwards = (random() & 1) != 0;
    int k = random() % 256;
    for (int n = 0; n < 256; ++n) {
        for (int i = 0; i < settings.flow[static_cast<std::size_t>(k)]; ++i)
            one_point(button == platform::MouseButton::left ? static_cast<std::uint8_t>(k) : back_colour);
        k = (k + (upwards ? 1 : 255)) % 256;
    }
}

}  // namespace kelvra::drawing
