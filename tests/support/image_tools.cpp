/*
 * Lets outside programs read the files the tests made and brings every view of a picture to the
 * same RGB form. read_with has the tool write a PPM beside the input, reads that and removes it;
 * main_page_colours gives the program's own view, and mean_error measures how far two views lie
 * apart. Commands run silently through the shell, so success is known from the exit status alone.
 */
#include "support/image_tools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace kelvra::testing {

// The parentheses make the silencing cover a whole pipeline; its last program decides the result.
bool run(const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0; }

bool run_python(const std::string& program, const std::string& arguments) {
    // mkstemps fills in the six X in place, so this must be a writable array; the 3 is the length
    // of ".py".
    char name[] = "/tmp/kelvra-script-XXXXXX.py";
    const int descriptor = mkstemps(name, 3);
    if (descriptor < 0) return false;
    close(descriptor);
    const std::string script = name;
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts.
    std::ofstream(script) << program;
    const bool ok = run(python + " " + script + " " + arguments);
    std::remove(script.c_str());
    return ok;
}

const char* reader_name(Reader reader) {
    switch (reader) {
    case Reader::image_magick: return "ImageMagick";
    case Reader::netpbm: return "netpbm";
    case Reader::pil: return "PIL";
    }
    return "";
}

RgbImage read_with(Reader reader, const std::string& path) {
    const std::string out = path + ".seen.ppm";
    // Decides netpbm's converter: a name ending in lower-case ".pcx" goes to pcxtoppm, any other
    // to bmptopnm.
    const bool pcx = path.size() > 4 && path.substr(path.size() - 4) == ".pcx";
    bool ok = false;
    switch (reader) {
    case Reader::image_magick: ok = run(image_magick + " '" + path + "' -depth 8 ppm:'" + out + "'"); break;
    case Reader::netpbm:
        // bmptopnm may write a grey or bitmap format; ppmtoppm turns that into the P6 that
        // read_ppm accepts.
        ok = run(std::string(pcx ? "pcxtoppm" : "bmptopnm") + " '" + path + "' | ppmtoppm > '" + out + "'");
        break;
    case Reader::pil:
        ok = run_python("import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).convert('RGB').save(sys.argv[2], 'PPM')\n",
                        "'" + path + "' '" + out + "'");
        break;
    }
    // ImageMagick may complain and still give the picture; what it gives is what counts.
    RgbImage image = ok || reader == Reader::image_magick ? read_ppm(out) : RgbImage{};
    std::remove(out.c_str());
    return image;
}

RgbImage main_page_colours() {
    const model::EditingState& s = model::editing();
    RgbImage image;
    image.width = s.main_width;
    image.height = s.main_height;
    image.rgb.reserve(static_cast<std::size_t>(s.main_width) * s.main_height * 3);
    for (int i = 0; i < s.main_width * s.main_height; ++i) {
        const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
        image.rgb.insert(image.rgb.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    }
    return image;
}

// Pictures of different sizes, or empty ones, give 1e9, far above the largest real distance of
// about 442. For two pixels, one equal and one off by (3, 4, 0), the result is (0 + 5) / 2 = 2.5.
double mean_error(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1e9;
    double total = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        double square = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const double d = double(a.rgb[i + c]) - double(b.rgb[i + c]);
            square += d * d;
        }
        total += std::sqrt(square);
    }
    return total / static_cast<double>(a.rgb.size() / 3);
}

}  // namespace kelvra::testing
