#include "files/colour_reduction.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace kelvra::files {

bool TrueColourBuffer::allocate(int new_width, int new_height) {
    release();
    if (new_width < 1 || new_height < 1) return false;
    rgb.reset(new (std::nothrow) std::uint8_t[bytes_for(new_width, new_height)]());
    if (!rgb) return false;
    width = new_width;
    height = new_height;
    return true;
}

void TrueColourBuffer::adopt(std::unique_ptr<std::uint8_t[]> bytes, int new_width, int new_height) {
    rgb = std::move(bytes);
    width = new_width;
    height = new_height;
    std::memset(rgb.get(), 0, bytes_for(width, height));
}

void TrueColourBuffer::release() {
    rgb.reset();
    width = height = 0;
}

namespace {

constexpr int red = 0, green = 1, blue = 2;

struct Box {
    std::array<int, 3> min{}, max{};  // cell indices per axis, inclusive
};

struct ColourCluster {
    std::uint64_t count = 0;
    Box nominal;  // the nominal boxes of all clusters partition the histogram
    Box tight;    // the occupied cells inside the nominal box; min above max when empty
    int axis = red;
    double error = 0;  // squared distance of its pixels from their mean: what a split can gain
    std::uint8_t r = 0, g = 0, b = 0;
    std::uint8_t hue = 0;
    std::uint8_t luminance = 0;
    std::size_t id = 0;  // the colour's place before the palette is ordered
};

// Every sum and count is 64-bit: a picture of tens of millions of pixels multiplies counts by
// colour values far beyond 32 bits.
struct Cell {
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sum{};  // of the pixels' R, G and B
};

class Histogram {
public:
    explicit Histogram(const HistogramDepth& depth)
        : bits_{depth.r_bits, depth.g_bits, depth.b_bits}, cells_(new (std::nothrow) Cell[depth.cells()]()) {}
    bool allocated() const { return cells_ != nullptr; }
    int bits(int axis) const { return bits_[static_cast<std::size_t>(axis)]; }
    std::size_t index(int r, int g, int b) const {
        return static_cast<std::size_t>(r) << (bits_[1] + bits_[2]) | static_cast<std::size_t>(g) << bits_[2] |
               static_cast<std::size_t>(b);
    }
    std::size_t index_of_colour(int r, int g, int b) const {
        return index(r >> (8 - bits_[0]), g >> (8 - bits_[1]), b >> (8 - bits_[2]));
    }
    void count(const std::uint8_t* rgb) {
        Cell& cell = cells_[index_of_colour(rgb[0], rgb[1], rgb[2])];
        ++cell.count;
        for (std::size_t c = 0; c < 3; ++c) cell.sum[c] += rgb[c];
    }
    // Calls visit(r, g, b, cell) for every cell of the box, in R, G, B order.
    template <typename Visit>
    void for_each(const Box& box, Visit visit) const {
        for (int r = box.min[0]; r <= box.max[0]; ++r)
            for (int g = box.min[1]; g <= box.max[1]; ++g) {
                const Cell* row = cells_.get() + index(r, g, 0);
                for (int b = box.min[2]; b <= box.max[2]; ++b) visit(r, g, b, row[b]);
            }
    }

private:
    std::array<int, 3> bits_;
    std::unique_ptr<Cell[]> cells_;
};

// The pixel count, the tight box of the occupied cells, the squared error, and the axis to split
// along: the one along which the colours spread most (ties go to G, then R, then B), among the
// axes the box spans more than one slice of. The spread is measured between cells, so an axis of
// one slice can show the widest spread, yet a cut along it would leave one side empty.
void shrink(ColourCluster& cluster, const Histogram& histogram) {
    Box tight;
    tight.min = {255, 255, 255};
    tight.max = {-1, -1, -1};
    std::uint64_t count = 0;
    double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    histogram.for_each(cluster.tight, [&](int r, int g, int b, const Cell& cell) {
        if (cell.count == 0) return;
        count += cell.count;
        const int at[3] = {r, g, b};
        for (std::size_t a = 0; a < 3; ++a) {
            tight.min[a] = std::min(tight.min[a], at[a]);
            tight.max[a] = std::max(tight.max[a], at[a]);
            const double total = static_cast<double>(cell.sum[a]);
            sum[a] += total;
            squares[a] += total * total / static_cast<double>(cell.count);
        }
    });
    cluster.count = count;
    cluster.tight = tight;
    double spread[3] = {0, 0, 0};
    for (std::size_t a = 0; count > 0 && a < 3; ++a) spread[a] = squares[a] - sum[a] * sum[a] / static_cast<double>(count);
    cluster.error = spread[0] + spread[1] + spread[2];
    cluster.axis = red;
    bool found = false;
    for (const int axis : {green, red, blue}) {
        const std::size_t a = static_cast<std::size_t>(axis);
        if (tight.max[a] <= tight.min[a]) continue;
        if (!found || spread[a] > spread[static_cast<std::size_t>(cluster.axis)]) cluster.axis = axis;
        found = true;
    }
}

bool splittable(const ColourCluster& cluster) {
    for (std::size_t a = 0; a < 3; ++a)
        if (cluster.tight.max[a] > cluster.tight.min[a]) return true;
    return false;
}

// Cuts the cluster where the running count along its axis reaches half of its pixels.
void split(const ColourCluster& cluster, const Histogram& histogram, ColourCluster& lower, ColourCluster& upper) {
    const std::size_t a = static_cast<std::size_t>(cluster.axis);
    const std::uint64_t half = cluster.count / 2;
    std::uint64_t sum = 0;
    int cut = cluster.tight.max[a];
    for (int slice = cluster.tight.min[a]; slice <= cluster.tight.max[a]; ++slice) {
        Box box = cluster.tight;
        box.min[a] = box.max[a] = slice;
        histogram.for_each(box, [&](int, int, int, const Cell& cell) { sum += cell.count; });
        if (sum >= half) {
            cut = slice;
            break;
        }
    }
    if (cut == cluster.tight.min[a]) ++cut;
    lower = cluster;
    upper = cluster;
    lower.nominal.max[a] = lower.tight.max[a] = cut - 1;
    upper.nominal.min[a] = upper.tight.min[a] = cut;
}

// Keeps the list in decreasing order of pixel count: a cluster goes after every one whose count is
// greater than or equal to its own.
void insert_by_count(std::vector<ColourCluster>& list, const ColourCluster& cluster) {
    const auto place = std::find_if(list.begin(), list.end(),
                                    [&](const ColourCluster& c) { return c.count < cluster.count; });
    list.insert(place, cluster);
}

// The mean of the pixels' own colours, rounded to the nearest value.
void mean_colour(ColourCluster& cluster, const Histogram& histogram) {
    std::uint64_t sum[3] = {0, 0, 0};
    histogram.for_each(cluster.tight, [&](int, int, int, const Cell& cell) {
        for (std::size_t c = 0; c < 3; ++c) sum[c] += cell.sum[c];
    });
    const std::uint64_t count = std::max<std::uint64_t>(cluster.count, 1);
    cluster.r = static_cast<std::uint8_t>((sum[0] + count / 2) / count);
    cluster.g = static_cast<std::uint8_t>((sum[1] + count / 2) / count);
    cluster.b = static_cast<std::uint8_t>((sum[2] + count / 2) / count);
}

void hue_and_luminance(ColourCluster& cluster) {
    const double r = cluster.r / 255.0, g = cluster.g / 255.0, b = cluster.b / 255.0;
    cluster.luminance = static_cast<std::uint8_t>((0.3 * r + 0.59 * g + 0.11 * b) * 255);
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double delta = high - low;
    const double saturation = high == 0 ? 0 : delta / high;
    double hue = -1;
    if (saturation != 0) {
        const double rc = (high - r) / delta, gc = (high - g) / delta, bc = (high - b) / delta;
        if (r == high) hue = bc - gc;
        else if (g == high) hue = 2 + rc - bc;
        else hue = 4 + gc - rc;
        hue *= 60;
        if (hue < 0) hue += 360;
    }
    cluster.hue = static_cast<std::uint8_t>(static_cast<int>(hue * 255) / 360);
}

struct HueGroup {
    int count = 0;
    double min = 0, max = 0, mean = 0;
};

// Colours of nearly the same hue share their group's mean hue, so that they sort together by
// lightness.
void group_by_hue(std::vector<ColourCluster>& clusters) {
    std::vector<HueGroup> groups;
    std::vector<std::size_t> group_of(clusters.size());
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const double hue = clusters[i].hue;
        std::size_t best = groups.size();
        int best_distance = 16;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int distance = std::abs(static_cast<int>(hue - groups[g].mean));
            if (distance < best_distance) {
                best = g;
                best_distance = distance;
            }
        }
        if (best == groups.size()) {
            groups.push_back({1, hue, hue, hue});
        } else {
            HueGroup& group = groups[best];
            group.min = std::min(group.min, hue);
            group.max = std::max(group.max, hue);
            group.mean = (group.count * group.mean + hue) / (group.count + 1);
            ++group.count;
        }
        group_of[i] = best;
    }
    for (std::size_t i = 0; i < clusters.size(); ++i)
        clusters[i].hue = static_cast<std::uint8_t>(groups[group_of[i]].mean);
}

// The colours, listed by decreasing pixel count, become palette entries 0 .. n - 1 ordered by hue
// and then lightness.
void order_palette(std::vector<ColourCluster>& colours, platform::PaletteColours& palette) {
    for (ColourCluster& colour : colours) hue_and_luminance(colour);
    group_by_hue(colours);
    std::stable_sort(colours.begin(), colours.end(),
                     [](const ColourCluster& a, const ColourCluster& b) { return a.luminance < b.luminance; });
    std::stable_sort(colours.begin(), colours.end(),
                     [](const ColourCluster& a, const ColourCluster& b) { return a.hue < b.hue; });
    for (std::size_t j = 0; j < colours.size(); ++j) palette[j] = {colours[j].r, colours[j].g, colours[j].b};
}

// A picture of at most 256 colours keeps every one of them exactly, and every pixel its colour;
// false, with nothing written, when there are more.
bool exact_palette(const TrueColourBuffer& buffer, std::uint8_t* pixels, platform::PaletteColours& palette,
                   std::size_t colour_limit) {
    constexpr std::size_t slots = 1024;  // open addressing, never more than a quarter full
    std::array<std::uint32_t, slots> keys{};  // colour + 1; 0 = free
    std::array<std::uint8_t, slots> entry_of{};
    const auto slot_of = [&](const std::uint8_t* rgb) {
        const std::uint32_t key = (std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2]) + 1;
        std::size_t slot = (key * 2654435761u) >> 22;
        while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) % slots;
        return std::pair{slot, key};
    };
    std::vector<ColourCluster> colours;
    const std::size_t pixel_count = buffer.pixel_count();
    const std::uint8_t* rgb = buffer.rgb.get();
    for (std::size_t i = 0; i < pixel_count; ++i, rgb += 3) {
        const auto [slot, key] = slot_of(rgb);
        if (keys[slot] == 0) {
            if (colours.size() == colour_limit) return false;
            keys[slot] = key;
            entry_of[slot] = static_cast<std::uint8_t>(colours.size());
            ColourCluster colour;
            colour.r = rgb[0];
            colour.g = rgb[1];
            colour.b = rgb[2];
            colour.id = colours.size();
            colours.push_back(colour);
        }
        ++colours[entry_of[slot]].count;
    }
    std::stable_sort(colours.begin(), colours.end(),
                     [](const ColourCluster& a, const ColourCluster& b) { return a.count > b.count; });
    order_palette(colours, palette);
    std::array<std::uint8_t, 256> final_index{};
    for (std::size_t j = 0; j < colours.size(); ++j) final_index[colours[j].id] = static_cast<std::uint8_t>(j);
    rgb = buffer.rgb.get();
    for (std::size_t i = 0; i < pixel_count; ++i, rgb += 3) pixels[i] = final_index[entry_of[slot_of(rgb).first]];
    return true;
}

// Median cut down to at most colour_limit clusters, splitting next the cluster whose colours lie farthest
// from their mean; returns the number of palette entries made.
std::size_t build_palette(const TrueColourBuffer& buffer, Histogram& histogram, platform::PaletteColours& palette,
                          std::size_t colour_limit) {
    const std::uint8_t* rgb = buffer.rgb.get();
    for (std::size_t i = 0; i < buffer.pixel_count(); ++i, rgb += 3) histogram.count(rgb);
    ColourCluster whole;
    for (std::size_t a = 0; a < 3; ++a) {
        whole.nominal.min[a] = 0;
        whole.nominal.max[a] = (1 << histogram.bits(static_cast<int>(a))) - 1;
    }
    std::size_t occupied = 0;
    histogram.for_each(whole.nominal, [&](int, int, int, const Cell& cell) { occupied += cell.count != 0; });
    const std::size_t wanted = std::min(occupied, colour_limit);

    std::vector<ColourCluster> clusters;
    clusters.reserve(256);
    whole.tight = whole.nominal;
    shrink(whole, histogram);
    clusters.push_back(whole);
    while (clusters.size() < wanted) {
        auto chosen = clusters.end();
        for (auto it = clusters.begin(); it != clusters.end(); ++it)
            if (splittable(*it) && (chosen == clusters.end() || it->error > chosen->error)) chosen = it;
        if (chosen == clusters.end()) break;
        const ColourCluster cluster = *chosen;
        clusters.erase(chosen);
        ColourCluster lower, upper;
        split(cluster, histogram, lower, upper);
        shrink(lower, histogram);
        shrink(upper, histogram);
        insert_by_count(clusters, lower);
        insert_by_count(clusters, upper);
    }
    for (ColourCluster& cluster : clusters) mean_colour(cluster, histogram);
    order_palette(clusters, palette);
    return clusters.size();
}

// For every histogram cell, the palette entry nearest to the cell's centre, found the first time
// a pixel falls in the cell: the diffusion then needs one table read per pixel.
class NearestEntries {
public:
    NearestEntries(const Histogram& histogram, const platform::PaletteColours& palette, std::size_t entries,
                   std::uint16_t* table)
        : histogram_(histogram), palette_(palette), entries_(entries), table_(table) {}

    std::uint8_t operator()(const std::uint8_t* rgb) {
        std::uint16_t& known = table_[histogram_.index_of_colour(rgb[0], rgb[1], rgb[2])];
        if (known == unknown) known = search(rgb);
        return static_cast<std::uint8_t>(known);
    }
    static constexpr std::uint16_t unknown = 0xFFFF;

private:
    std::uint16_t search(const std::uint8_t* rgb) const {
        int centre[3];
        for (int c = 0; c < 3; ++c) {
            const int shift = 8 - histogram_.bits(c);
            centre[c] = (rgb[c] >> shift << shift) + (1 << shift) / 2;
        }
        std::uint16_t best = 0;
        int best_distance = -1;
        for (std::size_t j = 0; j < entries_; ++j) {
            const platform::RgbColour& p = palette_[j];
            const int dr = p.r - centre[0], dg = p.g - centre[1], db = p.b - centre[2];
            const int distance = dr * dr + dg * dg + db * db;
            if (best_distance < 0 || distance < best_distance) {
                best_distance = distance;
                best = static_cast<std::uint16_t>(j);
            }
        }
        return best;
    }
    const Histogram& histogram_;
    const platform::PaletteColours& palette_;
    std::size_t entries_;
    std::uint16_t* table_;
};

inline void add_error(std::uint8_t* component, int error) {
    *component = static_cast<std::uint8_t>(std::clamp(*component + error, 0, 255));
}

// Floyd-Steinberg: each pixel takes its nearest palette colour and hands the difference on to the
// pixels not yet converted; shares that fall outside the picture are dropped.
void diffuse(TrueColourBuffer& buffer, NearestEntries& nearest, const platform::PaletteColours& palette,
             std::uint8_t* pixels) {
    const int width = buffer.width, height = buffer.height;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer.row(y);
        std::uint8_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const bool below = y + 1 < height;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
            const std::uint8_t index = nearest(p);
            out[x] = index;
            const platform::RgbColour& chosen = palette[index];
            const int errors[3] = {p[0] - chosen.r, p[1] - chosen.g, p[2] - chosen.b};
            const bool right = x + 1 < width;
            for (int c = 0; c < 3; ++c) {
                const int e = errors[c];
                if (e == 0) continue;
                int rest = e - 7 * e / 16;
                if (right) add_error(p + 3 + c, 7 * e / 16);
                if (!below) continue;
                std::uint8_t* next = p + stride + c;
                rest -= 3 * e / 16;
                if (x > 0) add_error(next - 3, 3 * e / 16);
                rest -= 4 * e / 16;
                add_error(next, 4 * e / 16);
                if (right) add_error(next + 3, rest);
            }
        }
    }
}

}  // namespace

const HistogramDepth* histogram_depth_for(std::size_t available_bytes) {
    for (const HistogramDepth& depth : histogram_depths)
        if (reduction_bytes(depth) <= available_bytes) return &depth;
    return nullptr;
}

std::size_t reduction_bytes(const HistogramDepth& depth) { return depth.cells() * (sizeof(Cell) + sizeof(std::uint16_t)); }

bool reduce_true_colour(std::uint8_t* pixels, TrueColourBuffer& buffer, platform::PaletteColours& palette,
                        std::size_t available_bytes, std::size_t colour_limit) {
    if (!buffer.rgb) return false;
    colour_limit = std::clamp<std::size_t>(colour_limit, 1, 256);
    if (exact_palette(buffer, pixels, palette, colour_limit)) return true;
    const HistogramDepth* first = histogram_depth_for(available_bytes);
    if (!first) return false;
    // The first depth that fits, or a coarser one when its tables cannot be had after all.
    for (const HistogramDepth& depth : std::span(first, histogram_depths.end())) {
        Histogram histogram(depth);
        std::unique_ptr<std::uint16_t[]> table(new (std::nothrow) std::uint16_t[depth.cells()]);
        if (!histogram.allocated() || !table) continue;
        std::fill_n(table.get(), depth.cells(), NearestEntries::unknown);
        const std::size_t entries = build_palette(buffer, histogram, palette, colour_limit);
        NearestEntries nearest(histogram, palette, entries, table.get());
        diffuse(buffer, nearest, palette, pixels);
        return true;
    }
    return false;
}

}  // namespace kelvra::files
