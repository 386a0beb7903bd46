// What `kelvra --convert` costs on a 4096 x 4096 palette picture, beside ImageMagick, the Python
// imaging library and netpbm doing the same conversions of the same file, each run as a program
// of its own: from PNG, between every two of PNG, GIF, BMP and PCX, and within each format
// (LBM too, which only netpbm knows besides us). The GIF, BMP and PCX files are written by
// ImageMagick from the PNG, so that each program reads files the other made; the LBM by us.
// netpbm converts through its own PPM in a pipe, as its users do. Baselines in the same run: a
// plain write and read of the picture's bytes, the start-up of each program alone, and the memcpy
// of the same picture that the formats benchmark registers in this binary. scripts/bench prints
// every kelvra_ figure beside those of the same name and the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "external_command.h"
#include "sample_picture.h"
#include "temporary_folder.h"

namespace {

using namespace kelvra;

constexpr std::size_t picture_bytes = bench::sample_bytes;

// A folder holding the picture as raw bytes and, written by the imaging library, as a PNG.
class Folder {
public:
    Folder() {
        picture_ = bench::sample_pixels();
        std::ofstream(file("picture.raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(picture_.data()), static_cast<std::streamsize>(picture_bytes));
        std::ofstream palette(file("palette.raw"), std::ios::binary);
        for (int i = 0; i < 256; ++i)
            palette << char(bench::sample_red(i)) << char(bench::sample_green(i)) << char(bench::sample_blue(i));
        palette.close();
        bench::run_command(python + "; i = Image.frombytes('P', (4096, 4096), open('" + file("picture.raw") +
                           "', 'rb').read()); i.putpalette(open('" + file("palette.raw") + "', 'rb').read()); i.save('" +
                           file("picture.png") + "')\"");
        for (const char* format : {"gif", "bmp", "pcx"})
            bench::run_command("/usr/bin/convert " + file("picture.png") + " " + file("picture." + std::string(format)));
        bench::run_command(std::string(KELVRA_PROGRAM) + " --convert " + file("picture.png") + " " + file("picture.lbm"));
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

PROGRAM_BENCHMARK(netpbm_startup, "/usr/bin/pngtopam -version");

// netpbm's reader and writer of each format, through its PPM.
struct NetpbmTools {
    const char* format;
    const char* reader;
    const char* writer;
};
constexpr NetpbmTools netpbm_tools[] = {
    {"png", "pngtopam", "pnmtopng"}, {"gif", "giftopnm", "pamtogif"}, {"bmp", "bmptopnm", "ppmtobmp"},
    {"pcx", "pcxtoppm", "ppmtopcx"}, {"lbm", "ilbmtoppm", "ppmtoilbm"},
};

// Within each format, by every program that knows it.
const bool same_format_registered = [] {
    for (const NetpbmTools& tools : netpbm_tools) {
        const std::string f = tools.format;
        const std::string pair = f + "_to_" + f, in = "@picture." + f;
        const auto add = [&](const std::string& program, const std::string& command) {
            benchmark::RegisterBenchmark((program + "_" + pair).c_str(), BM_Program, command)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        // PNG to PNG is timed above for ImageMagick, PIL and us.
        if (f != "png") add("kelvra", kelvra + " --convert " + in + " @kelvra." + f);
        if (f != "png" && f != "lbm") {
            add("imagemagick", "/usr/bin/convert " + in + " @im." + f);
            add("pil", pil + "; Image.open('" + in + "').save('@pil." + f + "')\"");
        }
        add("netpbm", std::string("/usr/bin/") + tools.reader + " " + in + " | /usr/bin/" + tools.writer + " > @netpbm." + f);
    }
    return true;
}();

// Between every two of the four formats, each conversion by both programs from the same file.
const bool format_pairs_registered = [] {
    const char* formats[] = {"png", "gif", "bmp", "pcx"};
    for (const std::string from : formats) {
        for (const std::string to : formats) {
            if (from == to || (from == "png" && to == "gif")) continue;  // timed above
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
