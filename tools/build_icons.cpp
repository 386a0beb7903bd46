// build_icons: draws the program's desktop icons from the skin picture.
//
//   build_icons <Skin/Default.png> <output-dir>
//
// writes <output-dir>/<N>x<N>/apps/kelvra.png for N = 16, 32, 48, 64, 128 and 256, as the
// hicolor icon theme lays them out. From 48 pixels on the icons show the logo's first letter, the
// K with its extrusion and sparkle, at 1, 2 and 4 times its size (48 loses a row at the top and
// the bottom). The logo's letter is too large for the smallest icons, so 16 and 32 show the font's
// K doubled, in the logo's colours, at 1 and 2 times. Every icon is its art enlarged by a whole
// number, so the pixels stay sharp.
//
// Needs only the standard library and libpng.

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Where the skin keeps the logo and the font (see assets/skin/README.md).
constexpr int logo_x = 1, logo_y = 185, logo_width = 231, logo_height = 56;
constexpr int font_y = 242;
constexpr int glyph_k = 'K';

// The logo's colours as its legend names them (assets/skin/logo.txt): the gold face from the
// top of a letter to its bottom, then the extrusion from the letter outwards.
constexpr int face_colours[] = {94, 93, 92, 91, 90, 89, 88, 87, 86};
constexpr int extrusion_colours[] = {84, 54, 52, 51, 50, 49};

constexpr int transparent = -1;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Skin {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 256> palette{};
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A picture of palette indices, `transparent` where the icon shows its background.
struct Art {
    int width = 0, height = 0;
    std::vector<int> pixels;
    Art(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), transparent) {}
    int& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Skin read_skin(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        throw std::runtime_error("out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        throw std::runtime_error(path + " is not a readable PNG");
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
    Skin skin;
    skin.width = static_cast<int>(png_get_image_width(png, info));
    skin.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                         png_get_PLTE(png, info, &colours, &count) != 0;
    if (indexed) {
        for (int n = 0; n < count && n < 256; ++n) {
            skin.palette[static_cast<std::size_t>(n)] = {colours[n].red, colours[n].green, colours[n].blue};
        }
        png_bytepp rows = png_get_rows(png, info);
        for (int y = 0; y < skin.height; ++y) skin.pixels.insert(skin.pixels.end(), rows[y], rows[y] + skin.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (!indexed) throw std::runtime_error(path + " is not a palette picture");
    if (skin.width < logo_x + logo_width || skin.height < font_y + 64) throw std::runtime_error(path + " is too small");
    return skin;
}

// The logo's first letter: its columns run from the first one that holds a pixel to the next
// empty one; the logo's black background is transparent.
Art logo_letter(const Skin& skin) {
    auto column_empty = [&](int x) {
        for (int y = 0; y < logo_height; ++y) {
            if (skin.at(logo_x + x, logo_y + y) != 0) return false;
        }
        return true;
    };
    int left = 0;
    while (left < logo_width && column_empty(left)) ++left;
    int right = left;
    while (right < logo_width && !column_empty(right)) ++right;
    int top = logo_height, bottom = 0;
    for (int y = 0; y < logo_height; ++y) {
        for (int x = left; x < right; ++x) {
            if (skin.at(logo_x + x, logo_y + y) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (left == right) throw std::runtime_error("the skin's logo is empty");
    Art art(right - left, bottom - top);
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            const int colour = skin.at(logo_x + left + x, logo_y + top + y);
            if (colour != 0) art.at(x, y) = colour;
        }
    }
    return art;
}

// A glyph's shape: true where the font has a pixel of the glyph.
struct Shape {
    int size = 0;
    std::vector<bool> set;
    explicit Shape(int n) : size(n), set(static_cast<std::size_t>(n * n), false) {}
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size && set[static_cast<std::size_t>(y * size + x)];
    }
    void put(int x, int y, bool v) { set[static_cast<std::size_t>(y * size + x)] = v; }
};

// Doubles a shape by the rule pixel artists use to keep diagonals joined: a quarter of a doubled
// pixel takes its two neighbours' value where they agree across that corner and the other two
// neighbours do not. Straight edges stay as they are.
Shape doubled(const Shape& from) {
    Shape to(from.size * 2);
    for (int y = 0; y < from.size; ++y) {
        for (int x = 0; x < from.size; ++x) {
            const bool up = from.at(x, y - 1), left = from.at(x - 1, y), right = from.at(x + 1, y);
            const bool down = from.at(x, y + 1), self = from.at(x, y);
            to.put(2 * x, 2 * y, left == up && left != down && up != right ? left : self);
            to.put(2 * x + 1, 2 * y, up == right && up != left && right != down ? right : self);
            to.put(2 * x, 2 * y + 1, left == down && left != up && down != right ? left : self);
            to.put(2 * x + 1, 2 * y + 1, down == right && down != left && right != up ? right : self);
        }
    }
    return to;
}

// The font's K doubled into a 16-pixel square and drawn with the logo's lettering: the face
// darkens downwards and the extrusion runs two pixels towards the lower right.
Art font_letter(const Skin& skin) {
    const int glyph_x = 8 * (glyph_k % 32), glyph_y = font_y + 8 * (glyph_k / 32);
    Shape glyph(8);
    // Font pixels above 3 are the glyph's.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) glyph.put(x, y, skin.at(glyph_x + x, glyph_y + y) > 3);
    }
    const Shape face = doubled(glyph);
    // Letters sit on rows 0 to 6 of their cell.
    constexpr int face_height = 14;
    constexpr int face_count = static_cast<int>(std::size(face_colours));
    constexpr int extrusion_depth = 2;
    Art art(face.size, face.size);
    for (int y = 0; y < face.size; ++y) {
        for (int x = 0; x < face.size; ++x) {
            if (face.at(x, y)) {
                art.at(x, y) = face_colours[std::min(face_count - 1, y * face_count / face_height)];
                continue;
            }
            for (int step = 1; step <= extrusion_depth; ++step) {
                if (face.at(x - step, y - step)) {
                    art.at(x, y) = extrusion_colours[step - 1];
                    break;
                }
            }
        }
    }
    return art;
}

// The art's rows that do not fit a smaller icon, taken evenly from the top and the bottom (of
// the logo's letter: the sparkle's tip and the last row of the extrusion).
Art trimmed(const Art& art, int height) {
    if (art.height <= height) return art;
    const int top = (art.height - height) / 2;
    Art out(art.width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < art.width; ++x) out.at(x, y) = art.at(x, top + y);
    }
    return out;
}

void write_icon(const std::filesystem::path& path, const Art& art, int factor, int size, const Skin& skin) {
    if (art.width * factor > size || art.height * factor > size) throw std::runtime_error("art larger than its icon");
    const int left = (size - art.width * factor) / 2, top = (size - art.height * factor) / 2;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
    for (int y = 0; y < art.height * factor; ++y) {
        for (int x = 0; x < art.width * factor; ++x) {
            const int colour = art.at(x / factor, y / factor);
            if (colour == transparent) continue;
            const Rgb& c = skin.palette[static_cast<std::size_t>(colour)];
            std::uint8_t* p = &rgba[static_cast<std::size_t>(((top + y) * size + left + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path.string());
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) rows[static_cast<std::size_t>(y)] = &rgba[static_cast<std::size_t>(y * size * 4)];
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: build_icons <Skin/Default.png> <output-dir>\n";
        return 2;
    }
    try {
        const Skin skin = read_skin(argv[1]);
        const Art letter = logo_letter(skin);
        const std::filesystem::path out = argv[2];
        auto icon_path = [&](int size) {
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            return out / name / "apps" / "kelvra.png";
        };
        const Art small = font_letter(skin);
        write_icon(icon_path(16), small, 1, 16, skin);
        write_icon(icon_path(32), small, 2, 32, skin);
        write_icon(icon_path(48), trimmed(letter, 48), 1, 48, skin);
        for (const int factor : {1, 2, 4}) write_icon(icon_path(64 * factor), letter, factor, 64 * factor, skin);
    } catch (const std::exception& e) {
        std::cerr << "build_icons: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
