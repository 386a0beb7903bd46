// What `kelvra --convert` costs on a 4096 x 4096 palette picture, beside ImageMagick and the Python
// imaging library doing the same conversions of the same file, each run as a program of its own:
// from PNG, and between every two of PNG, GIF, BMP and PCX (the GIF, BMP and PCX files written by
// ImageMagick from the PNG, so that each program reads files the other made). Baselines in the
// same run: a plain write and read of the picture's bytes, the start-up of each program alone, and
// the memcpy of the same picture that the formats benchmark registers in this binary.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "external_command.h"
#include "temporary_folder.h"

namespace {

using namespace kelvra;

constexpr int side = 4096;
constexpr std::size_t picture_bytes = std::size_t{side} * side;

// Pixel-art-like content: flat blocks, dithered gradients and a band of noise.
std::uint8_t sample_pixel(int x, int y, std::mt19937& random) {
    if (y < side / 4) return static_cast<std::uint8_t>((x / 64 + y / 64) * 9);
    if (y < side / 2) return static_cast<std::uint8_t>(x / 16 + ((x ^ y) & 1));
    if (y < 3 * side / 4) return static_cast<std::uint8_t>(random());
    return static_cast<std::uint8_t>(((x / 8) ^ (y / 8)) & 15);
}

// A folder holding the picture as raw bytes and, written by the imaging library, as a PNG.
class Folder {
public:
    Folder() {
        std::mt19937 random(1);
        picture_.resize(picture_bytes);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) picture_[static_cast<std::size_t>(y) * side + x] = sample_pixel(x, y, random);
        std::ofstream(file("picture.raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(picture_.data()), static_cast<std::streamsize>(picture_bytes));
        std::ofstream palette(file("palette.raw"), std::ios::binary);
        for (int i = 0; i < 256; ++i) palette << char(i) << char((i * 37) & 255) << char(255 - i);
        palette.close();
        bench::run_command(python + "; i = Image.frombytes('P', (4096, 4096), open('" + file("picture.raw") +
                           "', 'rb').read()); i.putpalette(open('" + file("palette.raw") + "', 'rb').read()); i.save('" +
                           file("picture.png") + "')\"");
        for (const char* format : {"gif", "bmp", "pcx"})
            bench::run_command("/usr/bin/convert " + file("picture.png") + " " + file("picture." + std::string(format)));
    }
    std::string file(const std::string& name) const { return folder_.file(name); }
    const std::vector<std::uint8_t>& picture() const { return picture_; }
    static inline const std::string python = "/usr/bin/python3 -c \"from PIL import Image";

private:
    bench::TemporaryFolder folder_{"kelvra-convert-"};
    std::vector<std::uint8_t> picture_;
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_WriteAndReadRawFile(benchmark::State& state) {
    const std::vector<std::uint8_t>& picture = folder().picture();
    const std::string path = folder().file("written.raw");
    std::vector<std::uint8_t> bytes(picture_bytes);
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(picture.data(), 1, picture_bytes, out);
        std::fclose(out);
        std::FILE* in = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, picture_bytes, in));
        std::fclose(in);
    }
}

// A command line; "@" stands for the folder's path.
void BM_Program(benchmark::State& state, const std::string& command) {
    bench::time_command(state, bench::in_folder(command, folder().file("")));
}

const std::string kelvra = KELVRA_PROGRAM;
const std::string pil = Folder::python;

#define PROGRAM_BENCHMARK(name, command) \
    BENCHMARK_CAPTURE(BM_Program, name, command)->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(BM_WriteAndReadRawFile)->Unit(benchmark::kMillisecond);
PROGRAM_BENCHMARK(kelvra_startup, kelvra + " --version");
PROGRAM_BENCHMARK(kelvra_png_to_png, kelvra + " --convert @picture.png @kelvra.png");
PROGRAM_BENCHMARK(kelvra_png_to_gif, kelvra + " --convert @picture.png @kelvra.gif");
PROGRAM_BENCHMARK(imagemagick_startup, "/usr/bin/convert -version");
PROGRAM_BENCHMARK(imagemagick_png_to_png, "/usr/bin/convert @picture.png @im.png");
PROGRAM_BENCHMARK(imagemagick_png_to_gif, "/usr/bin/convert @picture.png @im.gif");
PROGRAM_BENCHMARK(pil_startup, pil + "\"");
PROGRAM_BENCHMARK(pil_png_to_png, pil + "; Image.open('@picture.png').save('@pil.png')\"");
PROGRAM_BENCHMARK(pil_png_to_gif, pil + "; Image.open('@picture.png').save('@pil.gif')\"");

// Between every two of the four formats, each conversion by both programs from the same file.
const bool format_pairs_registered = [] {
    const char* formats[] = {"png", "gif", "bmp", "pcx"};
    for (const std::string from : formats) {
        for (const std::string to : formats) {
            if (from == to || (from == "png" && to == "gif")) continue;  // the second is timed above
            const std::string pair = from + "_to_" + to;
            const std::string in = "@picture." + from;
            benchmark::RegisterBenchmark(("kelvra_" + pair).c_str(), BM_Program, kelvra + " --convert " + in + " @kelvra." + to)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("imagemagick_" + pair).c_str(), BM_Program,
                                         "/usr/bin/convert " + in + " @im." + to)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return true;
}();

}  // namespace
