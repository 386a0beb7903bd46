/*
 * Recolours, reorders and merges the entries of a 256-colour palette in place. Operations that
 * move colours to other indices also return a map from old index to new, so that pixels can follow
 * their colours. Plain reorderings build a table of source positions and hand it to one shared
 * routine, which applies it and derives the map. No state is kept between calls. Usage counts are
 * carried through a map with move_counts, except after reduce_colours, which has already updated
 * them and whose map must not be applied to them again.
 */
#include "colour/palette_operations.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "colour/colour_matching.h"

namespace kelvra::colour {

namespace {

using Order = std::array<int, 256>;  // the old index each position receives

Order identity_order() {
    Order order{};
    for (int i = 0; i < 256; ++i) order[static_cast<std::size_t>(i)] = i;
    return order;
}

platform::RgbColour& at(Palette& palette, int i) { return palette[static_cast<std::size_t>(i)]; }
const platform::RgbColour& at(const Palette& palette, int i) { return palette[static_cast<std::size_t>(i)]; }

// Puts the colours in the new order and gives the map that sends each old index to its new place.
ColourMap rearrange(Palette& palette, const Order& order) {
    // The old colours are read from a copy because a position may be overwritten before another
    // position takes its colour.
    const Palette old = palette;
    ColourMap map{};
    for (int position = 0; position < 256; ++position) {
        const int from = order[static_cast<std::size_t>(position)];
        at(palette, position) = at(old, from);
        // The map is the inverse of the order: if position 10 receives old colour 20, then map[20]
        // becomes 10. The order must name each index exactly once, or some map entries would stay
        // 0.
        map[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(position);
    }
    return map;
}

int colour_difference(const platform::RgbColour& a, const platform::RgbColour& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The weighted mean of two components, one up when the total count is odd.
int merged_component(std::int64_t count_j, int c_j, std::int64_t count_k, int c_k) {
    const std::int64_t total = count_j + count_k;
    // The total must not be zero; reduce_colours passes only positive counts. Counts 3 and 2 with
    // components 10 and 20 give 70 / 5 = 14, then 15 because 5 is odd. Two components of 255 with
    // an odd total would reach 256, hence the cap below.
    const std::int64_t mean = (count_j * c_j + count_k * c_k) / total + (total % 2 != 0 ? 1 : 0);
    return static_cast<int>(std::min<std::int64_t>(mean, 255));
}

}  // namespace

ColourMap identity_map() {
    ColourMap map{};
    for (int i = 0; i < 256; ++i) map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return map;
}

bool same_colour(const platform::RgbColour& a, const platform::RgbColour& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool same_palette(const Palette& a, const Palette& b) {
    return std::equal(a.begin(), a.end(), b.begin(), same_colour);
}

void grey_colours(Palette& palette, int first, int last) {
    for (int i = first; i <= last; ++i) {
        platform::RgbColour& c = at(palette, i);
        // The weights add up to 400, so greys keep their value and the result stays within 0..255.
        // The division drops the fraction: pure red 255 gives 30600 / 400 = 76.
        const int grey = (120 * c.r + 236 * c.g + 44 * c.b) / 400;
        c = {grey, grey, grey};
    }
}

void negative_colours(Palette& palette, int first, int last) {
    for (int i = first; i <= last; ++i) {
        platform::RgbColour& c = at(palette, i);
        c = {255 - c.r, 255 - c.g, 255 - c.b};
    }
}

ColourMap invert_colours(Palette& palette, int first, int last) {
    Order order = identity_order();
    for (int k = 0; k <= last - first; ++k) order[static_cast<std::size_t>(first + k)] = last - k;
    return rearrange(palette, order);
}

int moved_length(int first, int last, int destination) {
    const int n = last - first + 1;
    // A block of 10 colours sent to 250 would end at 259, so only 256 - 250 = 6 of them move.
    return destination + n - 1 > 255 ? 256 - destination : n;
}

ColourMap swap_colours(Palette& palette, int first, int last, int destination) {
    const int m = moved_length(first, last, destination);
    const int d = destination;
    Order order = identity_order();
    auto put = [&order](int& position, int from) { order[static_cast<std::size_t>(position++)] = from; };
    // Ranges that do not touch each other's entries trade places one for one. Doing that with
    // overlapping ranges would write some positions twice and lose colours, so the other branches
    // lay out the whole affected stretch once.
    if (d + m <= first || d >= first + m) {
        for (int k = 0; k < m; ++k) {
            order[static_cast<std::size_t>(first + k)] = d + k;
            order[static_cast<std::size_t>(d + k)] = first + k;
        }
    } else if (d < first) {
        // The block goes down to d and the colours it displaces follow it. With four colours at 10
        // and d = 8, positions 8..11 receive 10..13 and positions 12..13 receive 8..9.
        int position = d;
        for (int k = 0; k < m; ++k) put(position, first + k);
        for (int from = d; from < first; ++from) put(position, from);
    } else {
        // The colours just above the block slide down to first, then the block follows and so
        // starts at d. When d equals first the first loop is empty and the order stays the
        // identity.
        int position = first;
        for (int from = first + m; from < d + m; ++from) put(position, from);
        for (int k = 0; k < m; ++k) put(position, first + k);
    }
    return rearrange(palette, order);
}

// Entries are copied upwards one by one, so if source were the same object as palette, an
// overlapping destination above first would read entries already overwritten.
void copy_colours(Palette& palette, const Palette& source, int first, int last, int destination) {
    const int m = moved_length(first, last, destination);
    for (int k = 0; k < m; ++k) at(palette, destination + k) = at(source, first + k);
}

void spread_colours(Palette& palette, int first, int last) {
    // With fewer than two steps there is nothing in between, and leaving here also keeps span from
    // being zero in the division.
    if (last - first < 2) return;
    const platform::RgbColour a = at(palette, first), b = at(palette, last);
    const int span = last - first;
    // Multiplying before dividing keeps the steps even; the fraction is dropped towards the
    // starting value. From 0 to 100 over a span of 3 the inner values are 33 and 66, and from 100
    // to 0 they are 67 and 34.
    auto ramp = [span](int from, int to, int step) { return std::clamp(from + (to - from) * step / span, 0, 255); };
    for (int i = first + 1; i < last; ++i)
        at(palette, i) = {ramp(a.r, b.r, i - first), ramp(a.g, b.g, i - first), ramp(a.b, b.b, i - first)};
}

void zap_unused_colours(Palette& palette, const Palette& source, const ColourCounts& counts, int first, int last) {
    const int n = last - first + 1;
    // The cycle follows the palette index, not the number of unused colours met so far: with the
    // block 16..19, unused index 5 takes source colour 16 + 5 % 4 = 17.
    for (int i = 0; i < 256; ++i)
        if (counts[static_cast<std::size_t>(i)] == 0) at(palette, i) = at(source, first + i % n);
}

void move_counts(ColourCounts& counts, const ColourMap& map) {
    ColourCounts moved{};
    // Counts are added, not assigned, because a map may send several old indices to one new index;
    // the total number of pixels is unchanged.
    for (std::size_t i = 0; i < counts.size(); ++i) moved[map[i]] += counts[i];
    counts = moved;
}

int used_colours(const ColourCounts& counts) {
    return static_cast<int>(std::ranges::count_if(counts, [](std::int64_t n) { return n > 0; }));
}

// During the merging, entries 0..c-1 of packed and packed_counts are the live colours, and each
// used colour's map entry names its current place among them. Every merge has to update all three
// together. The target must be at least 1, since a merge needs two colours.
Reduction reduce_colours(Palette& palette, ColourCounts& counts, int target) {
    Reduction result{};
    Palette packed{};
    ColourCounts packed_counts{};
    int c = 0;
    for (int i = 0; i < 256; ++i) {
        if (counts[static_cast<std::size_t>(i)] <= 0) continue;  // no pixel to move: its map entry stays 0
        at(packed, c) = at(palette, i);
        packed_counts[static_cast<std::size_t>(c)] = counts[static_cast<std::size_t>(i)];
        result.map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c);
        ++c;
    }

    while (c > target) {
        int best_j = 0, best_k = 1;
        int best_difference = -1;
        std::int64_t best_count = 0;
        for (int j = 0; j < c; ++j) {
            for (int k = j + 1; k < c; ++k) {
                const int difference = colour_difference(at(packed, j), at(packed, k));
                const std::int64_t count = packed_counts[static_cast<std::size_t>(j)] +
                                           packed_counts[static_cast<std::size_t>(k)];
                // Equally close pairs are decided by the smaller combined count, so fewer pixels
                // change; on a full tie the pair found first stays. A best_difference of -1 means
                // that no pair has been looked at yet.
                if (best_difference < 0 || difference < best_difference ||
                    (difference == best_difference && count < best_count)) {
                    best_j = j;
                    best_k = k;
                    best_difference = difference;
                    best_count = count;
                }
            }
        }
        const std::size_t j = static_cast<std::size_t>(best_j), k = static_cast<std::size_t>(best_k);
        const std::int64_t count_j = packed_counts[j], count_k = packed_counts[k];
        platform::RgbColour& into = packed[j];
        const platform::RgbColour& from = packed[k];
        // All three components are computed before the assignment, so each mean still uses the old
        // colour of into.
        into = {merged_component(count_j, into.r, count_k, from.r), merged_component(count_j, into.g, count_k, from.g),
                merged_component(count_j, into.b, count_k, from.b)};
        packed_counts[j] = count_j + count_k;
        // Index k joins j and higher indices move down by one: merging 2 and 5 turns 5 into 2 and
        // 6 into 5. Since k is at least 1, the 0 entries of unused colours are not disturbed.
        for (std::uint8_t& entry : result.map) {
            if (entry == best_k) entry = static_cast<std::uint8_t>(best_j);
            else if (entry > best_k) --entry;
        }
        for (int i = best_k; i < c - 1; ++i) {
            at(packed, i) = at(packed, i + 1);
            packed_counts[static_cast<std::size_t>(i)] = packed_counts[static_cast<std::size_t>(i + 1)];
        }
        at(packed, c - 1) = {0, 0, 0};
        packed_counts[static_cast<std::size_t>(c - 1)] = 0;
        --c;
    }

    palette = packed;
    counts = packed_counts;
    result.used = c;
    return result;
}

std::array<int, 4> safety_slots(const ColourCounts& counts) {
    std::array<int, 4> slots{255, 254, 253, 252};
    auto count_of = [&counts](int i) { return counts[static_cast<std::size_t>(i)]; };
    for (int i = 251; i >= 0; --i) {
        // The most used slot gives way; among equals the lowest index, so higher ones stay.
        std::size_t worst = 0;
        for (std::size_t s = 1; s < slots.size(); ++s) {
            const bool more_used = count_of(slots[s]) > count_of(slots[worst]);
            const bool equal_and_lower = count_of(slots[s]) == count_of(slots[worst]) && slots[s] < slots[worst];
            if (more_used || equal_and_lower) worst = s;
        }
        // The comparison is strict, so a lower index replaces a candidate only when it is used
        // less. With all counts equal the result is 252..255.
        if (count_of(i) < count_of(slots[worst])) slots[worst] = i;
    }
    std::ranges::sort(slots);
    return slots;
}

ColourMap apply_safety_colours(Palette& palette, const ColourCounts& counts,
                               const std::array<platform::RgbColour, 4>& targets) {
    const std::array<int, 4> slots = safety_slots(counts);
    const Palette old = palette;
    // All four targets are in place before any matching, so a displaced colour can also be matched
    // to one of them.
    for (std::size_t s = 0; s < slots.size(); ++s) at(palette, slots[s]) = targets[s];
    ColourMap map = identity_map();
    for (const int slot : slots) {
        const platform::RgbColour& was = at(old, slot);
        map[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(find_best_match_any(palette, was.r, was.g, was.b));
    }
    return map;
}

int shifted_component(int reference, int position) { return std::clamp(reference + 255 - position, 0, 255); }

std::string block_shift_text(int position) {
    if (position == 255) return "000";
    const bool brighter = position < 255;
    const int shift = brighter ? 255 - position : position - 255;
    char text[16];
    std::snprintf(text, sizeof text, "%3d", shift);
    // The padded number leaves the first place blank below 100: position 248 gives "+ 7" and 300
    // gives "-45". From 100 on, that place holds a digit.
    if (shift < 100) text[0] = brighter ? '+' : '-';
    return text;
}

}  // namespace kelvra::colour
