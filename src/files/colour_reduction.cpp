#include "files/colour_reduction.h"

#include <algorithm>
#include <cstdlib>
#include <new>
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
    std::uint8_t r = 0, g = 0, b = 0;
    std::uint8_t hue = 0;
    std::uint8_t luminance = 0;
};

// Sums and counts are 64-bit: a picture of tens of millions of pixels multiplies counts by cell
// indices and scales far beyond 32 bits.
class Histogram {
public:
    explicit Histogram(const HistogramDepth& depth)
        : bits_{depth.r_bits, depth.g_bits, depth.b_bits},
          counts_(new (std::nothrow) std::uint64_t[depth.cells()]()) {}
    bool allocated() const { return counts_ != nullptr; }
    int bits(int axis) const { return bits_[static_cast<std::size_t>(axis)]; }
    std::size_t index(int r, int g, int b) const {
        return static_cast<std::size_t>(r) << (bits_[1] + bits_[2]) | static_cast<std::size_t>(g) << bits_[2] |
               static_cast<std::size_t>(b);
    }
    std::size_t index_of_colour(int r, int g, int b) const {
        return index(r >> (8 - bits_[0]), g >> (8 - bits_[1]), b >> (8 - bits_[2]));
    }
    std::uint64_t& operator[](std::size_t cell) { return counts_[cell]; }
    // Calls visit(r, g, b, count) for every cell of the box, in R, G, B order.
    template <typename Visit>
    void for_each(const Box& box, Visit visit) const {
        for (int r = box.min[0]; r <= box.max[0]; ++r)
            for (int g = box.min[1]; g <= box.max[1]; ++g) {
                const std::uint64_t* row = counts_.get() + index(r, g, 0);
                for (int b = box.min[2]; b <= box.max[2]; ++b) visit(r, g, b, row[b]);
            }
    }

private:
    std::array<int, 3> bits_;
    std::unique_ptr<std::uint64_t[]> counts_;
};

// The pixel count and the tight box of the occupied cells, then the axis to split along: the
// widest extent in colour units, weighted by the eye's sensitivity; ties go to G, then R, then B.
void shrink(ColourCluster& cluster, const Histogram& histogram) {
    Box tight;
    tight.min = {255, 255, 255};
    tight.max = {-1, -1, -1};
    std::uint64_t count = 0;
    histogram.for_each(cluster.tight, [&](int r, int g, int b, std::uint64_t cell) {
        if (cell == 0) return;
        count += cell;
        const int at[3] = {r, g, b};
        for (std::size_t a = 0; a < 3; ++a) {
            tight.min[a] = std::min(tight.min[a], at[a]);
            tight.max[a] = std::max(tight.max[a], at[a]);
        }
    });
    cluster.count = count;
    cluster.tight = tight;
    const auto extent = [&](int axis, int weight) {
        const std::size_t a = static_cast<std::size_t>(axis);
        return static_cast<std::int64_t>(tight.max[a] - tight.min[a]) * (std::int64_t{1} << (8 - histogram.bits(axis))) *
               weight;
    };
    const std::int64_t dr = extent(red, 299), dg = extent(green, 587), db = extent(blue, 114);
    if (dg >= dr) cluster.axis = db > dg ? blue : green;
    else cluster.axis = db > dr ? blue : red;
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
        histogram.for_each(box, [&](int, int, int, std::uint64_t cell) { sum += cell; });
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

void mean_colour(ColourCluster& cluster, const Histogram& histogram) {
    std::uint64_t sum[3] = {0, 0, 0};
    histogram.for_each(cluster.tight, [&](int r, int g, int b, std::uint64_t cell) {
        sum[0] += cell * static_cast<std::uint64_t>(r);
        sum[1] += cell * static_cast<std::uint64_t>(g);
        sum[2] += cell * static_cast<std::uint64_t>(b);
    });
    const std::uint64_t count = std::max<std::uint64_t>(cluster.count, 1);
    cluster.r = static_cast<std::uint8_t>((sum[0] << (8 - histogram.bits(red))) / count);
    cluster.g = static_cast<std::uint8_t>((sum[1] << (8 - histogram.bits(green))) / count);
    cluster.b = static_cast<std::uint8_t>((sum[2] << (8 - histogram.bits(blue))) / count);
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

// Clusters of nearly the same hue share their group's mean hue, so that they sort together by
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

// Median cut down to at most 256 clusters, then the palette in hue and lightness order and the
// lookup from every cell to the palette entry of the cluster that covers it.
void build_palette(const std::uint8_t* rgb, std::size_t pixel_count, Histogram& histogram,
                          std::uint8_t* lookup, platform::PaletteColours& palette) {
    for (std::size_t i = 0; i < pixel_count; ++i, rgb += 3) ++histogram[histogram.index_of_colour(rgb[0], rgb[1], rgb[2])];
    ColourCluster whole;
    for (std::size_t a = 0; a < 3; ++a) {
        whole.nominal.min[a] = 0;
        whole.nominal.max[a] = (1 << histogram.bits(static_cast<int>(a))) - 1;
    }
    std::size_t occupied = 0;
    histogram.for_each(whole.nominal, [&](int, int, int, std::uint64_t cell) { occupied += cell != 0; });
    const std::size_t wanted = std::min<std::size_t>(occupied, 256);

    std::vector<ColourCluster> clusters;
    clusters.reserve(256);
    whole.tight = whole.nominal;
    shrink(whole, histogram);
    clusters.push_back(whole);
    while (clusters.size() < wanted) {
        const auto chosen = std::find_if(clusters.begin(), clusters.end(), splittable);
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
    for (ColourCluster& cluster : clusters) {
        mean_colour(cluster, histogram);
        hue_and_luminance(cluster);
    }
    group_by_hue(clusters);
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const ColourCluster& a, const ColourCluster& b) { return a.luminance < b.luminance; });
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const ColourCluster& a, const ColourCluster& b) { return a.hue < b.hue; });
    for (std::size_t j = 0; j < clusters.size(); ++j) {
        const ColourCluster& cluster = clusters[j];
        palette[j] = {cluster.r, cluster.g, cluster.b};
        histogram.for_each(cluster.nominal, [&](int r, int g, int b, std::uint64_t) {
            lookup[histogram.index(r, g, b)] = static_cast<std::uint8_t>(j);
        });
    }
}

inline void add_error(std::uint8_t* component, int error) {
    *component = static_cast<std::uint8_t>(std::clamp(*component + error, 0, 255));
}

// Floyd-Steinberg through the lookup: each pixel takes its cell's colour and hands the difference
// on to the pixels not yet converted; shares that fall outside the picture are dropped.
void diffuse(TrueColourBuffer& buffer, const Histogram& histogram, const std::uint8_t* lookup,
             const platform::PaletteColours& palette, std::uint8_t* pixels) {
    const int width = buffer.width, height = buffer.height;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer.row(y);
        std::uint8_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const bool below = y + 1 < height;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
            const std::uint8_t index = lookup[histogram.index_of_colour(p[0], p[1], p[2])];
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

int reduce_true_colour(std::uint8_t* pixels, TrueColourBuffer& buffer, platform::PaletteColours& palette,
                       std::size_t available_bytes) {
    if (!buffer.rgb) return 1;
    for (const HistogramDepth& depth : histogram_depths) {
        if (reduction_bytes(depth) > available_bytes) continue;
        Histogram histogram(depth);
        std::unique_ptr<std::uint8_t[]> lookup(new (std::nothrow) std::uint8_t[depth.cells()]());
        if (!histogram.allocated() || !lookup) continue;
        build_palette(buffer.rgb.get(), buffer.pixel_count(), histogram, lookup.get(), palette);
        diffuse(buffer, histogram, lookup.get(), palette, pixels);
        return 0;
    }
    return 1;
}

}  // namespace kelvra::files
